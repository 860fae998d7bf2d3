// Feeds arbitrary bytes through the loader, and whatever loads through
// keys, dispatching recorded as a trace, the critical path and the result
// text; aborts on any outcome the program must never reach.
#include "critical_path.h"
#include "dispatch.h"
#include "dispatch_trace.h"
#include "messages.h"
#include "reference_dispatch.h"
#include "result_file.h"
#include "route.h"
#include "schedule_check.h"
#include "source_loader.h"
#include "trace_check.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace shop {
namespace {

[[noreturn]] void Fail(const std::string &what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

// A formatted text must name a route step that is at fault in the data the
// load left behind: the numbers are taken from the tables, not the text.
bool NamesAFaultyStep(const ShopModel &model, const std::string &text) {
  for (std::int32_t p = 0; p < SlotCount; ++p) {
    for (const std::int32_t m : model.RouteTable()[p]) {
      if (m == 0) {
        continue;
      }
      if (m < 1 || m > SlotCount) {
        if (text == messages::BadMachine(p + 1, m)) {
          return true;
        }
        continue;
      }
      const std::int32_t t = model.TimeTable()[p][m - 1];
      if ((t == 0 && text == messages::MissingTime(p + 1, m)) ||
          (t < 0 && text == messages::NegativeTime(p + 1, m))) {
        return true;
      }
    }
  }
  return false;
}

// Line number line (1-based, and within the text) as the reader sees it:
// without the byte order mark that may start the first, and without its
// carriage returns.
std::string LineOf(std::string_view text, std::int64_t line) {
  if (text.starts_with("\xEF\xBB\xBF")) {
    text.remove_prefix(3);
  }
  for (std::int64_t n = 1; n < line; ++n) {
    text.remove_prefix(text.find('\n') + 1);
  }
  text = text.substr(0, text.find('\n'));
  std::string bytes;
  std::remove_copy(text.begin(), text.end(), std::back_inserter(bytes), '\r');
  return bytes;
}

// A number out of the 32-bit range, of either sign, is worth 2^31 or more,
// and its digits stand together on its line: a piece boundary only cuts a
// run of digits shorter.
bool HoldsANumberOutOfRange(const std::string &line) {
  constexpr std::int64_t Least = std::int64_t{1} << 31;
  std::int64_t run = 0;
  for (const char c : line) {
    run = c >= '0' && c <= '9' ? run * 10 + (c - '0') : 0;
    if (run >= Least) {
      return true;
    }
  }
  return false;
}

bool IsKnownText(const ShopModel &model, const std::string &text) {
  for (const char *fixed : {messages::TooManyParts, messages::TooManyOperations,
                            messages::NumberTooLarge}) {
    if (text == fixed) {
      return true;
    }
  }
  return NamesAFaultyStep(model, text);
}

std::int64_t LinesOf(std::string_view text) {
  return 1 + std::count(text.begin(), text.end(), '\n');
}

// What each kind of note needs on its line, whatever the reader made of it.
bool CanCause(NoteKind kind, const std::string &line) {
  switch (kind) {
  case NoteKind::TabBeforeNumber:
    for (std::size_t i = line.find('\t'); i != std::string::npos;
         i = line.find('\t', i + 1)) {
      const std::size_t digit =
          i + 1 + (line[i + 1] == '-' || line[i + 1] == '+');
      if (digit < line.size() && line[digit] >= '0' && line[digit] <= '9') {
        return true;
      }
    }
    return false;
  case NoteKind::LongLine:
    return line.size() > 78;
  case NoteKind::ReadTwice: {
    // A space, then white space that is no space. The reader puts a space
    // before the line, and before each piece of a line it cuts.
    const std::string read = ' ' + line;
    return read.find(" \t") != std::string::npos ||
           read.find(" \v") != std::string::npos ||
           read.find(" \f") != std::string::npos || line.size() > 78;
  }
  case NoteKind::NumbersInComment:
    // A ";", blanks, then a number.
    for (std::size_t i = line.find(';'); i != std::string::npos;
         i = line.find(';', i + 1)) {
      std::size_t next = line.find_first_not_of(" \t", i + 1);
      if (next != std::string::npos &&
          (line[next] == '-' || line[next] == '+')) {
        ++next;
      }
      if (next < line.size() && line[next] >= '0' && line[next] <= '9') {
        return true;
      }
    }
    return false;
  case NoteKind::LooksLikeOrLib:
    return false; // LoadInstance's, never the scanner's
  case NoteKind::DecimalComma:
    for (std::size_t i = line.find(','); i != std::string::npos;
         i = line.find(',', i + 1)) {
      if (i > 0 && line[i - 1] >= '0' && line[i - 1] <= '9' &&
          i + 1 < line.size() && line[i + 1] >= '0' && line[i + 1] <= '9') {
        return true;
      }
    }
    return false;
  case NoteKind::LoneMinus:
    // A "-" with a blank or the line's start before it and white space
    // after it; a cut piece starts with a blank and ends with nothing.
    for (std::size_t i = line.find('-'); i != std::string::npos;
         i = line.find('-', i + 1)) {
      const bool alone = i + 1 == line.size() ||
                         std::isspace(static_cast<unsigned char>(line[i + 1]));
      if (alone && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
        return true;
      }
    }
    return line.size() > 78;
  case NoteKind::PartWithoutRoute:
    // A time of it, which is not 0.
    return line.find_first_of("123456789") != std::string::npos;
  }
  return false;
}

// A part with a time that no route step names: it is never scheduled.
bool HasTimesAndNoRoute(const ShopModel &model, std::int32_t part) {
  if (part < 1 || part > SlotCount) {
    return false;
  }
  const auto &times = model.TimeTable()[part - 1];
  const auto &route = model.RouteTable()[part - 1];
  return std::any_of(std::begin(times), std::end(times),
                     [](std::int32_t t) { return t != 0; }) &&
         std::all_of(std::begin(route), std::end(route),
                     [](std::int32_t m) { return m == 0; });
}

void CheckNotes(const ShopModel &model, std::string_view text) {
  const std::vector<ReadingNote> &notes = model.Notes;
  if (notes.size() > MaxNotes) {
    Fail(std::to_string(notes.size()) + " notes");
  }
  for (auto note = notes.begin(); note != notes.end(); ++note) {
    const std::string what = messages::NoteText(*note);
    if (note->Line < 1 || note->Line > LinesOf(text)) {
      Fail(what + ": no such line");
    }
    if (note != notes.begin() && note->Line < (note - 1)->Line) {
      Fail(what + ": out of file order");
    }
    if (std::find(notes.begin(), note, *note) != note) {
      Fail(what + ": twice");
    }
    if (!CanCause(note->Kind, LineOf(text, note->Line))) {
      Fail(what + ": nothing on the line for it");
    }
    if ((note->Kind == NoteKind::PartWithoutRoute)
            ? !HasTimesAndNoRoute(model, note->Part)
            : note->Part != 0) {
      Fail(what + ": not of that part");
    }
  }
  // Every such part, while there is room for notes.
  for (std::int32_t part = 1; part <= SlotCount; ++part) {
    if (notes.size() < MaxNotes && HasTimesAndNoRoute(model, part) &&
        std::none_of(notes.begin(), notes.end(), [part](const ReadingNote &n) {
          return n.Kind == NoteKind::PartWithoutRoute && n.Part == part;
        })) {
      Fail("no note for part " + std::to_string(part));
    }
  }
}

void CheckError(const ShopModel &model, const DataError &error,
                std::string_view text) {
  if (!IsKnownText(model, error.Text)) {
    Fail("unknown error text: " + error.Text);
  }
  if (!error.Reason.empty()) {
    Fail("a text error with a system reason: " + error.Reason);
  }
  if (error.Line < 1 || error.Line > LinesOf(text)) {
    Fail(error.Text + " at line " + std::to_string(error.Line));
  }
  if (error.Text == messages::NumberTooLarge &&
      !HoldsANumberOutOfRange(LineOf(text, error.Line))) {
    Fail("no number out of range on line " + std::to_string(error.Line));
  }
}

// At every moment before the last finish some machine works, as no part
// waits while its machine is free: no finish exceeds the sum of the times.
// So only a sum of FarFuture or more may be refused.
void CheckRefusal(const ShopModel &model, const DataError &error) {
  std::int64_t total = 0;
  for (const Operation &op : model.Shop.Operations) {
    total += op.Duration;
  }
  if (error != DataError{messages::TimeTooLarge, 0, {}} || total < FarFuture) {
    Fail("scheduling refused with " + error.Text + ", the times adding up to " +
         std::to_string(total));
  }
}

// The result file is written from the instance, which the builder made of
// the tables: both must name the same operations in the same order.
std::string TextOfTables(const ShopModel &model) {
  std::string text;
  for (int p = 0; p < SlotCount; ++p) {
    for (int s = 0; s < SlotCount; ++s) {
      if (KindOfStep(model.SourceTables, p, s) == StepKind::Operation) {
        const std::int32_t m = model.RouteTable()[p][s];
        text += std::to_string(p + 1) + ' ' + std::to_string(m) + ' ' +
                std::to_string(model.TimeTable()[p][m - 1]) + "\r\n";
      }
    }
  }
  return text;
}

} // namespace
} // namespace shop

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  using namespace shop;
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  ShopModel model;
  if (const LoadError error = LoadSourceText(model, text)) {
    CheckError(model, *error, text);
    return 0;
  }
  CheckNotes(model, text);
  bool tooLate = false;
  const std::vector<support::ReferenceEvent> passes =
      support::ReferenceDispatch(model.SourceTables, tooLate);
  support::EventLog log;
  Timetable again;
  if (Dispatch(model.Shop, again, log).has_value() != tooLate ||
      log.Events != passes) {
    Fail("the events differ from the passes'");
  }
  DispatchTrace trace;
  if (const LoadError refused = TraceSchedule(model, trace)) {
    CheckRefusal(model, *refused);
    return 0;
  }
  if (const std::string broken = CheckSchedule(model); !broken.empty()) {
    Fail("schedule: " + broken);
  }
  if (const std::string broken = CheckTrace(model, trace); !broken.empty()) {
    Fail("trace: " + broken);
  }
  if (const std::string broken = CheckCriticalPath(model, CriticalPath(model));
      !broken.empty()) {
    Fail("critical path: " + broken);
  }
  if (ResultText(model.Shop) != TextOfTables(model)) {
    Fail("result text differs from the tables:\n" + ResultText(model.Shop));
  }
  return 0;
}
