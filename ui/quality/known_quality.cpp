/*
 * Composes the tooltip's lines on the schedule's quality: the lower bound, the values the data
 * file states and, after a search, the optimum with the gap to it. The bound is computed anew from
 * the model on each call, so after a change of data only the search's result has to be forgotten.
 */
#include "known_quality.h"

#include "lower_bound.h"
#include "messages.h"
#include "quality_report.h"
#include "schedule_table.h"
#include "ui_texts.h"

#include <QStringList>

#include <algorithm>
#include <utility>

QString KnownFromFile(const shop::KnownBounds &known) {
  QStringList said;
  for (const auto &[value, words] :
       {std::pair{known.Optimum, ui::texts::KnownOptimum},
        std::pair{known.LowerBound, ui::texts::KnownLowerBound},
        std::pair{known.UpperBound, ui::texts::KnownUpperBound}}) {
    // Values the file does not give are skipped, and the join leaves no stray comma for them.
    if (value) {
      said << ui::Text(words).arg(*value);
    }
  }
  return said.join(QStringLiteral(", "));
}

KnownQuality::KnownQuality(const shop::ShopModel &model) : ShopModel(model) {}

QStringList KnownQuality::Summary() const {
  const shop::LowerBound bound = shop::ComputeLowerBound(ShopModel.Shop);
  // Nothing to bound, nothing to search.
  if (bound.Witness == shop::LowerBound::Source::None) {
    return {};
  }
  QStringList lines{QString::fromStdString(
      shop::messages::LowerBoundLine(bound, &ShopModel.Shop))};
  if (const QString known = KnownFromFile(ShopModel.Shop.Known);
      !known.isEmpty()) {
    lines << ui::Text(ui::texts::KnownFromFileLine).arg(known);
  }
  if (Found) {
    // The higher of the two floors is the tighter: a bound of 50 and a search floor of 53 give 53.
    lines << QString::fromStdString(shop::messages::OptimumLine(
                 std::max(bound.Value, Found->Floor), Found->Makespan,
                 Found->Proven))
          << ui::Text(ui::texts::GapLine)
                 .arg(GapOf(Measured ? *Measured : ShopModel));
  }
  return lines;
}

// Dereferences Found unchecked, so an optimum must have been learnt before; Summary calls it only
// then.
QString KnownQuality::GapOf(const shop::ShopModel &model) const {
  return ui::Decimal(shop::GapText(
      shop::LatestFinish(shop::ScheduleRows(model)), *Found,
      std::max(shop::ComputeLowerBound(model.Shop).Value, Found->Floor)));
}

QStringList
KnownQuality::Bar(const shop::ScheduledOperation & /*operation*/) const {
  return {};
}
