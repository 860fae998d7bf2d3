// The shop model: source tables, operation lists, machine queues and
// schedules of the one scheduling run, plus the figures the chart is scaled
// by. Each stage that fills or reads it has its own header: source_loader.h
// (text to tables to operation lists), dispatch.h (lists to schedules),
// result_file.h (tables to the result file).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shop {

// Slots for parts, machines and route steps; the reader admits nine of each,
// so the tenth slot stays empty. Also SelectPart's "no part" answer.
inline constexpr int SlotCount = 10;

// Later than any finish time of a schedule: the dispatcher refuses to start
// an operation that would finish there or later.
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

struct TOperation {
  std::int32_t Machine = 0; // 0-based
  std::int32_t Time = 0;
  std::unique_ptr<TOperation> Next;
};

enum TPartState : std::uint8_t { psIdle = 0, psQueued = 1, psProcessing = 2 };

struct TPart {
  std::unique_ptr<TOperation> FirstOp;
  TOperation *CurrentOp = nullptr; // into FirstOp's list; null when done
  std::int32_t Key = 0;
  TPartState State = psIdle;
};

struct TScheduleItem {
  std::int32_t Part = 0; // 0-based
  std::int32_t Start = 0;
  std::int32_t Finish = 0;
  std::unique_ptr<TScheduleItem> Next;
};

// Ring positions: one step on, and 10 turns into 0.
inline std::uint8_t NextSlot(std::uint8_t slot) {
  return static_cast<std::uint8_t>(slot + 1 == SlotCount ? 0 : slot + 1);
}

struct TMachine {
  std::unique_ptr<TScheduleItem> FirstItem;
  TScheduleItem *LastItem = nullptr; // the running item while busy
  std::uint8_t Free = 0;
  // FIFO ring; ten slots tell up to nine waiting parts from an empty queue.
  std::uint8_t Queue[SlotCount] = {};
  std::uint8_t QueueHead = 0;
  std::uint8_t QueueTail = 0;

  [[nodiscard]] bool QueueEmpty() const { return QueueHead == QueueTail; }
  void Push(std::uint8_t part) {
    Queue[QueueTail] = part;
    QueueTail = NextSlot(QueueTail);
  }
  std::uint8_t Pop() {
    const std::uint8_t part = Queue[QueueHead];
    QueueHead = NextSlot(QueueHead);
    return part;
  }
  // To the end of the schedule; it becomes LastItem.
  void Append(std::unique_ptr<TScheduleItem> item) {
    TScheduleItem *added = item.get();
    (LastItem ? LastItem->Next : FirstItem) = std::move(item);
    LastItem = added;
  }
};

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
};

struct ReadingNote {
  std::int64_t Line = 0; // 1-based line of the data file
  NoteKind Kind = NoteKind::TabBeforeNumber;
  std::int32_t Part = 0; // 1-based, for PartWithoutRoute; else 0
  bool operator==(const ReadingNote &) const = default;
};

struct ShopModel {
  TSourceTables SourceTables = {};
  // The 1-based file line each cell was last read from (0: never read), so
  // that an error found in a cell can point the user at its line. 64 bits:
  // a file of empty lines may well have more than 2^31 of them.
  SourceCells<std::int64_t> SourceLines = {};
  TPart Parts[SlotCount];
  TMachine Machines[SlotCount];
  std::int32_t UsedMachines = 1;
  std::int32_t Makespan = 1;
  // How the last scan read the text: in file order, one per line and kind,
  // up to MaxNotes (source_loader.h). A scan starts by clearing them.
  // Last, so that the tables the dispatcher works on keep their places.
  std::vector<ReadingNote> Notes;
  // The data file the tables were read from (the system's bytes), set by
  // whoever loads them from one (LoadSourceData, the window), so that what
  // the model shows can say which file it is; empty for a text alone.
  std::string SourcePath;

  [[nodiscard]] const TSourceTables::Block &TimeTable() const {
    return SourceTables[TimeBlock];
  }
  [[nodiscard]] const TSourceTables::Block &RouteTable() const {
    return SourceTables[RouteBlock];
  }
};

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

// Releases every operation and schedule item; everything else stays.
void ClearLists(ShopModel &model);

} // namespace shop
