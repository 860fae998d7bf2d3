/*
 * Runs dispatching rules on an instance without touching the caller's model: one function gathers
 * every rule's makespan, the other schedules a copy by one rule.
 */
#include "rule_comparison.h"

namespace shop {

LoadError MakespansOfRules(const Instance &instance,
                           std::vector<RuleMakespan> &results) {
  results.clear();
  Timetable schedule;
  for (const RuleKind rule : AllRules) {
    if (LoadError error = Dispatch(instance, schedule, rule)) {
      // Makespans of earlier rules go too, so a caller never sees a partial list.
      results.clear();
      return error;
    }
    // The figures' Makespan is at least 1, for the chart's scale.
    results.push_back({rule, schedule.Order.empty() ? 0 : schedule.Makespan});
  }
  return std::nullopt;
}

LoadError ScheduledBy(const ShopModel &model, RuleKind rule,
                      ShopModel &scheduled) {
  scheduled = model;
  return Schedule(scheduled, rule);
}

} // namespace shop
