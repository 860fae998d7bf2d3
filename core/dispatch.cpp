#include "dispatch.h"

#include "messages.h"

#include <algorithm>
#include <span>
#include <utility>

namespace shop {

namespace {

using enum ChoiceReason;

// Each rule's comparisons, in the order it makes them.
constexpr ChoiceReason ProgramOrder[] = {EarlierArrival, HigherKey,
                                         ShorterOperation, LowerNumber};
constexpr ChoiceReason SptOrder[] = {ShorterOperation, EarlierArrival,
                                     LowerNumber};
constexpr ChoiceReason LptOrder[] = {LongerOperation, EarlierArrival,
                                     LowerNumber};
constexpr ChoiceReason MwkrOrder[] = {MoreWorkLeft, EarlierArrival,
                                      LowerNumber};
constexpr ChoiceReason LwkrOrder[] = {LessWorkLeft, EarlierArrival,
                                      LowerNumber};
constexpr ChoiceReason MopnrOrder[] = {MoreOperationsLeft, EarlierArrival,
                                       LowerNumber};
constexpr ChoiceReason FifoOrder[] = {EarlierArrival, LowerNumber};
constexpr ChoiceReason RandomOrder[] = {SmallerDraw, EarlierArrival,
                                        LowerNumber};

std::span<const ChoiceReason> OrderOf(RuleKind rule) {
  switch (rule) {
  case RuleKind::Program:
    return ProgramOrder;
  case RuleKind::Spt:
    return SptOrder;
  case RuleKind::Lpt:
    return LptOrder;
  case RuleKind::Mwkr:
    return MwkrOrder;
  case RuleKind::Lwkr:
    return LwkrOrder;
  case RuleKind::Mopnr:
    return MopnrOrder;
  case RuleKind::Fifo:
    return FifoOrder;
  case RuleKind::Random:
    break;
  }
  return RandomOrder;
}

constexpr std::pair<RuleKind, const char *> RuleNames[] = {
    {RuleKind::Program, "algorithm5"},
    {RuleKind::Spt, "spt"},
    {RuleKind::Lpt, "lpt"},
    {RuleKind::Mwkr, "mwkr"},
    {RuleKind::Lwkr, "lwkr"},
    {RuleKind::Mopnr, "mopnr"},
    {RuleKind::Fifo, "fifo"},
    {RuleKind::Random, "random"}};

// SplitMix64: the same numbers on every system, unlike the standard
// library's distributions.
Time Draw(std::uint32_t op) {
  std::uint64_t z = RandomRuleSeed + op * 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30U)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27U)) * 0x94d049bb133111ebULL;
  z ^= z >> 31U;
  return static_cast<Time>(z % static_cast<std::uint64_t>(RandomRuleRange));
}

// -1 when the first is the smaller, 0 when equal, 1 when the larger.
Time Sign(Time a, Time b) { return a < b ? -1 : a > b ? 1 : 0; }

} // namespace

const char *RuleName(RuleKind rule) {
  for (const auto &[kind, name] : RuleNames) {
    if (kind == rule) {
      return name;
    }
  }
  return "";
}

std::optional<RuleKind> RuleNamed(std::string_view name) {
  for (const auto &[kind, known] : RuleNames) {
    if (name == known) {
      return kind;
    }
  }
  return std::nullopt;
}

PriorityRule::PriorityRule(const Instance &instance, RuleKind kind)
    : Shop(instance), Rule(kind),
      Keys(static_cast<std::size_t>(instance.PartCount())) {
  for (std::int32_t p = 0; p < instance.PartCount(); ++p) {
    Time longest = 0;
    std::int32_t position = 1;
    for (const Operation &op : instance.Route(p)) {
      if (op.Duration > longest) {
        longest = op.Duration;
        Keys[static_cast<std::size_t>(p)] = position;
      }
      ++position;
    }
  }
  if (kind == RuleKind::Mwkr || kind == RuleKind::Lwkr) {
    WorkLeft.assign(instance.Operations.size(), 0);
    for (std::int32_t p = 0; p < instance.PartCount(); ++p) {
      Time left = 0;
      for (std::uint32_t op =
               instance.PartBegin[static_cast<std::size_t>(p) + 1];
           op-- > instance.PartBegin[static_cast<std::size_t>(p)];) {
        left += instance.Operations[op].Duration;
        WorkLeft[op] = left;
      }
    }
  }
}

