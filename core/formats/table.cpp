// The bundled format's two blocks as a spreadsheet saves them or puts them
// on the clipboard: cells between tabs, ";" or ",", labels around them.
#include "format.h"
#include "format_parts.h"
#include "messages.h"
#include "text_scan.h"

#include <algorithm>
#include <deque>
#include <numeric>
#include <span>
#include <vector>

namespace shop {

namespace {

using formats::LineReader;

struct Cell {
  std::string_view Text; // trimmed; a quoted cell's without its quotes
  bool Quoted = false;

  [[nodiscard]] bool Empty() const { return !Quoted && Text.empty(); }
  [[nodiscard]] bool IsInteger() const {
    std::int64_t value = 0;
    return !Quoted && formats::ParseInteger(Text, value);
  }
  // Text that is no number: a quoted cell is text whatever it holds.
  [[nodiscard]] bool IsLabel() const { return !Empty() && !IsInteger(); }
  [[nodiscard]] bool IsRouteMark() const { return !Quoted && Text == ">"; }
};

// The rows of the text that hold anything, their cells in one list.
class CellRows {
public:
  struct Row {
    std::size_t Begin = 0;
    std::size_t End = 0;
    std::int64_t Line = 0;
  };

  // False on a quote left open, at line.
  bool Split(std::string_view text, char separator, std::int64_t &line) {
    LineReader lines(text);
    std::string_view content;
    while (lines.Next(content)) {
      const std::size_t begin = Cells.size();
      if (!SplitLine(content, separator)) {
        line = lines.Number();
        return false;
      }
      if (std::all_of(Cells.begin() + static_cast<std::ptrdiff_t>(begin),
                      Cells.end(), [](const Cell &c) { return c.Empty(); })) {
        Cells.resize(begin);
      } else {
        Rows.push_back({begin, Cells.size(), lines.Number()});
      }
    }
    return true;
  }

  [[nodiscard]] std::span<const Cell> Of(const Row &row) const {
    return {Cells.data() + row.Begin, row.End - row.Begin};
  }

  std::vector<Row> Rows;

private:
  bool SplitLine(std::string_view line, char separator) {
    std::size_t at = 0;
    while (true) {
      while (at < line.size() && line[at] == ' ') {
        ++at;
      }
      if (at < line.size() && line[at] == '"') {
        if (!Quoted(line, at)) {
          return false;
        }
        // Whatever stands between the closing quote and the separator.
        const std::size_t end = line.find(separator, at);
        at = end == std::string_view::npos ? line.size() : end;
      } else {
        const std::size_t end = line.find(separator, at);
        const std::size_t stop =
            end == std::string_view::npos ? line.size() : end;
        Cells.push_back({formats::Trim(line.substr(at, stop - at)), false});
        at = stop;
      }
      if (at == line.size()) {
        return true;
      }
      ++at; // past the separator
    }
  }

  // A quoted cell from its quote at at, "" for a quote within; at moves
  // past its closing quote.
  bool Quoted(std::string_view line, std::size_t &at) {
    const std::size_t start = at + 1;
    std::size_t close = line.find('"', start);
    if (close == std::string_view::npos) {
      return false;
    }
    if (close + 1 >= line.size() || line[close + 1] != '"') {
      Cells.push_back({line.substr(start, close - start), true});
      at = close + 1;
      return true;
    }
    std::string text;
    std::size_t from = start;
    while (close != std::string_view::npos && close + 1 < line.size() &&
           line[close + 1] == '"') {
      text.append(line.substr(from, close + 1 - from));
      from = close + 2;
      close = line.find('"', from);
    }
    if (close == std::string_view::npos) {
      return false;
    }
    text.append(line.substr(from, close - from));
    Cells.push_back({Unquoted.emplace_back(std::move(text)), true});
    at = close + 1;
    return true;
  }

  std::vector<Cell> Cells;
  std::deque<std::string> Unquoted; // the texts of quoted cells with ""
};

char SeparatorOf(std::string_view text) {
  for (const char separator : {'\t', ';'}) {
    if (text.find(separator) != std::string_view::npos) {
      return separator;
    }
  }
  return ',';
}

// Each data row's numbers, from its first cell past the labels.
struct NumberRow {
  std::vector<std::int32_t> Values;
  std::int64_t Line = 0;
  std::size_t Width = 0; // up to its last cell that is not empty
};

LoadError ReadNumbers(std::span<const Cell> cells, std::int64_t line,
                      NumberRow &row) {
  row.Line = line;
  row.Values.reserve(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    std::int64_t value = 0;
    if (cells[i].Empty()) {
      row.Values.push_back(0);
      continue;
    }
    if (cells[i].Quoted || !formats::ParseInteger(cells[i].Text, value)) {
      return formats::NotAnInteger(cells[i].Text, line);
    }
    if (value < INT32_MIN || value > INT32_MAX) {
      return DataError{messages::NumberTooLarge, line, {}};
    }
    row.Values.push_back(static_cast<std::int32_t>(value));
    row.Width = i + 1;
  }
  return std::nullopt;
}

std::int32_t CellOf(const NumberRow &row, std::size_t part) {
  return part < row.Values.size() ? row.Values[part] : 0;
}

// Labels all empty are no labels.
std::vector<std::string> Labels(std::vector<std::string> labels) {
  if (std::all_of(labels.begin(), labels.end(),
                  [](const std::string &l) { return l.empty(); })) {
    labels.clear();
  }
  return labels;
}

// The first faulty route cell in part and step order, as the bundled
// format's builder finds it.
struct Fault {
  std::size_t Part = 0;
  std::size_t Step = 0;
  LoadError Error;

