// The instance to its schedule: the rule's priority, the dispatching
// simulation, and the figures the chart is scaled by.
#pragma once

#include "shop_model.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace shop {

// No part: an event without a rival.
inline constexpr std::int32_t NoPart = -1;

// The rules a shop can be dispatched by: this program's own, and the
// textbook's, each in its non-delay form (a free machine with parts waiting
// always starts one of them at once).
enum class RuleKind : std::uint8_t {
  Program, // this program's: see PriorityRule
  Spt,     // shortest processing time first
  Lpt,     // longest processing time first
  Mwkr,    // most work remaining first
  Lwkr,    // least work remaining first
  Mopnr,   // most operations remaining first
  Fifo,    // first come, first served
  Random,  // a number drawn once per operation, with a fixed seed
};
inline constexpr RuleKind AllRules[] = {
    RuleKind::Program, RuleKind::Spt,   RuleKind::Lpt,  RuleKind::Mwkr,
    RuleKind::Lwkr,    RuleKind::Mopnr, RuleKind::Fifo, RuleKind::Random};
// The random rule's seed, fixed so that every run gives the same schedule.
inline constexpr std::uint64_t RandomRuleSeed = 5;
// The largest number it draws, plus one.
inline constexpr std::int64_t RandomRuleRange = 1'000'000;

// As the command line and the CSV say it: "algorithm5", "spt", "lpt",
// "mwkr", "lwkr", "mopnr", "fifo", "random"; and back, null for another.
const char *RuleName(RuleKind rule);
std::optional<RuleKind> RuleNamed(std::string_view name);

// A part waiting for a machine: about to do Operation (an index into the
// instance's), there since Arrived.
struct Candidate {
  std::int32_t Part = 0; // 0-based
  std::uint32_t Operation = 0;
  Time Arrived = 0;
};

// What told two candidates apart: the first of the rule's comparisons
// that did.
enum class ChoiceReason : std::uint8_t {
  Alone, // no rival
  HigherKey,
  ShorterOperation,
  LowerNumber,
  EarlierArrival,
  LongerOperation,
  MoreWorkLeft,
  LessWorkLeft,
  MoreOperationsLeft,
  SmallerDraw,
};

// Which of the parts waiting at a machine goes first. This program's rule:
// the one that arrived first (each machine's queue is first in first out);
// among those that arrived at the same moment, the higher key (the 1-based
// position of the part's first longest operation, 0 for a part without
// any), then the shorter operation, then the lower part number. The
// textbook's: the better figure (RuleKind's), then the earlier arrival,
// then the lower part number. The dispatcher only asks it.
class PriorityRule {
public:
  explicit PriorityRule(const Instance &instance,
                        RuleKind kind = RuleKind::Program);
  [[nodiscard]] RuleKind Kind() const { return Rule; }
  // This program's key of part.
  [[nodiscard]] std::int32_t Key(std::int32_t part) const {
    return Keys[static_cast<std::size_t>(part)];
  }
  // What the rule ranks part about to do op by before anything else: the
  // key, the operation's time, the work or the operations left (the
  // current one included), the number drawn; 0 for first come first
  // served, which ranks by arrival alone.
  [[nodiscard]] Time Figure(std::int32_t part, std::uint32_t op) const;
  // Whether a goes before b.
  [[nodiscard]] bool Before(const Candidate &a, const Candidate &b) const;
  // The first comparison that tells a and b apart (two parts).
  [[nodiscard]] ChoiceReason Decides(const Candidate &a,
                                     const Candidate &b) const;
  // Whether the first to arrive is always served first, so that a queue
  // in order of arrival serves in the rule's order.
  [[nodiscard]] bool ByArrival() const {
    return Rule == RuleKind::Program || Rule == RuleKind::Fifo;
  }

private:
  // a's side of one comparison against b: below 0 when it puts a first.
  [[nodiscard]] Time Compare(ChoiceReason by, const Candidate &a,
                             const Candidate &b) const;

  const Instance &Shop;
  RuleKind Rule;
  std::vector<std::int32_t> Keys;
  std::vector<Time> WorkLeft; // per operation, itself included
};

// What the simulation does, one event at a time, in the order it does it:
// at each moment, the operations that finish then (by machine), the parts
// that join a queue (machine by machine, in the rule's order), then the
// operations that start (by machine).
enum class DispatchEventKind : std::uint8_t { Queued, Started, Finished };

struct DispatchEvent {
  DispatchEventKind Kind = DispatchEventKind::Queued;
  Time At = 0;                 // when it happens
  std::int32_t Machine = 0;    // 0-based
  std::int32_t Part = 0;       // 0-based
  std::uint32_t Operation = 0; // the part's, an index into the instance's
  // Queued: the part that joins next at the same machine at the same
  // moment, the one the rule put behind this one; Started: the part the
  // rule would have taken next (NoPart when none did), and the operation
  // it is about to do.
  std::int32_t Rival = NoPart;
  std::uint32_t RivalOperation = 0;
};

// Told of every event as it happens; Finished once per operation.
class DispatchObserver {
public:
  DispatchObserver() = default;
  DispatchObserver(const DispatchObserver &) = delete;
  DispatchObserver &operator=(const DispatchObserver &) = delete;
  virtual ~DispatchObserver() = default;
  virtual void Notice(const DispatchEvent &event) = 0;
};

// The simulation of rule on instance into schedule, figures included: a
// machine free with parts waiting starts the one the rule puts first at
// once. Stops with messages::TimeTooLarge where
// an operation would finish at the instance's horizon or later, a time the
// clock never reaches; the schedule is then empty. Without an observer no
// event is built at all.
[[nodiscard]] LoadError Dispatch(const Instance &instance, Timetable &schedule,
                                 RuleKind rule = RuleKind::Program);
[[nodiscard]] LoadError Dispatch(const Instance &instance, Timetable &schedule,
                                 DispatchObserver &observer,
                                 RuleKind rule = RuleKind::Program);
// The model's instance into the model's schedule.
[[nodiscard]] LoadError Schedule(ShopModel &model,
                                 RuleKind rule = RuleKind::Program);
[[nodiscard]] LoadError Schedule(ShopModel &model, DispatchObserver &observer,
                                 RuleKind rule = RuleKind::Program);

// UsedMachines and Makespan of a schedule whose starts and machine orders
// are set.
void ComputeFigures(const Instance &instance, Timetable &schedule);

} // namespace shop