Time PriorityRule::Figure(std::int32_t part, std::uint32_t op) const {
  switch (Rule) {
  case RuleKind::Program:
    return Key(part);
  case RuleKind::Spt:
  case RuleKind::Lpt:
    return Shop.Operations[op].Duration;
  case RuleKind::Mwkr:
  case RuleKind::Lwkr:
    return WorkLeft[op];
  case RuleKind::Mopnr:
    return Shop.PartBegin[static_cast<std::size_t>(part) + 1] - op;
  case RuleKind::Fifo:
    return 0;
  case RuleKind::Random:
    break;
  }
  return Draw(op);
}

Time PriorityRule::Compare(ChoiceReason by, const Candidate &a,
                           const Candidate &b) const {
  switch (by) {
  case EarlierArrival:
    return Sign(a.Arrived, b.Arrived);
  case HigherKey:
    return Sign(Key(b.Part), Key(a.Part));
  case ShorterOperation:
  case LongerOperation: {
    const Time shorter = Sign(Shop.Operations[a.Operation].Duration,
                              Shop.Operations[b.Operation].Duration);
    return by == ShorterOperation ? shorter : -shorter;
  }
  case MoreWorkLeft:
  case MoreOperationsLeft:
    return Sign(Figure(b.Part, b.Operation), Figure(a.Part, a.Operation));
  case LessWorkLeft:
  case SmallerDraw:
    return Sign(Figure(a.Part, a.Operation), Figure(b.Part, b.Operation));
  case LowerNumber:
  case Alone:
    break;
  }
  return Sign(a.Part, b.Part);
}

ChoiceReason PriorityRule::Decides(const Candidate &a,
                                   const Candidate &b) const {
  for (const ChoiceReason by : OrderOf(Rule)) {
    if (Compare(by, a, b) != 0) {
      return by;
    }
  }
  return LowerNumber;
}

bool PriorityRule::Before(const Candidate &a, const Candidate &b) const {
  for (const ChoiceReason by : OrderOf(Rule)) {
    if (const Time side = Compare(by, a, b); side != 0) {
      return side < 0;
    }
  }
  return false;
}

namespace {

// The run is made for each kind of listener, so that a run nobody listens
// to builds no events at all.
struct NoListener {
  void operator()(const DispatchEvent & /*event*/) const {}
};

struct ObserverListener {
  DispatchObserver &Observer;
  void operator()(const DispatchEvent &event) const { Observer.Notice(event); }
};

// The running operations' finishes, earliest on top: a heap of four
// children a node, shallower than a binary one, as a pop looks at each level
// once.
class FinishHeap {
public:
  struct Busy {
    Time Finish;
    std::int32_t Machine;
  };
  [[nodiscard]] bool empty() const { return Heap.empty(); }
  [[nodiscard]] const Busy &top() const { return Heap.front(); }
  void push(Busy busy) {
    std::size_t at = Heap.size();
    Heap.push_back(busy);
    while (at > 0) {
      const std::size_t parent = (at - 1) / 4;
      if (Heap[parent].Finish <= busy.Finish) {
        break;
      }
      Heap[at] = Heap[parent];
      at = parent;
    }
    Heap[at] = busy;
  }
  void pop() {
    const Busy last = Heap.back();
    Heap.pop_back();
    const std::size_t size = Heap.size();
    if (size == 0) {
      return;
    }
    std::size_t at = 0;
    for (;;) {
      const std::size_t first = 4 * at + 1;
      if (first >= size) {
        break;
      }
      std::size_t least = first;
      if (first + 4 <= size) {
        // All four children: the least of each pair, then of the two,
        // without a branch the finishes' order would mispredict.
        const Busy *child = &Heap[first];
        const std::size_t left = child[1].Finish < child[0].Finish ? 1 : 0;
        const std::size_t right = child[3].Finish < child[2].Finish ? 3 : 2;
        least += child[right].Finish < child[left].Finish ? right : left;
      } else {
        for (std::size_t child = first + 1; child < size; ++child) {
          if (Heap[child].Finish < Heap[least].Finish) {
            least = child;
          }
        }
      }
      if (Heap[least].Finish >= last.Finish) {
        break;
      }
      Heap[at] = Heap[least];
      at = least;
    }
    Heap[at] = last;
  }

private:
  std::vector<Busy> Heap;
};

struct Arrival {
  std::int32_t Machine;
  Candidate Waiting;
};

// Event by event: only the machines something happens to at a moment are
// looked at, and the next moment is the earliest running finish.
class Dispatcher {
public:
  Dispatcher(const Instance &instance, Timetable &schedule, RuleKind rule)
      : Shop(instance), Rule(instance, rule), Out(schedule) {
    const auto machines = static_cast<std::size_t>(instance.MachineCount);
    const auto parts = static_cast<std::size_t>(instance.PartCount());
    Out.Starts.assign(instance.Operations.size(), 0);
    Out.MachineBegin.assign(machines + 1, 0);
    for (const Operation &op : instance.Operations) {
      ++Out.MachineBegin[static_cast<std::size_t>(op.Machine) + 1];
    }
    for (std::size_t m = 0; m < machines; ++m) {
      Out.MachineBegin[m + 1] += Out.MachineBegin[m];
    }
    Out.Order.assign(instance.Operations.size(), 0);
    Filled.assign(Out.MachineBegin.begin(), Out.MachineBegin.end() - 1);
    QueueNext.assign(parts, NoPart);
    QueueHead.assign(machines, NoPart);
    QueueTail.assign(machines, NoPart);
    Running.assign(machines, NoPart);
    Current.assign(instance.PartBegin.begin(), instance.PartBegin.end() - 1);
    if (!Rule.ByArrival()) {
      Heaps.resize(machines);
    }
  }

