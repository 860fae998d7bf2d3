// The quality window's figures: what each means, in the words shown on
// hover (the bound with its terms and the operations that give them, the
// gap, a machine's utilisation), and the cell a table shows one in.
#pragma once

#include "instance.h"
#include "lower_bound.h"
#include "optimum.h"
#include "schedule_table.h"

#include <QString>

class QTableWidgetItem;

#include <optional>

QString BoundTip(const shop::Instance &instance, const shop::LowerBound &bound);
// The rule's makespan over the optimum, while it is unknown too.
QString GapTip(shop::Time makespan, const std::optional<shop::Optimum> &optimum,
               shop::Time lowerBound);
QString UtilisationTip(const shop::MachineUse &use, shop::Time makespan);
// A figure's cell: right-aligned, to be read and selected, not edited.
QTableWidgetItem *FigureCell(const QString &text);
