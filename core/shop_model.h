// The shop model: the instance of one scheduling run, however it was read,
// the bundled format's tables it came from, and the schedule the rule makes
// of it. Each stage that fills or reads it has its own header:
// source_loader.h (text to tables to the instance), dispatch.h (instance to
// schedule), result_file.h (instance to the result file).
#pragma once

#include "instance.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace shop {

// The formats an instance is read from (formats/format.h): Format{} is the
// bundled one.
enum class Format : std::uint8_t;

// Slots of the bundled format's tables for parts, machines and route steps;
// its reader admits nine of each, so the tenth slot stays empty.
inline constexpr int SlotCount = 10;

// The bundled format's horizon: the dispatcher refuses to start an
// operation that would finish there or later.
inline constexpr std::int32_t FarFuture = 1'000'000'000;

enum : std::int32_t { TimeBlock = 0, RouteBlock = 1 };

// A cell per [block][column][row] of the source text: a value, copied by
// assignment and compared whole.
template <typename Cell> struct SourceCells {
  using Block = Cell[SlotCount][SlotCount];
  Block Blocks[2] = {};

  Block &operator[](std::int32_t block) { return Blocks[block]; }
  const Block &operator[](std::int32_t block) const { return Blocks[block]; }
  bool operator==(const SourceCells &) const = default;
};

// Block 0 is TimeTable[part][machine], block 1 is RouteTable[part][step]
// holding 1-based machine numbers.
using TSourceTables = SourceCells<std::int32_t>;

// The most characters the reader takes of a line at one read: the rest of
// a longer line is read as a line of its own (NoteKind::LongLine).
inline constexpr int PieceLength = 78;

// Where the reader, following the format's rules, read a line otherwise
// than its writer most likely meant; messages::NoteText words it.
enum class NoteKind : std::uint8_t {
  TabBeforeNumber,  // a number passed over: a tab, not a space, before it
  LongLine,         // cut at PieceLength, with a number behind the cut
  ReadTwice,        // a number read twice: space, tab, space before it
  NumbersInComment, // a ";" between numbers, as a table saved with ";" has
  DecimalComma,     // a number cut at a "," with a digit after it: "2,5"
  LoneMinus,        // a "-" alone passed over, a number after it: "7 - 5"
  PartWithoutRoute, // a part with a time that no route step names: unused
  LooksLikeOrLib,   // the text is most likely OR-Library's, read otherwise
};

struct ReadingNote {
  std::int64_t Line = 0; // 1-based line of the data file
  NoteKind Kind = NoteKind::TabBeforeNumber;
  std::int32_t Part = 0; // 1-based, for PartWithoutRoute; else 0
  bool operator==(const ReadingNote &) const = default;
};

// A schedule of an instance: when each operation starts, and what each
// machine does in turn. Whoever makes one (the rule, the solver, a plan)
// fills it through the same helpers, so that the chart shows any alike.
struct Timetable {
  // Per operation of the instance, in its order.
  std::vector<Time> Starts;
  // Machine m's operations, as indices into the instance's, by start:
  // Order[MachineBegin[m], MachineBegin[m + 1]).
  std::vector<std::uint32_t> MachineBegin{0};
  std::vector<std::uint32_t> Order;
  // The machines with work, and the largest finish: at least 1, as the
  // chart is scaled by it.
  std::int32_t UsedMachines = 0;
  Time Makespan = 1;

  [[nodiscard]] std::int32_t MachineCount() const {
    return static_cast<std::int32_t>(MachineBegin.size()) - 1;
  }
  [[nodiscard]] std::span<const std::uint32_t>
  OnMachine(std::int32_t machine) const {
    return {Order.data() + MachineBegin[static_cast<std::size_t>(machine)],
            Order.data() + MachineBegin[static_cast<std::size_t>(machine) + 1]};
  }
};

struct ShopModel {
  // What the bundled format's scanner read, and the 1-based file line each
  // cell was last read from (0: never read), so that an error found in a
  // cell can point the user at its line. 64 bits: a file of empty lines may
  // well have more than 2^31 of them. Zero for another format.
  TSourceTables SourceTables = {};
  SourceCells<std::int64_t> SourceLines = {};
  // What every stage after the reader works on.
  Instance Shop;
  Timetable Schedule;
  // How the last scan read the text: in file order, one per line and kind,
  // up to MaxNotes (source_loader.h). A scan starts by clearing them.
  std::vector<ReadingNote> Notes;
  // How LoadInstance read it: the format and the instance's name in a file
  // of several, so that another run of the program (the optimum's search)
  // reads the same bytes alike.
  Format SourceFormat{};
  std::string InstanceName;
  // The data file the model was read from (the system's bytes), set by
  // whoever loads it from one (LoadSourceData, the window), so that what
  // the model shows can say which file it is; empty for a text alone.
  std::string SourcePath;

  [[nodiscard]] const TSourceTables::Block &TimeTable() const {
    return SourceTables[TimeBlock];
  }
  [[nodiscard]] const TSourceTables::Block &RouteTable() const {
    return SourceTables[RouteBlock];
  }
};

// The part (0-based) whose route holds operation op of instance.
[[nodiscard]] std::int32_t PartOf(const Instance &instance, std::uint32_t op);

// What a failing operation hands to its caller, who shows it.
struct DataError {
  std::string Text;      // the message itself, UTF-8
  std::int64_t Line = 0; // 1-based line of the data file, 0 when none applies
  std::string Reason;    // the system's reason, for file errors
  bool operator==(const DataError &) const = default;
};

using LoadError = std::optional<DataError>; // empty on success

// What is wrong with a plan (plan_check.h), in the user's words
// (messages::PlanNoHeader and its kin); Line is 0 when the fault is not on
// one line.
struct PlanProblem {
  std::int64_t Line = 0;
  std::string Text;
  bool operator==(const PlanProblem &) const = default;
};

} // namespace shop
