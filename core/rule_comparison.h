// Every dispatching rule on one instance, side by side: the makespan each
// gives, beside the lower bound and the optimum.
#pragma once

#include "dispatch.h"
#include "shop_model.h"

#include <string>
#include <vector>

namespace shop {

struct RuleMakespan {
  RuleKind Rule = RuleKind::Program;
  Time Makespan = 0;
};

// Of each rule of AllRules in its order, this program's first; the error
// of a rule that cannot schedule the instance (then none are given).
[[nodiscard]] LoadError MakespansOfRules(const Instance &instance,
                                         std::vector<RuleMakespan> &results);

// The model's instance scheduled by rule, a copy of model.
[[nodiscard]] LoadError ScheduledBy(const ShopModel &model, RuleKind rule,
                                    ShopModel &scheduled);

} // namespace shop
