// A schedule changed by hand: each machine's order as the user sets it, and
// starts the user fixes; the schedule itself always the earliest that keeps
// every machine's order and every route (semi-active), worked out again at
// each change in one pass over the operations in an order of their
// precedences. A change that cannot be kept is refused whole, with its
// reason; every change can be undone and done again.
#pragma once

#include "instance.h"
#include "shop_model.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shop {

class EditedPlan {
public:
  // The plan of schedule, a schedule of instance (which must outlive it)
  // that CheckPlan passes: each machine's order as it has them, and every
  // operation that starts later than its earliest pinned where it stands,
  // so that the plan is that schedule itself. The rule's has no such
  // operation.
  EditedPlan(const Instance &instance, const Timetable &schedule);

  [[nodiscard]] const Timetable &Schedule() const { return Current; }
  // Where op stands among its machine's operations, from 0.
  [[nodiscard]] std::size_t PositionOf(std::uint32_t op) const;
  [[nodiscard]] std::optional<Time> PinOf(std::uint32_t op) const;

  // What a change gives: the makespan, or why it is refused (UTF-8).
  struct Outcome {
    std::optional<Time> Makespan;
    std::string Refusal;
  };
  // Op at position among its machine's operations (from 0, as they stand
  // once it is there; past the last, the last), the rest in their order:
  // refused where the orders and routes would wait on each other in a circle,
  // or a pinned operation could not start at its pin. Nothing changes on a
  // refusal.
  [[nodiscard]] Outcome Move(std::uint32_t op, std::size_t position);
  // What Move would give, without moving.
  [[nodiscard]] Outcome TryMove(std::uint32_t op, std::size_t position) const;
  // Op fixed at start, or no longer fixed: refused where it cannot start
  // there (before what it waits for has finished, or it would push a pinned
  // one).
  [[nodiscard]] Outcome Pin(std::uint32_t op, std::optional<Time> start);
  // Each machine's operations in the order of starts (one per operation,
  // ties in the operations' order), the pins kept: one change, refused as
  // a move is.
  [[nodiscard]] Outcome Reorder(const std::vector<Time> &starts);

  [[nodiscard]] bool CanUndo() const { return Done > 0; }
  [[nodiscard]] bool CanRedo() const { return Done < History.size(); }
  // The last change taken back, or the last taken back done again; false
  // when there is none.
  bool Undo();
  bool Redo();
  // The operations whose start or place the last change (undo and redo
  // too) moved.
  [[nodiscard]] const std::vector<std::uint32_t> &Changed() const {
    return Moved;
  }

private:
  enum class Kind : std::uint8_t { Move, Pin, Reorder };
  struct Change {
    std::uint32_t Op = 0;
    Kind What = Kind::Move;
    std::size_t From = 0; // positions, for a move
    std::size_t To = 0;
    std::optional<Time> Before; // pins, for a pin
    std::optional<Time> After;
    std::vector<std::uint32_t> OrderBefore; // the orders, for a reorder
    std::vector<std::uint32_t> OrderAfter;
  };
  // The change's side of forward (else of undoing it) put in effect.
  void Put(const Change &change, bool forward);
  // An order (of Current's machines) with op put at position, in place,
  // and the positions kept.
  void Place(std::vector<std::uint32_t> &order,
             std::vector<std::uint32_t> &positions, std::uint32_t op,
             std::size_t position) const;
  // The earliest starts of order under pins into starts; the refusal when
  // there are none.
  [[nodiscard]] std::string Compute(const Timetable &schedule,
                                    const std::vector<Time> &pins,
                                    std::vector<Time> &starts) const;
  // A change applied and the schedule made anew; a refusal leaves all as
  // it was.
  Outcome Apply(const Change &change, bool forward);
  // A new change applied and, when taken, recorded after those in effect,
  // in place of any undone; one that changes nothing is not recorded.
  Outcome Record(const Change &change);

  const Instance &Shop;
  std::vector<std::uint8_t> FirstOfPart; // per operation: no route before it
  std::vector<std::uint32_t> Positions;  // per operation: its index in Order
  std::vector<Time> Pins;                // per operation; NoPin when free
  Timetable Current;
  std::vector<Change> History;
  std::size_t Done = 0; // History[0, Done) are in effect
  std::vector<std::uint32_t> Moved;
};

// A plan's text (the CSV of ScheduleCsv) taken as model's schedule, when
// the one checker passes it; else its first faults, each on its line, with
// the count of all, and the model as it was.
struct PlanFaults {
  std::vector<PlanProblem> Shown;
  std::int64_t Count = 0;
};
[[nodiscard]] PlanFaults TakePlan(ShopModel &model, std::string_view text);

} // namespace shop
