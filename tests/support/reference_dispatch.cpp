/*
 * Runs the rule over fixed arrays of parts and machines and logs each event as it happens. Every
 * part's operations and key are set first. Each pass then queues idle parts, starts free machines,
 * moves the clock to the next finish and ends what finishes at that moment, so a part that
 * finishes is queued again only in the next pass, at the same time. The loop ends after a pass
 * that queued nothing, started nothing and found no machine running.
 */
#include "reference_dispatch.h"

#include "route.h"
#include "source_loader.h"

#include <array>
#include <cstdint>

namespace support {

namespace {

using shop::DispatchEventKind;
using shop::SlotCount;

struct Op {
  std::int32_t Machine;
  std::int64_t Time;
};

struct Part {
  std::vector<Op> Ops;
  std::size_t Current = 0; // Ops.size(): done
  std::int32_t Key = 0;
  int State = 0; // 0 idle, 1 queued, 2 processing
};

struct Machine {
  // A ring: Head equal to Tail means empty, so at most SlotCount - 1 parts may wait here at once.
  std::array<std::int32_t, SlotCount> Queue = {};
  int Head = 0;
  int Tail = 0;
  bool Free = true;
  bool Scheduled = false;
  std::int32_t Part = 0;
  std::int64_t Finish = 0;
};

struct Passes {
  std::array<Part, SlotCount> Parts;
  std::array<Machine, SlotCount> Machines;
  std::vector<ReferenceEvent> Events;

  // Picks, among idle parts whose current operation is on machine k, the highest key, then the
  // shorter time, then the lower number, since an equal time does not replace the choice. Keys 2,
  // 3, 3 with times 1, 4, 2 give the third part. SlotCount means no part.
  std::int32_t Select(std::int32_t k) const {
    std::int32_t bestKey = 0;
    std::int64_t bestTime = shop::FarFuture;
    std::int32_t result = SlotCount;
    for (std::int32_t p = 0; p < SlotCount; ++p) {
      const Part &part = Parts[static_cast<std::size_t>(p)];
      if (part.State != 0 || part.Current == part.Ops.size() ||
          part.Ops[part.Current].Machine != k) {
        continue;
      }
      const std::int64_t time = part.Ops[part.Current].Time;
      if (part.Key > bestKey) {
        bestKey = part.Key;
        bestTime = time;
        result = p;
      } else if (part.Key == bestKey && time < bestTime) {
        bestTime = time;
        result = p;
      }
    }
    return result;
  }
};

} // namespace

std::vector<ReferenceEvent> ReferenceDispatch(const shop::TSourceTables &tables,
                                              bool &tooLate) {
  Passes s;
  for (int p = 0; p < SlotCount; ++p) {
    Part &part = s.Parts[static_cast<std::size_t>(p)];
    for (int step = 0; step < SlotCount; ++step) {
      if (shop::KindOfStep(tables, p, step) == shop::StepKind::Operation) {
        const std::int32_t m = tables[shop::RouteBlock][p][step];
        part.Ops.push_back({m - 1, tables[shop::TimeBlock][p][m - 1]});
      }
    }
    std::int64_t longest = 0;
    // The key is the 1-based place of the longest operation, the first of equals: times 3, 5, 5
    // give 2. It stays 0 when no time is above 0.
    for (std::size_t i = 0; i < part.Ops.size(); ++i) {
      if (part.Ops[i].Time > longest) {
        longest = part.Ops[i].Time;
        part.Key = static_cast<std::int32_t>(i) + 1;
      }
    }
  }
  tooLate = false;
  std::int64_t now = 0;
  for (bool active = true; active;) {
    active = false;
    for (std::int32_t k = 0; k < SlotCount; ++k) {
      for (std::int32_t p = s.Select(k); p != SlotCount;) {
        // Must precede the next Select, which would otherwise return the same part again. That
        // second answer serves twice: as this event's rival and as the next part to queue.
        s.Parts[static_cast<std::size_t>(p)].State = 1;
        Machine &machine = s.Machines[static_cast<std::size_t>(k)];
        machine.Queue[static_cast<std::size_t>(machine.Tail)] = p;
        machine.Tail = (machine.Tail + 1) % SlotCount;
        active = true;
        const std::int32_t next = s.Select(k);
        s.Events.push_back({DispatchEventKind::Queued, now, k, p,
                            next == SlotCount ? shop::NoPart : next});
        p = next;
      }
    }
    for (std::int32_t k = 0; k < SlotCount; ++k) {
      Machine &machine = s.Machines[static_cast<std::size_t>(k)];
      if (!machine.Free) {
        // Keeps the loop alive for a finish still to come, even if this pass queues and starts
        // nothing.
        active = true;
        continue;
      }
      if (machine.Head == machine.Tail) {
        continue;
      }
      const std::int32_t p =
          machine.Queue[static_cast<std::size_t>(machine.Head)];
      machine.Head = (machine.Head + 1) % SlotCount;
      Part &part = s.Parts[static_cast<std::size_t>(p)];
      const std::int64_t finish = now + part.Ops[part.Current].Time;
      // FarFuture also stands for "nothing running" when the clock is moved, so no real finish may
      // reach it. The refused start is not logged.
      if (finish >= shop::FarFuture) {
        tooLate = true;
        return s.Events;
      }
      machine.Free = false;
      machine.Scheduled = true;
      machine.Part = p;
      machine.Finish = finish;
      part.State = 2;
      active = true;
      // The rival of a start is the part served after it: the new head.
      s.Events.push_back(
          {DispatchEventKind::Started, now, k, p,
           machine.Head == machine.Tail
               ? shop::NoPart
               : machine.Queue[static_cast<std::size_t>(machine.Head)]});
    }
    std::int64_t next = shop::FarFuture;
    for (const Machine &machine : s.Machines) {
      if (!machine.Free) {
        next = std::min(next, machine.Finish);
      }
    }
    // With no machine running, the clock stays where it is.
    now = next < shop::FarFuture && next > now ? next : now;
    for (std::int32_t k = 0; k < SlotCount; ++k) {
      Machine &machine = s.Machines[static_cast<std::size_t>(k)];
      if (machine.Scheduled && machine.Finish == now) {
        // Finish keeps its old value after the machine is freed, so it can equal now again, as in
        // the pass after the last finish; busy makes each operation advance its part and be logged
        // once.
        const bool busy = !machine.Free;
        Part &part = s.Parts[static_cast<std::size_t>(machine.Part)];
        part.State = 0;
        machine.Free = true;
        if (busy) {
          ++part.Current;
          s.Events.push_back(
              {DispatchEventKind::Finished, now, k, machine.Part});
        }
      }
    }
  }
  return s.Events;
}

} // namespace support
