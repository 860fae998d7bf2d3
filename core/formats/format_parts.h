// What the files of the formats give each other: each format's writer,
// behind WriteInstance (format.h), in the file of its reader; what several
// writers check alike; what DetectFormat asks of a format's reader.
#pragma once

#include "instance.h"
#include "shop_model.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace shop::formats {

LoadError WriteNative(const Instance &instance, std::string &out);
LoadError WriteOrLib(const Instance &instance, std::string &out);
LoadError WriteTaillard(const Instance &instance, std::string &out);
LoadError WriteJson(const Instance &instance, std::string &out);
LoadError WriteTable(const Instance &instance, std::string &out);

// The error of a writer: the format's name and the reason.
[[nodiscard]] DataError CannotWrite(std::string_view format,
                                    std::string_view reason);

// OR-Library's, Taillard's and JSON's instances are n x m: at least one
// part, and every route as long as there are machines.
[[nodiscard]] LoadError CheckRectangular(const Instance &instance,
                                         std::string_view format);

[[nodiscard]] bool HasLineBreak(std::string_view text);

// The bundled format's two blocks of an instance, as the native and table
// writers lay them out: Times[m], the (part, time) cells of machine m's
// row, and Routes[s], the (part, machine from 1) cells of step s + 1's
// row, each by part. Steps are the operations' own (they rise along a
// route, as every reader makes them).
struct Blocks {
  using Row = std::vector<std::pair<std::int32_t, Time>>;
  std::vector<Row> Times;
  std::vector<Row> Routes;
};
// The error when a part visits a machine twice with two times: the times
// block has one cell for both.
[[nodiscard]] LoadError BlocksOf(const Instance &instance,
                                 std::string_view format, Blocks &blocks);
// A row of parts cells: each cell's value, 0 for a part without one.
void AppendRow(std::string &out, const Blocks::Row &row, std::int32_t parts,
               char separator);

// Taillard's header line: its first words, whatever their case and the
// spacing of the rest.
[[nodiscard]] bool IsTaillardHeader(std::string_view line);
// Whether text is a table of tab- or ";"-separated cells beyond doubt: a
// ">" row, a row of two numbers or more, and no cell of several numbers,
// as the bundled format's lines are.
[[nodiscard]] bool IsSeparatedTable(std::string_view text);

} // namespace shop::formats
