/*
 * Puts the quality window's numbers into the sentences shown on hover, and makes the table cell
 * for a figure. The functions keep no state: each fills text templates with the values passed in,
 * and the tip for the bound also looks up its operations in the instance.
 */
#include "figure_tips.h"

#include "quality_report.h"
#include "ui_texts.h"

#include <QStringList>
#include <QTableWidgetItem>

namespace {

using ui::Text;

} // namespace

QString BoundTip(const shop::Instance &instance,
                 const shop::LowerBound &bound) {
  QStringList lines{Text(ui::texts::BoundTip)};
  QStringList terms;
  for (const shop::Time term : bound.Terms) {
    terms << QString::number(term);
  }
  // Without a witness there are no operations to name, so the general explanation stands alone.
  // The other cases add how the value arises, then share the list of operations below.
  switch (bound.Witness) {
  case shop::LowerBound::Source::None:
    return lines.front();
  case shop::LowerBound::Source::Part:
    // Terms of 3, 4 and 5 are written as "3 + 4 + 5".
    lines << Text(ui::texts::PartBoundTip)
                 .arg(bound.Index)
                 .arg(terms.join(QStringLiteral(" + ")))
                 .arg(bound.Value);
    break;
  case shop::LowerBound::Source::Machine:
    // Reads exactly three terms: a machine's bound must carry at least that many.
    lines << Text(ui::texts::MachineBoundTip)
                 .arg(bound.Index)
                 .arg(bound.Terms[0])
                 .arg(bound.Terms[1])
                 .arg(bound.Terms[2])
                 .arg(bound.Value);
    break;
  }
  QStringList operations;
  for (const std::uint32_t op : bound.Operations) {
    const shop::Operation &operation = instance.Operations[op];
    // Part and machine count from zero here and are shown from one, while the step is shown as
    // stored: part 0, step 1, machine 2 reads 1, 1, 3.
    operations << Text(ui::texts::BoundOperation)
                      .arg(shop::PartOf(instance, op) + 1)
                      .arg(operation.Step)
                      .arg(operation.Machine + 1)
                      .arg(operation.Duration);
  }
  lines << Text(ui::texts::BoundOperations)
               .arg(operations.join(QStringLiteral(", ")));
  return lines.join(u'\n');
}

QString GapTip(shop::Time makespan, const std::optional<shop::Optimum> &optimum,
               shop::Time lowerBound) {
  if (!optimum) {
    return Text(ui::texts::GapUnknownTip);
  }
  const QString gap =
      ui::Decimal(shop::GapText(makespan, *optimum, lowerBound));
  // A proven optimum is one number; otherwise the tip gives the range it lies in, from lowerBound
  // to the best makespan found.
  if (optimum->Proven) {
    return Text(ui::texts::GapTip)
        .arg(makespan)
        .arg(optimum->Makespan)
        .arg(gap);
  }
  return Text(ui::texts::GapRangeTip)
      .arg(makespan)
      .arg(lowerBound)
      .arg(optimum->Makespan)
      .arg(gap);
}

QString UtilisationTip(const shop::MachineUse &use, shop::Time makespan) {
  return Text(ui::texts::UtilisationTip)
      .arg(use.Machine)
      .arg(use.Busy)
      .arg(makespan)
      .arg(ui::Decimal(shop::Percent(use.Busy, makespan)));
}

// The cell belongs to no table yet: the caller must put it into one, which then owns it, or delete
// it.
QTableWidgetItem *FigureCell(const QString &text) {
  auto *cell = new QTableWidgetItem(text);
  cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return cell;
}
