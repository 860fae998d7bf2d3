/*
 * Keeps a schedule that can be edited by hand and recomputes all starts after each change. The
 * order on each machine and the pins are what is edited; the starts follow from these and the
 * parts' routes. Move, Pin and Reorder pass a change through Record, which applies it and adds it
 * to the history only if it was not refused. Undo and Redo apply the history's entries backwards
 * or forwards. Reading a written plan into a model is separate from this.
 */
#include "edited_plan.h"

#include "dispatch.h"
#include "messages.h"
#include "plan_check.h"
#include "schedule_table.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace shop {

namespace {

constexpr Time NoPin = -1;
constexpr std::uint32_t NoOperation = std::numeric_limits<std::uint32_t>::max();
// The operations a refusal names of a circle, at most.
constexpr std::size_t CircleShown = 6;

} // namespace

EditedPlan::EditedPlan(const Instance &instance, const Timetable &schedule)
    : Shop(instance), FirstOfPart(instance.Operations.size(), 0),
      Positions(instance.Operations.size(), 0),
      Pins(instance.Operations.size(), NoPin), Current(schedule) {
  for (std::int32_t p = 0; p < instance.PartCount(); ++p) {
    if (!instance.Route(p).empty()) {
      FirstOfPart[instance.PartBegin[static_cast<std::size_t>(p)]] = 1;
    }
  }
  for (std::size_t i = 0; i < Current.Order.size(); ++i) {
    Positions[Current.Order[i]] = static_cast<std::uint32_t>(i);
  }
  // Where a start waits for nothing that precedes it, only a pin keeps it
  // there.
  for (std::int32_t m = 0; m < Current.MachineCount(); ++m) {
    const std::span<const std::uint32_t> on = Current.OnMachine(m);
    for (std::size_t i = 0; i < on.size(); ++i) {
      const std::uint32_t op = on[i];
      Time earliest = 0;
      if (!FirstOfPart[op]) {
        earliest = Current.Starts[op - 1] + Shop.Operations[op - 1].Duration;
      }
      if (i > 0) {
        earliest = std::max(earliest, Current.Starts[on[i - 1]] +
                                          Shop.Operations[on[i - 1]].Duration);
      }
      // Without the pin the next recomputation would pull the operation forward: with predecessors
      // done at 5 and 7, a start of 9 is pinned and a start of 7 is not.
      if (Current.Starts[op] > earliest) {
        Pins[op] = Current.Starts[op];
      }
    }
  }
}

// Positions index the whole Order, with all machines in one row; callers count from 0 within the
// machine.
std::size_t EditedPlan::PositionOf(std::uint32_t op) const {
  const auto machine = static_cast<std::size_t>(Shop.Operations[op].Machine);
  return Positions[op] - Current.MachineBegin[machine];
}

std::optional<Time> EditedPlan::PinOf(std::uint32_t op) const {
  return Pins[op] == NoPin ? std::nullopt : std::optional(Pins[op]);
}

// Works on the order and positions it is given, so TryMove can pass copies. With A B C D on the
// machine, B to position 3 gives A C D B, and B back to position 1 restores the first order, which
// undoing a move relies on. A position past the end means the last.
void EditedPlan::Place(std::vector<std::uint32_t> &order,
                       std::vector<std::uint32_t> &positions, std::uint32_t op,
                       std::size_t position) const {
  const std::uint32_t from = positions[op];
  const auto machine = static_cast<std::size_t>(Shop.Operations[op].Machine);
  const std::uint32_t begin = Current.MachineBegin[machine];
  const std::uint32_t last = Current.MachineBegin[machine + 1] - 1;
  const auto to =
      static_cast<std::uint32_t>(std::min<std::size_t>(begin + position, last));
  if (from < to) {
    std::rotate(order.begin() + from, order.begin() + from + 1,
                order.begin() + to + 1);
  } else {
    std::rotate(order.begin() + to, order.begin() + from,
                order.begin() + from + 1);
  }
  for (std::uint32_t i = std::min(from, to); i <= std::max(from, to); ++i) {
    positions[order[i]] = i;
  }
}

