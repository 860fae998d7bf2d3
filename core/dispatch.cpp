#include "dispatch.h"

#include "messages.h"

#include <algorithm>

namespace shop {

void ComputeKeys(ShopModel &model) {
  for (TPart &part : model.Parts) {
    std::int32_t position = 1;
    std::int32_t longest = 0;
    for (const TOperation *op = part.FirstOp.get(); op; op = op->Next.get()) {
      if (op->Time > longest) {
        longest = op->Time;
        part.Key = position;
      }
      ++position;
    }
  }
}

std::int32_t SelectPart(const ShopModel &model, std::int32_t machine) {
  std::int32_t bestKey = 0;
  std::int32_t bestTime = FarFuture;
  std::int32_t result = SlotCount;
  for (std::int32_t p = 0; p < SlotCount; ++p) {
    const TPart &part = model.Parts[p];
    if (part.State != psIdle || !part.CurrentOp ||
        part.CurrentOp->Machine != machine) {
      continue;
    }
    if (part.Key > bestKey) {
      bestKey = part.Key;
      bestTime = part.CurrentOp->Time;
      result = p;
    } else if (part.Key == bestKey && part.CurrentOp->Time < bestTime) {
      bestTime = part.CurrentOp->Time;
      result = p;
    }
  }
  return result;
}

namespace {

// The passes are made for each kind of listener, so that a run nobody
// listens to builds no events at all.
struct NoListener {
  void operator()(const ShopModel & /*model*/,
                  const DispatchEvent & /*event*/) const {}
};

struct ObserverListener {
  DispatchObserver &Observer;
  void operator()(const ShopModel &model, const DispatchEvent &event) const {
    Observer.Notice(model, event);
  }
};

// Queue phase: every idle part joins the queue of the machine it waits for,
// in priority order, behind the parts already waiting there.
template <class Listener>
bool EnqueueIdleParts(ShopModel &model, std::int32_t now, Listener tell) {
  // SelectPart finds no one at a machine that no idle part waits for;
  // asking only the others saves most of the run's time.
  bool awaited[SlotCount] = {};
  for (const TPart &part : model.Parts) {
    if (part.State == psIdle && part.CurrentOp) {
      awaited[part.CurrentOp->Machine] = true;
    }
  }
  bool active = false;
  for (std::int32_t k = 0; k < SlotCount; ++k) {
    if (!awaited[k]) {
      continue;
    }
    for (std::int32_t p = SelectPart(model, k); p != SlotCount;) {
      TPart &part = model.Parts[p];
      part.State = psQueued;
      model.Machines[k].Push(static_cast<std::uint8_t>(p));
      active = true;
      const std::int32_t next = SelectPart(model, k);
      tell(model, {DispatchEventKind::Queued, now, k, p, part.CurrentOp, next});
      p = next;
    }
  }
  return active;
}

enum class Started : std::uint8_t { Nothing, Something, TooLate };

// Start phase: every free machine with a waiting part starts it now. A busy
// machine also keeps the run going. TooLate, and nothing more started, where
// an operation would finish at FarFuture or later.
template <class Listener>
Started StartFreeMachines(ShopModel &model, std::int32_t now, Listener tell) {
  bool active = false;
  for (TMachine &machine : model.Machines) {
    if (!machine.Free) {
      active = true;
      continue;
    }
    if (machine.QueueEmpty()) {
      continue;
    }
    const std::int32_t p = machine.Pop();
    TPart &part = model.Parts[p];
    // In 64 bits: a time may be up to INT32_MAX.
    const std::int64_t finish = std::int64_t{now} + part.CurrentOp->Time;
    if (finish >= FarFuture) {
      return Started::TooLate;
    }
    machine.Append(std::make_unique<TScheduleItem>(
        TScheduleItem{p, now, static_cast<std::int32_t>(finish), nullptr}));
    machine.Free = 0;
    part.State = psProcessing;
    active = true;
    // The machine's number only for a listener: counting it costs the
    // run without one.
    tell(model, {DispatchEventKind::Started, now,
                 static_cast<std::int32_t>(&machine - model.Machines), p,
                 part.CurrentOp});
  }
  return active ? Started::Something : Started::Nothing;
}

// Time advance: to the earliest finish of a busy machine, never backwards.
std::int32_t AdvanceClock(const ShopModel &model, std::int32_t now) {
  std::int32_t next = FarFuture;
  for (const TMachine &machine : model.Machines) {
    if (!machine.Free) {
      next = std::min(next, machine.LastItem->Finish);
    }
  }
  return next < FarFuture && next > now ? next : now;
}

// Completion phase: what finishes now frees its machine, and its part moves
// on to its next operation. A machine freed before, whose last item ended
// at a time the clock has stayed at, is taken again and changes nothing;
// only the first time is an event.
template <class Listener>
void FinishOperations(ShopModel &model, std::int32_t now, Listener tell) {
  for (std::int32_t k = 0; k < SlotCount; ++k) {
    TMachine &machine = model.Machines[k];
    if (machine.LastItem && machine.LastItem->Finish == now) {
      const bool busy = !machine.Free;
      const std::int32_t p = machine.LastItem->Part;
      TPart &part = model.Parts[p];
      const TOperation *done = part.CurrentOp;
      part.State = psIdle;
      machine.Free = 1;
      if (part.CurrentOp) {
        part.CurrentOp = part.CurrentOp->Next.get();
      }
      if (busy) {
        tell(model, {DispatchEventKind::Finished, now, k, p, done});
      }
    }
  }
}

template <class Listener> LoadError Dispatch(ShopModel &model, Listener tell) {
  std::int32_t now = 0;
  for (bool active = true; active;) {
    active = EnqueueIdleParts(model, now, tell);
    const Started started = StartFreeMachines(model, now, tell);
    if (started == Started::TooLate) {
      return DataError{messages::TimeTooLarge, 0, {}};
    }
    active = started == Started::Something || active;
    now = AdvanceClock(model, now);
    FinishOperations(model, now, tell);
  }
  return std::nullopt;
}

} // namespace

LoadError RunDispatch(ShopModel &model) {
  return Dispatch(model, NoListener{});
}

LoadError RunDispatch(ShopModel &model, DispatchObserver &observer) {
  return Dispatch(model, ObserverListener{observer});
}

void ComputeFigures(ShopModel &model) {
  model.UsedMachines = 0;
  model.Makespan = 1;
  for (const TMachine &machine : model.Machines) {
    if (machine.FirstItem) {
      ++model.UsedMachines;
    }
    for (const TScheduleItem *item = machine.FirstItem.get(); item;
         item = item->Next.get()) {
      model.Makespan = std::max(model.Makespan, item->Finish);
    }
  }
}

namespace {

// With an observer or without one.
template <class... Observer>
LoadError ScheduleWith(ShopModel &model, Observer &...observer) {
  ComputeKeys(model);
  if (LoadError error = RunDispatch(model, observer...)) {
    return error;
  }
  ComputeFigures(model);
  return std::nullopt;
}

} // namespace

LoadError Schedule(ShopModel &model) { return ScheduleWith(model); }

LoadError Schedule(ShopModel &model, DispatchObserver &observer) {
  return ScheduleWith(model, observer);
}

} // namespace shop
