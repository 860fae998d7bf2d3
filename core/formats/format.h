// The file formats an instance is read from and written in: the bundled
// one (read by source_loader.h), and the ones the field uses for published
// instances and spreadsheets. Each reader fills an Instance or returns the
// error with its line; on an error the instance holds nothing of use.
#pragma once

#include "instance.h"
#include "shop_model.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shop {

enum class Format : std::uint8_t { Native, OrLib, Taillard, Json, Table };

// The name of --format and of the messages: native, orlib, taillard, json,
// table.
[[nodiscard]] std::string_view FormatName(Format format);
[[nodiscard]] std::optional<Format> FormatNamed(std::string_view name);

// The format a text unambiguously is by its content alone: JSON (an object
// first), Taillard's (his header line first), a table (tab- or
// ";"-separated cells, a ">" row between the blocks); none otherwise, for
// the caller to read it as native.
[[nodiscard]] std::optional<Format> DetectFormat(std::string_view text);
// The format of a text pasted in the window: the one DetectFormat finds,
// else a table where it reads as one with operations in it (cells between
// commas), else the bundled one.
[[nodiscard]] Format PastedFormat(std::string_view text);
// Whether a text that does not read as native starts as an OR-Library
// file does: after comments and a description, "n m" and a first row of m
// machine-time pairs. Its error or notes then give messages::OrLibHint.
[[nodiscard]] bool LooksLikeOrLib(std::string_view text);

struct ReadOptions {
  // The instance to take from a file that holds several (OR-Library's
  // collection); empty takes the only one.
  std::string InstanceName;
};

// "#" comments, an optional description, "n m", then one line per part of
// machine-time pairs in route order, machines from 0; or a collection of
// such instances, each after its "instance NAME" line.
[[nodiscard]] LoadError ReadOrLib(std::string_view text,
                                  const ReadOptions &options,
                                  Instance &instance);
// Taillard's header line, its six numbers (the bounds into Known), then
// "Times" with an n x m matrix of times and "Machines" with one of
// machines from 1, each in route order.
[[nodiscard]] LoadError ReadTaillard(std::string_view text,
                                     const ReadOptions &options,
                                     Instance &instance);
// An object with duration_matrix and machines_matrix (a row per part,
// machines from 0), optional name and metadata (optimum, lower_bound,
// upper_bound into Known); other members are passed over.
[[nodiscard]] LoadError
ReadJson(std::string_view text, const ReadOptions &options, Instance &instance);
// The bundled format's two blocks as a spreadsheet saves them: cells
// separated by tabs, ";" or ",", a row starting with ">" between the
// blocks, labels in the first row (parts) and column (machines).
[[nodiscard]] LoadError ReadTable(std::string_view text,
                                  const ReadOptions &options,
                                  Instance &instance);

// The instance in format, into out. Where the format cannot say the
// instance (the bundled one's caps, one time per part and machine in the
// tables, as many operations as machines in the rectangular formats), the
// error says why and out is left empty.
[[nodiscard]] LoadError WriteInstance(const Instance &instance, Format format,
                                      std::string &out);

} // namespace shop
