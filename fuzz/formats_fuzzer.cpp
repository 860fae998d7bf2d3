// Feeds arbitrary bytes to the readers of the formats, the first byte
// choosing the reader (and whether an instance is asked for by name), and
// every instance read through each writer and back; aborts on any outcome
// the readers and writers must never reach.
#include "formats/format.h"
#include "instance_formats.h"
#include "route.h"
#include "source_loader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace shop {
namespace {

// Ends by SIGABRT, which libFuzzer reports as a crash, keeping the input that caused it.
[[noreturn]] void Fail(const std::string &what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

// The order is part of the corpus's meaning: the first byte modulo 4 indexes this array, so moving
// an entry sends saved inputs to another reader. The length must match that 4. CheckWriters walks
// the same array, and checks Native apart.
constexpr Format Readable[] = {Format::OrLib, Format::Taillard, Format::Json,
                               Format::Table};

// Both callers take format from Readable, so Native, which would fall through to the table reader,
// does not come here.
LoadError Read(Format format, std::string_view text, const ReadOptions &options,
               Instance &instance) {
  switch (format) {
  case Format::OrLib:
    return ReadOrLib(text, options, instance);
  case Format::Taillard:
    return ReadTaillard(text, options, instance);
  case Format::Json:
    return ReadJson(text, options, instance);
  case Format::Native:
  case Format::Table:
    break;
  }
  return ReadTable(text, options, instance);
}

// What every reader promises of the instance it gives.
void CheckInstance(const Instance &instance) {
  const std::vector<std::uint32_t> &begin = instance.PartBegin;
  // The emptiness test comes first, as front and back need an element. Equal neighbours count as
  // sorted: 0, 2, 2, 5 passes with five operations.
  if (begin.empty() || begin.front() != 0 ||
      begin.back() != instance.Operations.size() ||
      !std::is_sorted(begin.begin(), begin.end())) {
    Fail("parts do not cover the operations");
  }
  if (instance.PartCount() > MaxParts || instance.MachineCount < 0 ||
      instance.MachineCount > MaxMachines ||
      instance.Operations.size() > static_cast<std::size_t>(MaxOperations)) {
    Fail("beyond the supported sizes");
  }
  // Names are optional, but a list that has any must have one for each part or machine; the list's
  // address tells which count applies.
  for (const auto *names : {&instance.PartNames, &instance.MachineNames}) {
    if (!names->empty() && names->size() != static_cast<std::size_t>(
                                                names == &instance.PartNames
                                                    ? instance.PartCount()
                                                    : instance.MachineCount)) {
      Fail("names of another count");
    }
  }
  for (std::int32_t p = 0; p < instance.PartCount(); ++p) {
    std::int32_t step = 0;
    for (const Operation &op : instance.Route(p)) {
      // Machines count from 0, steps from 1. Steps must rise strictly but may leave gaps: 1, 3, 4
      // passes, 1, 3, 3 does not.
      if (op.Machine < 0 || op.Machine >= instance.MachineCount ||
          op.Duration < 1 || op.Duration > MaxDuration || op.Step <= step) {
        Fail("operation of part " + std::to_string(p + 1) + " out of bounds");
      }
      step = op.Step;
    }
  }
}

void CheckError(const DataError &error, std::string_view text) {
  const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
  if (error.Text.empty() || !error.Reason.empty() || error.Line < 0 ||
      error.Line > lines) {
    Fail("error «" + error.Text + "» at line " + std::to_string(error.Line));
  }
}

// Each writer refuses, or writes what reads back to the instance.
void CheckWriters(const Instance &instance) {
  for (const Format format : Readable) {
    std::string text;
    // Refusing is a valid outcome, provided that text is left empty.
    if (const LoadError refused = WriteInstance(instance, format, text)) {
      if (refused->Line != 0 || !text.empty()) {
        Fail("a refusal with a line or a text: " + refused->Text);
      }
      continue;
    }
    Instance back;
    if (const LoadError error = Read(format, text, {}, back)) {
      Fail(std::string(FormatName(format)) +
           " does not read back: " + error->Text + "\n" + text);
    }
    // Compared with what CarriedBy gives for the format, not with instance itself, so the two may
    // differ.
    if (back != support::CarriedBy(instance, format)) {
      Fail(std::string(FormatName(format)) + " reads back otherwise:\n" + text);
    }
  }
  std::string native;
  if (!WriteInstance(instance, Format::Native, native)) {
    ShopModel model;
    // A note fails the check just as an error does.
    if (LoadSourceText(model, native) || !model.Notes.empty()) {
      Fail("native does not read back cleanly:\n" + native);
    }
    // The same operations, part by part, each part's steps as written.
    if (model.Shop.Operations.size() != instance.Operations.size()) {
      Fail("native loses operations:\n" + native);
    }
    // Looks only from the model back to the instance; an operation missing from the model is
    // caught by the count above.
    for (std::int32_t p = 0; p < model.Shop.PartCount(); ++p) {
      for (const Operation &op : model.Shop.Route(p)) {
        const std::span<const Operation> route = instance.Route(p);
        // Found by step number, not by position. CheckInstance has shown the numbers to be unique
        // within a part.
        const auto at =
            std::find_if(route.begin(), route.end(),
                         [&](const Operation &o) { return o.Step == op.Step; });
        if (at == route.end() || at->Machine != op.Machine ||
            at->Duration != op.Duration) {
          Fail("native reads back otherwise:\n" + native);
        }
      }
    }
  }
}

} // namespace
} // namespace shop

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  using namespace shop;
  if (size == 0) {
    return 0;
  }
  // Byte 6, for example, picks Json (6 % 4 is 2) and asks for the name "a", as its bit 4 is set.
  const Format format = Readable[data[0] % 4];
  const ReadOptions options{(data[0] & 4) != 0 ? "a" : ""};
  const std::string_view text(reinterpret_cast<const char *>(data) + 1,
                              size - 1);
  // Run on every text, whichever reader was picked; only a crash in them would show, as their
  // answers are dropped.
  static_cast<void>(DetectFormat(text));
  static_cast<void>(LooksLikeOrLib(text));
  Instance instance;
  if (const LoadError error = Read(format, text, options, instance)) {
    CheckError(*error, text);
    return 0;
  }
  // Must precede CheckWriters, which relies on the bounds and step order established here.
  CheckInstance(instance);
  CheckWriters(instance);
  return 0;
}