  template <class Listener> LoadError Run(Listener tell) {
    for (std::int32_t p = 0; p < Shop.PartCount(); ++p) {
      Arrive(p, 0);
    }
    for (Time now = 0;;) {
      Enqueue(now, tell);
      if (!StartFree(now, tell)) {
        return DataError{messages::TimeTooLarge, 0, {}};
      }
      if (Finishes.empty()) {
        return std::nullopt;
      }
      now = Finishes.top().Finish;
      Finish(now, tell);
    }
  }

private:
  std::uint32_t End(std::int32_t part) const {
    return Shop.PartBegin[static_cast<std::size_t>(part) + 1];
  }

  // The part's next operation, if any, waits for its machine from now on.
  void Arrive(std::int32_t part, Time now) {
    const std::uint32_t op = Current[static_cast<std::size_t>(part)];
    if (op != End(part)) {
      Arrivals.push_back({Shop.Operations[op].Machine, {part, op, now}});
    }
  }

  // The waiting parts' heap of a machine, the rule's first on top.
  [[nodiscard]] auto HeapOrder() const {
    return [this](const Candidate &a, const Candidate &b) {
      return Rule.Before(b, a);
    };
  }

  // By machine, and at each in the rule's order.
  void SortArrivals() {
    std::sort(Arrivals.begin(), Arrivals.end(),
              [this](const Arrival &a, const Arrival &b) {
                return a.Machine != b.Machine
                           ? a.Machine < b.Machine
                           : Rule.Before(a.Waiting, b.Waiting);
              });
  }

  // The moment's arrivals join their queues, machine by machine in the
  // rule's order: behind the parts already waiting there where the rule
  // serves by arrival, else among them as the rule ranks them.
  template <class Listener> void Enqueue(Time now, Listener tell) {
    if (Arrivals.size() > 1) {
      SortArrivals();
    }
    for (std::size_t i = 0; i < Arrivals.size(); ++i) {
      const Arrival &a = Arrivals[i];
      const std::int32_t part = a.Waiting.Part;
      const auto m = static_cast<std::size_t>(a.Machine);
      if (First(m) == NoPart) {
        Touched.push_back(a.Machine);
      }
      if (Heaps.empty()) {
        (QueueHead[m] == NoPart
             ? QueueHead[m]
             : QueueNext[static_cast<std::size_t>(QueueTail[m])]) = part;
        QueueTail[m] = part;
      } else {
        Heaps[m].push_back(a.Waiting);
        std::push_heap(Heaps[m].begin(), Heaps[m].end(), HeapOrder());
      }
      const bool rival =
          i + 1 < Arrivals.size() && Arrivals[i + 1].Machine == a.Machine;
      tell(DispatchEvent{DispatchEventKind::Queued, now, a.Machine, part,
                         a.Waiting.Operation,
                         rival ? Arrivals[i + 1].Waiting.Part : NoPart,
                         rival ? Arrivals[i + 1].Waiting.Operation : 0});
    }
    Arrivals.clear();
  }

  // The part the rule serves first at machine m, NoPart when none waits.
  [[nodiscard]] std::int32_t First(std::size_t m) const {
    if (Heaps.empty()) {
      return QueueHead[m];
    }
    return Heaps[m].empty() ? NoPart : Heaps[m].front().Part;
  }

  // Takes First(m) out of its queue; the one served next then.
  std::int32_t TakeFirst(std::size_t m) {
    if (Heaps.empty()) {
      const std::int32_t part = QueueHead[m];
      QueueHead[m] = QueueNext[static_cast<std::size_t>(part)];
      QueueNext[static_cast<std::size_t>(part)] = NoPart;
    } else {
      std::pop_heap(Heaps[m].begin(), Heaps[m].end(), HeapOrder());
      Heaps[m].pop_back();
    }
    return First(m);
  }