// Places an operation once its predecessors on its route and on its machine are both placed, as
// early as they allow or at its pin. Returns an empty string on success and the refusal otherwise;
// starts is then only partly filled, so callers must not keep it.
std::string EditedPlan::Compute(const Timetable &schedule,
                                const std::vector<Time> &pins,
                                std::vector<Time> &starts) const {
  const std::vector<Operation> &ops = Shop.Operations;
  const std::size_t count = ops.size();
  // Each operation's predecessor on its machine, and how many of its two
  // predecessors are not yet placed.
  std::vector<std::uint32_t> onMachineBefore(count, NoOperation);
  std::vector<std::uint8_t> waiting(count, 0);
  for (std::int32_t m = 0; m < schedule.MachineCount(); ++m) {
    const std::span<const std::uint32_t> on = schedule.OnMachine(m);
    for (std::size_t i = 1; i < on.size(); ++i) {
      onMachineBefore[on[i]] = on[i - 1];
    }
  }
  std::vector<std::uint32_t> next(count, NoOperation); // on the machine
  std::vector<std::uint32_t> ready;
  ready.reserve(count);
  for (std::uint32_t op = 0; op < count; ++op) {
    if (onMachineBefore[op] != NoOperation) {
      next[onMachineBefore[op]] = op;
      ++waiting[op];
    }
    if (!FirstOfPart[op]) {
      ++waiting[op];
    }
    if (waiting[op] == 0) {
      ready.push_back(op);
    }
  }
  starts.assign(count, 0);
  const auto release = [&](std::uint32_t op) {
    if (op != NoOperation && --waiting[op] == 0) {
      ready.push_back(op);
    }
  };
  // The list grows while it is walked, hence the index. An operation enters it once, so its final
  // size tells whether all were placed.
  for (std::size_t i = 0; i < ready.size(); ++i) {
    const std::uint32_t op = ready[i];
    const Time afterRoute =
        FirstOfPart[op] ? 0 : starts[op - 1] + ops[op - 1].Duration;
    const std::uint32_t before = onMachineBefore[op];
    const Time afterMachine =
        before == NoOperation ? 0 : starts[before] + ops[before].Duration;
    const Time earliest = std::max(afterRoute, afterMachine);
    // A late pin just delays the operation, one that is too early is refused: with the route done
    // at 10, the machine free at 6 and a pin at 8, the refusal names the part's previous
    // operation. On a tie the route is named.
    if (pins[op] != NoPin && earliest > pins[op]) {
      const bool route = afterRoute >= afterMachine;
      return messages::PinNotKept(
          {PartOf(Shop, op) + 1, ops[op].Machine + 1}, pins[op], earliest,
          route,
          route ? messages::PartOnMachine{PartOf(Shop, op) + 1,
                                          ops[op - 1].Machine + 1}
                : messages::PartOnMachine{PartOf(Shop, before) + 1,
                                          ops[op].Machine + 1});
    }
    starts[op] = pins[op] != NoPin ? pins[op] : earliest;
    // Put so that a pin however late cannot overflow.
    if (starts[op] >= Shop.Horizon - ops[op].Duration) {
      // An operation must finish before the horizon, not at it: with a horizon of 100 and a
      // duration of 10, a start at 89 passes and one at 90 does not.
      return messages::EditBeyondHorizon;
    }
    release(op + 1 < count && !FirstOfPart[op + 1] ? op + 1 : NoOperation);
    release(next[op]);
  }
  if (ready.size() == count) {
    return {};
  }
  // A circle: every operation left waits for one left before it. Walked
  // back from any of them until one comes again.
  std::uint32_t op = 0;
  while (waiting[op] == 0) {
    ++op;
  }
  std::vector<std::uint32_t> walked;
  std::vector<std::uint8_t> seen(count, 0);
  while (!seen[op]) {
    seen[op] = 1;
    walked.push_back(op);
    // If the route's predecessor is placed, the machine's cannot be, since op still waits; so the
    // walk never steps onto NoOperation.
    const bool routeLeft = !FirstOfPart[op] && waiting[op - 1] > 0;
    op = routeLeft ? op - 1 : onMachineBefore[op];
  }
  // The walk may have begun outside the circle: 9, 4, 7, 2 and then 4 again leaves 4, 7, 2. It
  // went from an operation to the one it waits for, so reversing gives the order of work.
  walked.erase(walked.begin(), std::find(walked.begin(), walked.end(), op));
  std::reverse(walked.begin(), walked.end());
  std::vector<messages::PartOnMachine> circle;
  for (const std::uint32_t each : walked) {
    if (circle.size() == CircleShown) {
      break;
    }
    circle.push_back({PartOf(Shop, each) + 1, ops[each].Machine + 1});
  }
  return messages::EditCircle(circle, walked.size());
}

void EditedPlan::Put(const Change &change, bool forward) {
  switch (change.What) {
  case Kind::Pin:
    Pins[change.Op] = (forward ? change.After : change.Before).value_or(NoPin);
    break;
  case Kind::Move:
    Place(Current.Order, Positions, change.Op,
          forward ? change.To : change.From);
    break;
  case Kind::Reorder:
    Current.Order = forward ? change.OrderAfter : change.OrderBefore;
    for (std::size_t i = 0; i < Current.Order.size(); ++i) {
      Positions[Current.Order[i]] = static_cast<std::uint32_t>(i);
    }
    break;
  }
}

