// What each figure of the quality window means, in the words shown on
// hover: the bound with its terms and the operations that give them, the
// optimum, the gap, a machine's utilisation.
#pragma once

#include "instance.h"
#include "lower_bound.h"
#include "optimum.h"
#include "schedule_table.h"

#include <QString>

#include <optional>

QString BoundTip(const shop::Instance &instance, const shop::LowerBound &bound);
// The rule's makespan over the optimum, while it is unknown too.
QString GapTip(shop::Time makespan, const std::optional<shop::Optimum> &optimum,
               shop::Time lowerBound);
QString UtilisationTip(const shop::MachineUse &use, shop::Time makespan);
