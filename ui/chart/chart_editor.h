// The plan changed by hand on the rule's chart: an operation chosen by a
// click, moved among its machine's operations by a drag (where it would go
// and what that gives shown on the way) or by the menu's keys, pinned at a
// start; undo and redo, the rule's schedule again, the plan saved and
// opened. The plan lives here, apart from the document's model, whose
// result file stays the rule's; the chart shows it while it differs from
// the rule's, and a line under the chart says by how much.
#pragma once

#include "chart.h"
#include "chart_remarks.h"
#include "edited_plan.h"
#include "shop_model.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class ChartCommands;
class ChartMenu;
class ChartView;
class PlanImprovement;
class QLabel;

// As the chart's remarks, those of inner, and on a bar the start it is
// pinned at; the rule's reasons only while the chart shows the rule's.
class ChartEditor : public QObject, public ChartRemarks {
  Q_OBJECT

public:
  // Changes on chart, which shows rule (the document's model, which must
  // outlive it) until there are some; saved and opened through commands;
  // the line goes into window. Owned by chart.
  ChartEditor(ChartView *chart, const shop::ShopModel &rule,
              ChartCommands *commands, QWidget *window,
              const ChartRemarks &inner);

  [[nodiscard]] bool OfTheRule() const override;
  [[nodiscard]] QStringList Summary() const override;
  [[nodiscard]] QStringList
  Bar(const shop::ScheduledOperation &operation) const override;

  // Does what menu asks of the plan, and keeps its commands enabled as the
  // plan allows.
  void Serve(ChartMenu &menu);

  // The plan shown: null while it is the rule's own.
  [[nodiscard]] const shop::ShopModel *Plan() const;
  // Changed since it was last saved or opened.
  [[nodiscard]] bool Unsaved() const { return IsUnsaved && Plan(); }
  [[nodiscard]] std::optional<std::uint32_t> Chosen() const { return Choice; }
  // Why the last change was refused; empty after one taken.
  [[nodiscard]] const QString &Refusal() const { return LastRefusal; }
  // The line under the chart; empty while none is shown.
  [[nodiscard]] QString Line() const;

  // What the chart draws of the plan: the chosen operation, those the last
  // change moved, where a dragged one would go.
  void Decorate(ChartOptions &options) const;
  // The chart and, while a plan is shown, its line under it, in area.
  void Lay(QRect area);

  void Choose(std::optional<std::uint32_t> op);
  // The chosen operation step places later on its machine (earlier when
  // negative); false when refused, the reason in a tooltip.
  bool MoveChosen(int step);
  // Op at position among its machine's operations; the same.
  bool Move(std::uint32_t op, std::size_t position);
  void Undo();
  void Redo();
  // The rule's schedule again, the changes dropped.
  void BackToRule();
  // The chosen operation pinned at start, or free again; false when
  // refused, with a box that says why.
  bool PinChosen(std::optional<shop::Time> start);
  void AskPin();
  // The local search from the plan shown, its pins kept, in the background;
  // a shorter plan it finds is offered, and taken as one change.
  void Improve();
  [[nodiscard]] bool Improving() const;
  // Asks for a file and saves the plan shown there; true when saved.
  bool SavePlan();
  bool SavePlanAs(const QString &name);
  // Asks for a plan's file and opens it.
  void AskOpenPlan();
  // The plan in the file name onto the data shown, when the one checker passes
  // it; else a box names the faulty lines. True when it is shown.
  bool OpenPlan(const QString &name);
  // The data changed: a plan of the old ones is dropped.
  void Forget();
  // Whether the window may close, or the data the user asks for replace
  // those shown: with unsaved changes, after the user's
  // answer (save, discard, or cancel).
  bool MayClose();

signals:
  // Draw again: the plan, the choice or the preview changed.
  void Changed();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  struct Edit {
    explicit Edit(const shop::ShopModel &model)
        : Model(model), Editing(Model.Shop, Model.Schedule) {}
    shop::ShopModel Model; // the rule's data with the plan's schedule
    shop::EditedPlan Editing;
  };
  struct Drag {
    std::uint32_t Op = 0;
    QPoint From;
    bool Moving = false;
    std::size_t Position = 0;
    shop::EditedPlan::Outcome Outcome;
  };
  // The plan, made of the rule's schedule on the first change.
  Edit &Editing();
  // The outcome of a change: taken, or refused with its reason by the
  // pointer.
  bool Took(const shop::EditedPlan::Outcome &outcome);
  // Where the dragged operation would go for the pointer at x.
  void Preview(int x);
  // Everything that shows the plan, after a change.
  void Update();
  // A search from the plan as it was, no longer wanted: the plan changed.
  void StopImproving();
  // What the search answered.
  void Offer(const std::vector<shop::Time> &starts, shop::Time makespan);
  void NothingShorter();

  ChartView *Chart;
  const ChartRemarks &Inner;
  const shop::ShopModel &Rule;
  ChartCommands *Commands;
  QWidget *Window;
  QLabel *Banner = nullptr; // the window's, made with the first plan
  ChartMenu *Menu = nullptr;
  PlanImprovement *Improvement = nullptr; // made when first asked for
  std::uint64_t Changes = 0; // the plan's changes, to know one came
  std::unique_ptr<Edit> Current;
  bool FromFile = false; // an opened plan is shown even as it was opened
  bool IsUnsaved = false;
  std::optional<std::uint32_t> Choice;
  std::optional<Drag> Dragged;
  QPoint Pointer; // where the last click was, for a refusal's tooltip
  QString LastRefusal;
};