// The change is put in first because Compute works on the state as it would be. On a refusal it is
// put back, and the starts, the figures and Moved stay as they were.
EditedPlan::Outcome EditedPlan::Apply(const Change &change, bool forward) {
  Put(change, forward);
  std::vector<Time> starts;
  std::string refusal = Compute(Current, Pins, starts);
  if (!refusal.empty()) {
    Put(change, !forward);
    return {std::nullopt, std::move(refusal)};
  }
  Moved.clear();
  for (std::uint32_t op = 0; op < starts.size(); ++op) {
    // The operation edited counts as moved even when its start stays the same. A reorder has no
    // such operation; its Op is a mere 0.
    if (starts[op] != Current.Starts[op] ||
        (change.What != Kind::Reorder && op == change.Op)) {
      Moved.push_back(op);
    }
  }
  Current.Starts = std::move(starts);
  ComputeFigures(Shop, Current);
  return {Current.Makespan, {}};
}

EditedPlan::Outcome EditedPlan::Record(const Change &change) {
  const bool same = change.What == Kind::Pin ? change.Before == change.After
                    : change.What == Kind::Move
                        ? change.From == change.To
                        : change.OrderBefore == change.OrderAfter;
  // Leaving out a change that changes nothing keeps undo from having steps without effect and
  // preserves what can be redone.
  if (same) {
    return {Current.Makespan, {}};
  }
  Outcome outcome = Apply(change, true);
  if (outcome.Makespan) {
    // A new change drops those that were undone, but only once it is accepted: with 3 kept and 1
    // done, this leaves 2.
    History.resize(Done);
    History.push_back(change);
    ++Done;
  }
  return outcome;
}

EditedPlan::Outcome EditedPlan::Move(std::uint32_t op, std::size_t position) {
  // Clamped as Place does it, so that moving the last operation further back is seen as no change.
  const std::size_t last =
      Current.OnMachine(Shop.Operations[op].Machine).size() - 1;
  return Record({op,
                 Kind::Move,
                 PositionOf(op),
                 std::min(position, last),
                 {},
                 {},
                 {},
                 {}});
}

EditedPlan::Outcome EditedPlan::TryMove(std::uint32_t op,
                                        std::size_t position) const {
  Timetable trial = Current;
  std::vector<std::uint32_t> positions = Positions;
  Place(trial.Order, positions, op, position);
  std::vector<Time> starts;
  std::string refusal = Compute(trial, Pins, starts);
  if (!refusal.empty()) {
    return {std::nullopt, std::move(refusal)};
  }
  trial.Starts = std::move(starts);
  ComputeFigures(Shop, trial);
  return {trial.Makespan, {}};
}

EditedPlan::Outcome EditedPlan::Pin(std::uint32_t op,
                                    std::optional<Time> start) {
  return Record({op, Kind::Pin, 0, 0, PinOf(op), start, {}, {}});
}

// The starts given only decide the order; the times are computed anew and pins still hold. Ties go
// by index, as std::sort does not keep equal elements in order: operations 3, 7, 9 at 20, 5, 5
// become 7, 9, 3.
EditedPlan::Outcome EditedPlan::Reorder(const std::vector<Time> &starts) {
  std::vector<std::uint32_t> order = Current.Order;
  for (std::int32_t m = 0; m < Current.MachineCount(); ++m) {
    const auto begin =
        order.begin() + Current.MachineBegin[static_cast<std::size_t>(m)];
    const auto end =
        order.begin() + Current.MachineBegin[static_cast<std::size_t>(m) + 1];
    std::sort(begin, end, [&starts](std::uint32_t a, std::uint32_t b) {
      return starts[a] != starts[b] ? starts[a] < starts[b] : a < b;
    });
  }
  return Record(
      {0, Kind::Reorder, 0, 0, {}, {}, Current.Order, std::move(order)});
}

bool EditedPlan::Undo() {
  if (!CanUndo()) {
    return false;
  }
  // The state it takes back to was kept once: it holds again.
  static_cast<void>(Apply(History[Done - 1], false));
  // The entry stays in History, where Redo finds it at Done.
  --Done;
  return true;
}

bool EditedPlan::Redo() {
  if (!CanRedo()) {
    return false;
  }
  static_cast<void>(Apply(History[Done], true));
  ++Done;
  return true;
}

PlanFaults TakePlan(ShopModel &model, std::string_view text) {
  constexpr std::size_t shown = 10;
  PlanProblems problems(shown);
  PlanChecker checker(model.Shop, problems);
  std::vector<ScheduledOperation> rows;
  ReadPlanLines(
      text,
      [&checker, &rows](const PlanRow &row) {
        checker.Add(row);
        rows.push_back(row.Operation);
      },
      problems);
  checker.Finish();
  // The reader and the checker report into the same problems, and a single one is enough to leave
  // the model untouched.
  if (problems.Count() > 0) {
    return {problems.Shown(), problems.Count()};
  }
  TakeSchedule(model, rows);
  return {};
}

} // namespace shop
