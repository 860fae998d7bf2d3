// The dispatch step by step: the chart as it stood after each time at which
// anything happened, drawn by the chart's own painter with the main chart's
// tooltips, with what each machine runs and until when, every queue then
// with when each part joined it, and the rule's last decision between two
// parts; by this program's rule or any other. A guess mode asks for each
// choice of a machine between waiting parts before showing it. It only
// reads the model: the main chart and the result file stay as they are.
#pragma once

#include "chart/chart_remarks.h"
#include "chart/chart_view.h"
#include "choice_quiz.h"
#include "dispatch_trace.h"
#include "shop_model.h"

#include <QString>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;

class StepsWindow : public QWidget, public ChartRemarks {
  Q_OBJECT

public:
  // The steps of model's schedule, in a window of parent's; model must
  // outlive it. Opens at the first step, by this program's rule.
  StepsWindow(const shop::ShopModel &model, QWidget *parent);

  // The model was scheduled anew: its steps from the start.
  void Retrace();
  // The step shown, from 0, and how many there are.
  [[nodiscard]] std::size_t Step() const { return Current; }
  [[nodiscard]] std::size_t Steps() const { return Times.size(); }
  // What the window says beside the chart.
  [[nodiscard]] QString Description() const;
  [[nodiscard]] const ChartView *Chart() const { return View; }

  // The chart in the readable view, or the classic picture.
  void SetReadable(bool readable) { View->SetReadable(readable); }
  // Shows step (clamped to the last); the buttons and keys go through here.
  void ShowStep(std::size_t step);
  // The rule shown from now on, from its first step.
  void ShowRule(shop::RuleKind rule);
  [[nodiscard]] shop::RuleKind Rule() const { return Shown; }

  // The guess mode, on or off (G); while on, the question, the verdict of
  // the last guess and the score (in the caption too), and a button per
  // part waiting (the digit keys answer by part number).
  void Guess(bool on);
  [[nodiscard]] QString Question() const;
  [[nodiscard]] QString Verdict() const;
  [[nodiscard]] QString Score() const;
  [[nodiscard]] std::vector<QPushButton *> GuessButtons() const;

  [[nodiscard]] bool OfTheRule() const override {
    return Shown == shop::RuleKind::Program;
  }
  [[nodiscard]] QStringList Summary() const override;
  [[nodiscard]] QStringList
  Bar(const shop::ScheduledOperation &operation) const override;

private:
  QAction *AddStepAction(const char *text, Qt::Key key);
  void EnableSteps();
  void Tell();
  [[nodiscard]] QStringList LastChoiceLines(shop::Time now) const;
  void Ask();
  void Answer(std::int32_t part);

  // A part or machine as the window names it, with its file's label.
  [[nodiscard]] QString PartName(std::int64_t part) const;
  [[nodiscard]] QString MachineName(std::int64_t machine) const;

  const shop::ShopModel &Model;
  shop::RuleKind Shown = shop::RuleKind::Program;
  shop::ShopModel Ruled; // Model scheduled by Shown
  shop::DispatchTrace Trace;
  std::vector<shop::Time> Times;
  std::size_t Current = 0;
  std::optional<shop::ChoiceQuiz> Quiz; // of Trace
  bool Guessing = false;
  ChartView *View;
  QLabel *Words;
  QComboBox *Rules;
  QAction *First;
  QAction *Previous;
  QAction *Next;
  QAction *Last;
  QAction *GuessAction;           // G
  std::vector<QAction *> Answers; // the digits 1 to 9, parts by number
  QWidget *GuessPanel;
  QLabel *Asked;
  QHBoxLayout *Parts;
  QLabel *Told;
  QLabel *Tally;
};