  void Offer(std::size_t part, std::size_t step, DataError error) {
    if (!Error || part < Part || (part == Part && step < Step)) {
      *this = {part, step, std::move(error)};
    }
  }
};

} // namespace

LoadError ReadTable(std::string_view text, const ReadOptions &,
                    Instance &instance) {
  CellRows table;
  if (std::int64_t line = 0; !table.Split(text, SeparatorOf(text), line)) {
    return DataError{messages::UnclosedQuote, line, {}};
  }
  const auto &rows = table.Rows;
  std::size_t mark = rows.size();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (table.Of(rows[r]).front().IsRouteMark()) {
      if (mark != rows.size()) {
        return DataError{messages::SecondRouteMark, rows[r].Line, {}};
      }
      mark = r;
    }
  }
  if (mark == rows.size()) {
    return DataError{messages::NoRouteMark, 0, {}};
  }
  // A first row with text past its first cell names the parts.
  const bool header = mark > 0 && [&] {
    const std::span<const Cell> first = table.Of(rows.front());
    return std::any_of(first.begin() + 1, first.end(),
                       [](const Cell &c) { return c.IsLabel(); });
  }();
  const std::size_t firstTimes = header ? 1 : 0;
  bool labelColumn = header && table.Of(rows.front()).front().Empty();
  for (std::size_t r = firstTimes; r < rows.size() && !labelColumn; ++r) {
    labelColumn = r != mark && table.Of(rows[r]).front().IsLabel();
  }
  const std::size_t skip = labelColumn ? 1 : 0;

  std::vector<NumberRow> times(mark - firstTimes);
  std::vector<NumberRow> routes(rows.size() - mark - 1);
  std::vector<std::string> machineNames;
  std::size_t parts = 0;
  for (std::size_t r = firstTimes; r < rows.size(); ++r) {
    if (r == mark) {
      continue;
    }
    const std::span<const Cell> cells = table.Of(rows[r]);
    NumberRow &row = r < mark ? times[r - firstTimes] : routes[r - mark - 1];
    if (LoadError error = ReadNumbers(
            cells.subspan(std::min(skip, cells.size())), rows[r].Line, row)) {
      return error;
    }
    parts = std::max(parts, row.Width);
    if (r < mark && labelColumn) {
      machineNames.emplace_back(cells.front().Text);
    }
  }
  std::vector<std::string> partNames;
  if (header) {
    const std::span<const Cell> cells = table.Of(rows.front());
    for (std::size_t i = skip; i < cells.size(); ++i) {
      partNames.emplace_back(cells[i].Text);
    }
    while (!partNames.empty() && partNames.back().empty() &&
           !cells[skip + partNames.size() - 1].Quoted) {
      partNames.pop_back();
    }
    parts = std::max(parts, partNames.size());
    partNames.resize(parts);
  }
  if (parts > static_cast<std::size_t>(MaxParts)) {
    return DataError{
        messages::PartCountOutOfRange(static_cast<std::int64_t>(parts)), 0, {}};
  }
  if (times.size() > static_cast<std::size_t>(MaxMachines)) {
    return DataError{messages::MachineCountOutOfRange(
                         static_cast<std::int64_t>(times.size())),
                     0,
                     {}};
  }
  const auto machines = static_cast<std::int32_t>(times.size());

  // Each part's operations counted first, faults found on the way; then
  // placed part by part, step by step.
  std::vector<std::uint32_t> begin(parts + 1, 0);
  Fault fault;
  std::size_t operations = 0;
  for (std::size_t s = 0; s < routes.size(); ++s) {
    const NumberRow &row = routes[s];
    for (std::size_t p = 0; p < row.Values.size(); ++p) {
      const std::int32_t m = row.Values[p];
      if (m == 0) {
        continue; // a gap: later steps still count
      }
      const auto part = static_cast<std::int32_t>(p + 1);
      if (m < 1 || m > machines) {
        fault.Offer(p, s, {messages::BadMachine(part, m), row.Line, {}});
        continue;
      }
      const NumberRow &timeRow = times[static_cast<std::size_t>(m - 1)];
      const std::int32_t t = CellOf(timeRow, p);
      if (t == 0) {
        fault.Offer(p, s, {messages::MissingTime(part, m), row.Line, {}});
      } else if (t < 0) {
        fault.Offer(p, s, {messages::NegativeTime(part, m), timeRow.Line, {}});
      }
      ++begin[p + 1];
      ++operations;
    }
  }
  if (fault.Error) {
    return fault.Error;
  }
  if (operations > static_cast<std::size_t>(MaxOperations)) {
    return DataError{messages::TooManyOperationsInAll, 0, {}};
  }
  std::partial_sum(begin.begin(), begin.end(), begin.begin());
  instance = Instance{};
  instance.MachineCount = machines;
  instance.Operations.resize(operations);
  std::vector<std::uint32_t> next(begin.begin(), begin.end() - 1);
  for (std::size_t s = 0; s < routes.size(); ++s) {
    const NumberRow &row = routes[s];
    for (std::size_t p = 0; p < row.Values.size(); ++p) {
      if (const std::int32_t m = row.Values[p]; m != 0) {
        instance.Operations[next[p]++] = {
            m - 1, static_cast<std::int32_t>(s + 1),
            CellOf(times[static_cast<std::size_t>(m - 1)], p)};
      }
    }
  }
  instance.PartBegin = std::move(begin);
  instance.PartNames = Labels(std::move(partNames));
  instance.MachineNames = Labels(std::move(machineNames));
  return std::nullopt;
}

