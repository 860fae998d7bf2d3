/*
 * Replays a dispatch trace into the starts where a machine had a real choice, and scores guesses
 * at them. Decisions gathers these once, at construction; Guess steps through them in order, while
 * LastBy looks one up by time without moving on. Reasons come from ranking two queued rows again
 * under the same rule.
 */
#include "choice_quiz.h"

#include "schedule_table.h"

#include <algorithm>

namespace shop {

std::vector<Decision> Decisions(const DispatchTrace &trace) {
  std::vector<Decision> decisions;
  QueueReplay queues(trace);
  // Each part's latest joining, the one it waits by.
  std::vector<const TraceRow *> joined;
  for (const TraceRow &row : trace) {
    if (row.Event == DispatchEventKind::Queued) {
      const auto part = static_cast<std::size_t>(row.Part);
      // Parts count from 1 here, so slot 0 stays null.
      joined.resize(std::max(joined.size(), part + 1));
      joined[part] = &row;
    } else if (row.Event == DispatchEventKind::Started) {
      Decision decision{&row, {}};
      queues.ForEachWaiting(row.Machine, [&](std::int32_t part) {
        decision.Waiting.push_back(joined[static_cast<std::size_t>(part)]);
      });
      if (decision.Waiting.size() > 1) {
        decisions.push_back(std::move(decision));
      }
    }
    // Taken only after the look above, so the part being started still counts among those waiting.
    queues.Take(row);
  }
  return decisions;
}

ChoiceQuiz::ChoiceQuiz(const Instance &instance, const DispatchTrace &trace,
                       RuleKind rule)
    : Shop(instance), Rule(instance, rule), All(Decisions(trace)) {}

Candidate ChoiceQuiz::Waiting(const TraceRow &queued) const {
  // Rows number parts from 1, a Candidate from 0: part 3 becomes 2.
  return {queued.Part - 1, *OperationAt(Shop, queued.Part, queued.Step),
          queued.Time};
}

GuessVerdict ChoiceQuiz::Guess(std::int32_t part) {
  const Decision &decision = All[Next++];
  GuessVerdict verdict;
  for (const TraceRow *waiting : decision.Waiting) {
    if (waiting->Part == decision.Started->Part) {
      verdict.Chosen = waiting;
    }
    if (waiting->Part == part) {
      verdict.Guessed = waiting;
    }
  }
  verdict.Right = part == decision.Started->Part;
  if (verdict.Right) {
    ++Right;
  } else if (verdict.Guessed) {
    // A part that was not waiting leaves Why at Alone.
    verdict.Why = Why(*verdict.Chosen, *verdict.Guessed);
  }
  return verdict;
}

ChoiceReason ChoiceQuiz::Why(const TraceRow &first,
                             const TraceRow &second) const {
  return Rule.Decides(Waiting(first), Waiting(second));
}

const Decision *ChoiceQuiz::LastBy(Time time) const {
  // Relies on time order: with starts at 0, 4, 4 and 9, time 4 stops at 9 and gives the second 4.
  const auto after =
      std::find_if(All.begin(), All.end(), [time](const Decision &decision) {
        return decision.Started->Time > time;
      });
  return after == All.begin() ? nullptr : &*(after - 1);
}

} // namespace shop
