// What is known of the shown schedule's quality, for the main chart's
// tooltip: the lower bound always, and the optimum once a search found it.
#pragma once

#include "chart/chart_remarks.h"
#include "optimum.h"
#include "shop_model.h"

#include <optional>

// What the data file says it knows (the values it carries, in words),
// empty when it says nothing.
QString KnownFromFile(const shop::KnownBounds &known);

class KnownQuality : public ChartRemarks {
public:
  // Of model, which must outlive it.
  explicit KnownQuality(const shop::ShopModel &model);

  // What a search found for the model as it is now.
  void Learn(const shop::Optimum &optimum) { Found = optimum; }
  // The model changed: what was found is of other data.
  void Forget() { Found.reset(); }
  [[nodiscard]] const std::optional<shop::Optimum> &Optimum() const {
    return Found;
  }
  // The rule's makespan beyond the optimum found, in percent with the
  // decimal comma ("21,8", a range "0,0–5,8" when not proven); only once
  // an optimum is known.
  [[nodiscard]] QString Gap() const { return GapOf(ShopModel); }
  // From now on the tooltip's gap is of plan, a schedule changed by hand
  // of the same data (which must outlive it or be measured no more), and
  // no longer of the rule's; null: of the rule's again.
  void Measure(const shop::ShopModel *plan) { Measured = plan; }

  // The bound, and once known the optimum and the rule's gap to it.
  [[nodiscard]] bool OfTheRule() const override { return true; }
  [[nodiscard]] QStringList Summary() const override;
  [[nodiscard]] QStringList
  Bar(const shop::ScheduledOperation &operation) const override;

private:
  [[nodiscard]] QString GapOf(const shop::ShopModel &model) const;

  const shop::ShopModel &ShopModel;
  const shop::ShopModel *Measured = nullptr;
  std::optional<shop::Optimum> Found;
};
