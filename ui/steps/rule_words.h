// The dispatching rules in the user's words: their titles, what a waiting
// part is ranked by, and why one part went before another.
#pragma once

#include "dispatch.h"
#include "dispatch_trace.h"

#include <QString>

QString RuleTitle(shop::RuleKind rule);
// What rule ranks the part of queued (its queued row) by.
QString RuleFigure(shop::RuleKind rule, const shop::TraceRow &queued);
// Why rule took the part of winner (its queued row) before another.
QString ReasonWords(shop::RuleKind rule, shop::ChoiceReason why,
                    const shop::TraceRow &winner);
