/*
 * Names the file formats, tells a text's format from its content, and hands an instance to the
 * writer of the format asked for. DetectFormat goes by distinctive marks alone; PastedFormat
 * builds on it, trying a read as a table and then settling for native. WriteInstance empties the
 * output before the writer appends to it and again if the writer fails. The formats namespace
 * holds what several writers share: their common error, the check for rectangular instances, and
 * the two-block layout that BlocksOf gathers and AppendRow prints.
 */
#include "format.h"

#include "format_parts.h"
#include "messages.h"
#include "text_scan.h"

#include <array>

namespace shop {

namespace {

// In the order of Format's enumerators: FormatName indexes by the enumerator and FormatNamed casts
// the index back, so a new format must take the same place in both.
constexpr std::array<std::string_view, 5> Names = {"native", "orlib",
                                                   "taillard", "json", "table"};

} // namespace

std::string_view FormatName(Format format) {
  return Names[static_cast<std::size_t>(format)];
}

std::optional<Format> FormatNamed(std::string_view name) {
  for (std::size_t i = 0; i < Names.size(); ++i) {
    if (Names[i] == name) {
      return static_cast<Format>(i);
    }
  }
  return std::nullopt;
}

std::optional<Format> DetectFormat(std::string_view text) {
  formats::LineReader lines(text);
  std::string_view line;
  // Leading blank lines are passed over, so that a header or a brace below them is still seen.
  while (lines.Next(line) && formats::Trim(line).empty()) {
  }
  line = formats::Trim(line);
  if (line.starts_with('{')) {
    return Format::Json;
  }
  if (formats::IsTaillardHeader(line)) {
    return Format::Taillard;
  }
  // This test takes the whole text, not the line, since what marks a table is spread over several
  // rows.
  if (formats::IsSeparatedTable(text)) {
    return Format::Table;
  }
  return std::nullopt;
}

Format PastedFormat(std::string_view text) {
  if (const std::optional<Format> detected = DetectFormat(text)) {
    return *detected;
  }
  // Text between spaces reads as a table of labels alone.
  Instance table;
  const bool read = !ReadTable(text, {}, table) && !table.Operations.empty();
  return read ? Format::Table : Format::Native;
}

LoadError WriteInstance(const Instance &instance, Format format,
                        std::string &out) {
  out.clear();
  LoadError error;
  switch (format) {
  case Format::Native:
    error = formats::WriteNative(instance, out);
    break;
  case Format::OrLib:
    error = formats::WriteOrLib(instance, out);
    break;
  case Format::Taillard:
    error = formats::WriteTaillard(instance, out);
    break;
  case Format::Json:
    error = formats::WriteJson(instance, out);
    break;
  case Format::Table:
    error = formats::WriteTable(instance, out);
    break;
  }
  // A writer may fail after it has appended a part of the text, which must not pass for a result.
  if (error) {
    out.clear();
  }
  return error;
}

namespace formats {

DataError CannotWrite(std::string_view format, std::string_view reason) {
  return {messages::CannotWrite(format, reason), 0, {}};
}

LoadError CheckRectangular(const Instance &instance, std::string_view format) {
  if (instance.PartCount() == 0) {
    return CannotWrite(format, messages::NoParts);
  }
  if (instance.MachineCount == 0) {
    return CannotWrite(format, messages::NoMachines);
  }
  for (std::int32_t p = 0; p < instance.PartCount(); ++p) {
    const std::size_t length = instance.Route(p).size();
    if (length != static_cast<std::size_t>(instance.MachineCount)) {
      return CannotWrite(format, messages::RouteNotOfMachineCount(
                                     p + 1, static_cast<std::int64_t>(length),
                                     instance.MachineCount));
    }
  }
  return std::nullopt;
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

LoadError BlocksOf(const Instance &instance, std::string_view format,
                   Blocks &blocks) {
  blocks.Times.assign(static_cast<std::size_t>(instance.MachineCount), {});
  blocks.Routes.clear();
  for (std::int32_t p = 0; p < instance.PartCount(); ++p) {
    for (const Operation &op : instance.Route(p)) {
      // Parts come in rising order, so this part's earlier cell can only be the row's last. Two
      // visits of 5 and 5 share one cell; 5 and then 7 are refused.
      Blocks::Row &times = blocks.Times[static_cast<std::size_t>(op.Machine)];
      if (times.empty() || times.back().first != p) {
        times.emplace_back(p, op.Duration);
      } else if (times.back().second != op.Duration) {
        return CannotWrite(format,
                           messages::TwoTimesOnMachine(p + 1, op.Machine + 1));
      }
      const auto step = static_cast<std::size_t>(op.Step);
      // Steps count from 1. A step nobody has taken yet gets an empty row: after step 1, a step 3
      // makes three rows, the second empty until some part fills it.
      if (blocks.Routes.size() < step) {
        blocks.Routes.resize(step);
      }
      // Machines are written from 1, which leaves 0 to mean that the part has no such step.
      blocks.Routes[step - 1].emplace_back(p, op.Machine + 1);
    }
  }
  return std::nullopt;
}

void AppendRow(std::string &out, const Blocks::Row &row, std::int32_t parts,
               char separator) {
  // The row must be sorted by part with no part twice, as the cursor moves on only at a match.
  // With 4 parts and a space between, the cells (0, 5) and (2, 7) give "5 0 7 0".
  auto cell = row.begin();
  for (std::int32_t p = 0; p < parts; ++p) {
    if (p != 0) {
      out += separator;
    }
    if (cell != row.end() && cell->first == p) {
      out += std::to_string(cell->second);
      ++cell;
    } else {
      out += '0';
    }
  }
  out += '\n';
}

} // namespace formats

} // namespace shop
