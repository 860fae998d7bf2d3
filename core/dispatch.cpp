#include "dispatch.h"

#include "messages.h"

#include <algorithm>

namespace shop {

PriorityRule::PriorityRule(const Instance &instance)
    : Shop(instance), Keys(static_cast<std::size_t>(instance.PartCount())) {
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
}

bool PriorityRule::Before(std::int32_t a, std::uint32_t opA, std::int32_t b,
                          std::uint32_t opB) const {
  if (Key(a) != Key(b)) {
    return Key(a) > Key(b);
  }
  const Time timeA = Shop.Operations[opA].Duration;
  const Time timeB = Shop.Operations[opB].Duration;
  return timeA != timeB ? timeA < timeB : a < b;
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
  std::int32_t Part;
  std::uint32_t Operation;
};

// Event by event: only the machines something happens to at a moment are
// looked at, and the next moment is the earliest running finish.
class Dispatcher {
public:
  Dispatcher(const Instance &instance, Timetable &schedule)
      : Shop(instance), Rule(instance), Out(schedule) {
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
  }

  template <class Listener> LoadError Run(Listener tell) {
    for (std::int32_t p = 0; p < Shop.PartCount(); ++p) {
      Arrive(p);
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
  void Arrive(std::int32_t part) {
    const std::uint32_t op = Current[static_cast<std::size_t>(part)];
    if (op != End(part)) {
      Arrivals.push_back({Shop.Operations[op].Machine, part, op});
    }
  }

  // By machine, and at each in the rule's order.
  void SortArrivals() {
    std::sort(Arrivals.begin(), Arrivals.end(),
              [this](const Arrival &a, const Arrival &b) {
                return a.Machine != b.Machine
                           ? a.Machine < b.Machine
                           : Rule.Before(a.Part, a.Operation, b.Part,
                                         b.Operation);
              });
  }

  // The moment's arrivals join their queues, machine by machine in the
  // rule's order, behind the parts already waiting there.
  template <class Listener> void Enqueue(Time now, Listener tell) {
    if (Arrivals.size() > 1) {
      SortArrivals();
    }
    for (std::size_t i = 0; i < Arrivals.size(); ++i) {
      const Arrival &a = Arrivals[i];
      const auto m = static_cast<std::size_t>(a.Machine);
      if (QueueHead[m] == NoPart) {
        QueueHead[m] = a.Part;
        Touched.push_back(a.Machine);
      } else {
        QueueNext[static_cast<std::size_t>(QueueTail[m])] = a.Part;
      }
      QueueTail[m] = a.Part;
      const bool rival =
          i + 1 < Arrivals.size() && Arrivals[i + 1].Machine == a.Machine;
      tell(DispatchEvent{DispatchEventKind::Queued, now, a.Machine, a.Part,
                         a.Operation, rival ? Arrivals[i + 1].Part : NoPart,
                         rival ? Arrivals[i + 1].Operation : 0});
    }
    Arrivals.clear();
  }

  // Every machine touched now that is free and has a part waiting starts
  // its head, by machine; false, and nothing more started, where that would
  // finish at the horizon or later.
  template <class Listener> bool StartFree(Time now, Listener tell) {
    std::sort(Touched.begin(), Touched.end());
    Touched.erase(std::unique(Touched.begin(), Touched.end()), Touched.end());
    for (const std::int32_t machine : Touched) {
      const auto m = static_cast<std::size_t>(machine);
      const std::int32_t part = QueueHead[m];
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
      QueueHead[m] = QueueNext[static_cast<std::size_t>(part)];
      QueueNext[static_cast<std::size_t>(part)] = NoPart;
      Running[m] = part;
      Out.Starts[op] = now;
      Out.Order[Filled[m]++] = op;
      Finishes.push({now + duration, machine});
      tell(DispatchEvent{DispatchEventKind::Started, now, machine, part, op});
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
      Arrive(part);
    }
  }

  const Instance &Shop;
  const PriorityRule Rule;
  Timetable &Out;
  std::vector<std::uint32_t> Filled;   // each machine's next place in Order
  std::vector<std::int32_t> QueueNext; // each waiting part's successor
  std::vector<std::int32_t> QueueHead; // each machine's queue, NoPart: empty
  std::vector<std::int32_t> QueueTail;
  std::vector<std::int32_t> Running;  // each machine's part, or NoPart
  std::vector<std::uint32_t> Current; // each part's next operation
  std::vector<Arrival> Arrivals;      // the moment's, not yet queued
  std::vector<std::int32_t> Touched;  // the moment's machines
  FinishHeap Finishes;                // every running operation's
};

template <class Listener>
LoadError DispatchWith(const Instance &instance, Timetable &schedule,
                       Listener tell) {
  LoadError error = Dispatcher(instance, schedule).Run(tell);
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

LoadError Dispatch(const Instance &instance, Timetable &schedule) {
  return DispatchWith(instance, schedule, NoListener{});
}

LoadError Dispatch(const Instance &instance, Timetable &schedule,
                   DispatchObserver &observer) {
  return DispatchWith(instance, schedule, ObserverListener{observer});
}

LoadError Schedule(ShopModel &model) {
  return Dispatch(model.Shop, model.Schedule);
}

LoadError Schedule(ShopModel &model, DispatchObserver &observer) {
  return Dispatch(model.Shop, model.Schedule, observer);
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