namespace formats {

bool IsSeparatedTable(std::string_view text) {
  for (const char separator : {'\t', ';'}) {
    if (text.find(separator) == std::string_view::npos) {
      continue;
    }
    CellRows table;
    if (std::int64_t line = 0; !table.Split(text, separator, line)) {
      continue;
    }
    bool marked = false;
    bool numbers = false;
    bool native = false;
    for (const CellRows::Row &row : table.Rows) {
      const std::span<const Cell> cells = table.Of(row);
      marked = marked || cells.front().IsRouteMark();
      numbers = numbers ||
                std::count_if(cells.begin(), cells.end(),
                              [](const Cell &c) { return c.IsInteger(); }) >= 2;
      // "3 2 4": the bundled format's numbers, between spaces.
      native =
          native || std::any_of(cells.begin(), cells.end(), [](const Cell &c) {
            std::string_view rest = c.Text;
            std::string_view word;
            int count = 0;
            while (!c.Quoted && NextWord(rest, word)) {
              std::int64_t value = 0;
              if (!ParseInteger(word, value)) {
                return false;
              }
              ++count;
            }
            return count >= 2;
          });
    }
    if (marked && numbers && !native) {
      return true;
    }
  }
  return false;
}

namespace {

// A label as a cell the reader takes back as the same text: quoted where
// it could be read as a number, an empty cell, a mark, a byte order mark
// or several cells.
std::string LabelCell(std::string_view label) {
  std::int64_t value = 0;
  // A byte order mark first would be taken for the file's own.
  const bool plain = !label.empty() && Trim(label) == label &&
                     !ParseInteger(label, value) && label != ">" &&
                     !label.starts_with("\xEF\xBB\xBF") &&
                     label.find_first_of("\t;,\"") == std::string_view::npos;
  if (plain) {
    return std::string(label);
  }
  std::string cell = "\"";
  for (const char c : label) {
    cell += c;
    if (c == '"') {
      cell += '"';
    }
  }
  return cell + '"';
}

bool AnyText(const std::vector<std::string> &labels) {
  return std::any_of(labels.begin(), labels.end(),
                     [](const std::string &l) { return !l.empty(); });
}

} // namespace

LoadError WriteTable(const Instance &instance, std::string &out) {
  Blocks blocks;
  if (LoadError error = BlocksOf(instance, "table", blocks)) {
    return error;
  }
  for (const auto *labels : {&instance.PartNames, &instance.MachineNames}) {
    if (std::any_of(labels->begin(), labels->end(), HasLineBreak)) {
      return CannotWrite("table", messages::NameWithLineBreak);
    }
  }
  const bool partNames = AnyText(instance.PartNames);
  const bool machineNames = AnyText(instance.MachineNames);
  // The label column's first cells; the header's corner stays empty.
  const char *corner = partNames || machineNames ? "\t" : "";
  const std::int32_t parts = instance.PartCount();
  if (partNames) {
    out += corner;
    for (std::size_t p = 0; p < instance.PartNames.size(); ++p) {
      if (p != 0) {
        out += '\t';
      }
      out += LabelCell(instance.PartNames[p]);
    }
    out += '\n';
  }
  for (std::size_t m = 0; m < blocks.Times.size(); ++m) {
    if (parts == 0) {
      // No cells: the label alone, "" for none, keeps the machine's row.
      out += LabelCell(machineNames ? instance.MachineNames[m] : "") + '\n';
      continue;
    }
    if (machineNames) {
      out += LabelCell(instance.MachineNames[m]);
      out += '\t';
    } else {
      out += corner;
    }
    AppendRow(out, blocks.Times[m], parts, '\t');
  }
  out += ">\n";
  for (const Blocks::Row &row : blocks.Routes) {
    out += corner;
    AppendRow(out, row, parts, '\t');
  }
  // Parts without work on no machine at all: a step of gaps counts them.
  if (blocks.Times.empty() && blocks.Routes.empty() && parts > 0 &&
      !partNames) {
    out += corner;
    AppendRow(out, {}, parts, '\t');
  }
  return std::nullopt;
}

} // namespace formats

} // namespace shop
