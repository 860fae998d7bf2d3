// Guessing the dispatch's next choice: every start of an operation while
// more than one part waited at its machine, asked one after another, each
// guess told right or wrong with the rule's reason, and the score kept.
#pragma once

#include "dispatch.h"
#include "dispatch_trace.h"
#include "instance.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace shop {

struct Decision {
  const TraceRow *Started = nullptr; // the start the rule chose
  // The queued rows of the parts waiting just before, in order of arrival.
  std::vector<const TraceRow *> Waiting;
};

// Of trace, in its order; the rows point into trace.
std::vector<Decision> Decisions(const DispatchTrace &trace);

struct GuessVerdict {
  bool Right = false;
  const TraceRow *Chosen = nullptr;  // the queued row of the part taken
  const TraceRow *Guessed = nullptr; // of the part guessed
  // What put Chosen before Guessed; Alone when they are the same.
  ChoiceReason Why = ChoiceReason::Alone;
};

// The decisions of trace, a dispatch of instance by rule; both must
// outlive it.
class ChoiceQuiz {
public:
  ChoiceQuiz(const Instance &instance, const DispatchTrace &trace,
             RuleKind rule);

  [[nodiscard]] bool Done() const { return Next == All.size(); }
  // The decision to guess; only while not Done.
  [[nodiscard]] const Decision &Current() const { return All[Next]; }
  // A guess of the current decision: part (1-based) is one of those
  // waiting. Moves on to the next decision.
  GuessVerdict Guess(std::int32_t part);

  // What put the part of first (its queued row) before that of second.
  [[nodiscard]] ChoiceReason Why(const TraceRow &first,
                                 const TraceRow &second) const;
  // The last decision by time, null before the first.
  [[nodiscard]] const Decision *LastBy(Time time) const;

  [[nodiscard]] std::size_t RightGuesses() const { return Right; }
  [[nodiscard]] std::size_t Guessed() const { return Next; }
  [[nodiscard]] std::size_t Count() const { return All.size(); }

private:
  [[nodiscard]] Candidate Waiting(const TraceRow &queued) const;

  const Instance &Shop;
  PriorityRule Rule;
  std::vector<Decision> All;
  std::size_t Next = 0;
  std::size_t Right = 0;
};

} // namespace shop