  // Every machine touched now that is free and has a part waiting starts
  // its head, by machine; false, and nothing more started, where that would
  // finish at the horizon or later.
  template <class Listener> bool StartFree(Time now, Listener tell) {
    std::sort(Touched.begin(), Touched.end());
    Touched.erase(std::unique(Touched.begin(), Touched.end()), Touched.end());
    for (const std::int32_t machine : Touched) {
      const auto m = static_cast<std::size_t>(machine);
      const std::int32_t part = First(m);
      if (Running[m] != NoPart || part == NoPart) {
        continue;
      }
      const std::uint32_t op = Current[static_cast<std::size_t>(part)];
      const Time duration = Shop.Operations[op].Duration;
      // now is below the horizon, so the difference holds.
      if (duration >= Shop.Horizon - now) {
        Touched.clear();
        return false;
      }
      const std::int32_t next = TakeFirst(m);
      Running[m] = part;
      Out.Starts[op] = now;
      Out.Order[Filled[m]++] = op;
      Finishes.push({now + duration, machine});
      tell(DispatchEvent{
          DispatchEventKind::Started, now, machine, part, op, next,
          next == NoPart ? 0 : Current[static_cast<std::size_t>(next)]});
    }
    Touched.clear();
    return true;
  }

  // What finishes now frees its machine, by machine, and its part moves on
  // to its next operation.
  template <class Listener> void Finish(Time now, Listener tell) {
    while (!Finishes.empty() && Finishes.top().Finish == now) {
      Touched.push_back(Finishes.top().Machine);
      Finishes.pop();
    }
    std::sort(Touched.begin(), Touched.end());
    for (const std::int32_t machine : Touched) {
      const auto m = static_cast<std::size_t>(machine);
      const std::int32_t part = Running[m];
      Running[m] = NoPart;
      const std::uint32_t op = Current[static_cast<std::size_t>(part)]++;
      tell(DispatchEvent{DispatchEventKind::Finished, now, machine, part, op});
      Arrive(part, now);
    }
  }

  const Instance &Shop;
  const PriorityRule Rule;
  Timetable &Out;
  std::vector<std::uint32_t> Filled;   // each machine's next place in Order
  std::vector<std::int32_t> QueueNext; // each waiting part's successor
  // Where the rule serves by arrival, each machine's queue: NoPart, empty.
  std::vector<std::int32_t> QueueHead;
  std::vector<std::int32_t> QueueTail;
  std::vector<std::int32_t> Running;  // each machine's part, or NoPart
  std::vector<std::uint32_t> Current; // each part's next operation
  std::vector<Arrival> Arrivals;      // the moment's, not yet queued
  std::vector<std::int32_t> Touched;  // the moment's machines
  FinishHeap Finishes;                // every running operation's
  // Elsewhere, each machine's waiting parts as a heap.
  std::vector<std::vector<Candidate>> Heaps;
};

template <class Listener>
LoadError DispatchWith(const Instance &instance, Timetable &schedule,
                       RuleKind rule, Listener tell) {
  LoadError error = Dispatcher(instance, schedule, rule).Run(tell);
  if (error) {
    schedule = Timetable{};
    schedule.MachineBegin.assign(
        static_cast<std::size_t>(instance.MachineCount) + 1, 0);
    return error;
  }
  ComputeFigures(instance, schedule);
  return std::nullopt;
}

} // namespace

LoadError Dispatch(const Instance &instance, Timetable &schedule,
                   RuleKind rule) {
  return DispatchWith(instance, schedule, rule, NoListener{});
}

LoadError Dispatch(const Instance &instance, Timetable &schedule,
                   DispatchObserver &observer, RuleKind rule) {
  return DispatchWith(instance, schedule, rule, ObserverListener{observer});
}

LoadError Schedule(ShopModel &model, RuleKind rule) {
  return Dispatch(model.Shop, model.Schedule, rule);
}

LoadError Schedule(ShopModel &model, DispatchObserver &observer,
                   RuleKind rule) {
  return Dispatch(model.Shop, model.Schedule, observer, rule);
}

void ComputeFigures(const Instance &instance, Timetable &schedule) {
  schedule.UsedMachines = 0;
  schedule.Makespan = 1;
  for (std::int32_t m = 0; m < schedule.MachineCount(); ++m) {
    const std::span<const std::uint32_t> ops = schedule.OnMachine(m);
    if (ops.empty()) {
      continue;
    }
    ++schedule.UsedMachines;
    // By start, and one at a time: the last finishes last.
    const std::uint32_t last = ops.back();
    schedule.Makespan =
        std::max(schedule.Makespan,
                 schedule.Starts[last] + instance.Operations[last].Duration);
  }
}

} // namespace shop
