// The dispatch step by step, in its own window over the main one: what it
// says at each step, how its commands move it, and that it changes nothing
// of the main window.
#include "chart/chart_image.h"
#include "chart/chart_layout.h"
#include "chart_colors.h"
#include "example_data.h"
#include "files.h"
#include "main_window.h"
#include "param_name.h"
#include "steps/steps_window.h"
#include "temp_dir.h"
#include "ui_texts.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QColor>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QImage>
#include <QKeySequence>
#include <QPushButton>
#include <QToolTip>

#include <memory>
#include <string>

namespace {

using support::Blue;
using support::Purple;
const QColor White(255, 255, 255);

// All three parts wait for machine 1 at 0 (see the trace's tests): times
// 0, 4, 5, 9, 10, 11, 12 and 18.
constexpr const char *TieBreakData =
    "2 5 4\n1 1 1\n0 6 7\n>\n1 1 1\n2 2 2\n0 3 3\n";

// Part 3 holds machine 1 from 0 to 6; part 2 reaches it at 1, part 1,
// of the higher key, at 2, and waits behind part 2.
constexpr const char *ArrivalData = "3 2 6\n1 0 0\n1 1 0\n>\n"
                                    "2 3 1\n3 1 0\n1 0 0\n";

// The main window over data, with its step-by-step window open.
class Steps {
public:
  explicit Steps(const char *data, shop::Format format = shop::Format::Native) {
    WriteFile(Data(), data);
    Form = std::make_unique<MainWindow>(
        shop::ProgramSource{Data().string(), std::nullopt}, format,
        shop::ReadOptions{});
    Form->show();
    Action(QKeySequence(Qt::CTRL | Qt::Key_T), *Form)->trigger();
    Window = Form->findChild<StepsWindow *>();
  }
  [[nodiscard]] std::filesystem::path Data() const {
    return Dir / "algorithm5.txt";
  }
  // The command of widget with this shortcut, or null.
  static QAction *Action(const QKeySequence &keys, const QWidget &widget) {
    for (QAction *action : widget.actions()) {
      if (action->shortcuts().contains(keys)) {
        return action;
      }
    }
    return nullptr;
  }
  void Press(Qt::Key key) const {
    QAction *action = Action(QKeySequence(key), *Window);
    ASSERT_NE(action, nullptr) << QKeySequence(key).toString().toStdString();
    action->trigger();
  }

  TempDir Dir;
  std::unique_ptr<MainWindow> Form;
  StepsWindow *Window = nullptr;
};

struct StepCase {
  const char *Name;
  const char *Data;
  std::size_t Step;
  std::string Words;
};

class StepWords : public testing::TestWithParam<StepCase> {};

TEST_P(StepWords, AreTheQueuesAndTheLastChoiceThen) {
  const StepCase &row = GetParam();
  const Steps steps(row.Data);
  ASSERT_NE(steps.Window, nullptr);
  steps.Window->ShowStep(row.Step);
  EXPECT_EQ(steps.Window->Description().toStdString(), row.Words);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StepWords,
    testing::Values(
        // Part 3 went first on its shorter operation, then part 2 before
        // part 1 on its key: the last choice.
        StepCase{"TwoChoicesAtZero", TieBreakData, 0,
                 "Время: 0 (шаг 1 из 8)\n"
                 "Станок 1: работает деталь 3 до 4; очередь: деталь 2 (ключ 3, "
                 "время 5, пришла в 0), деталь 1 (ключ 1, время 2, пришла в "
                 "0)\n"
                 "Очередь по приходу: деталь 2 пришла в 0, деталь 1 — в 0; "
                 "ключ сравнивается только у пришедших одновременно\n"
                 "Станок 2: свободен; очередь пуста\n"
                 "Станок 3: свободен; очередь пуста\n"
                 "Последний выбор: время 0, станок 1, деталь 2 раньше детали "
                 "1\n"
                 "Причина: ключ 3 больше"},
        // Part 2 waits on machine 3 while part 3 works there; the last
        // choice is still that of time 0.
        StepCase{"WaitingBehindALaterOne", TieBreakData, 4,
                 "Время: 10 (шаг 5 из 8)\n"
                 "Станок 1: работает деталь 1 до 11; очередь пуста\n"
                 "Станок 2: свободен; очередь пуста\n"
                 "Станок 3: работает деталь 3 до 12; очередь: деталь 2 (ключ "
                 "3, время 6, пришла в 10)\n"
                 "Последний выбор: время 0, станок 1, деталь 2 раньше детали "
                 "1\n"
                 "Причина: ключ 3 больше"},
        StepCase{"ShorterOperation", "3 2\n>\n1 1\n", 0,
                 "Время: 0 (шаг 1 из 3)\n"
                 "Станок 1: работает деталь 2 до 2; очередь: деталь 1 (ключ 1, "
                 "время 3, пришла в 0)\n"
                 "Последний выбор: время 0, станок 1, деталь 2 раньше детали "
                 "1\n"
                 "Причина: при равном ключе операция короче"},
        StepCase{"LowerNumber", "2 2\n>\n1 1\n", 0,
                 "Время: 0 (шаг 1 из 3)\n"
                 "Станок 1: работает деталь 1 до 2; очередь: деталь 2 (ключ 1, "
                 "время 2, пришла в 0)\n"
                 "Последний выбор: время 0, станок 1, деталь 1 раньше детали "
                 "2\n"
                 "Причина: при равных ключе и времени — меньший номер"},
        // The student's puzzle: part 2 (key 2) waits before part 1 (key 3)
        // because it came first.
        StepCase{"HigherKeyBehindAnEarlierArrival", ArrivalData, 2,
                 "Время: 2 (шаг 3 из 6)\n"
                 "Станок 1: работает деталь 3 до 6; очередь: деталь 2 (ключ 2, "
                 "время 2, пришла в 1), деталь 1 (ключ 3, время 3, пришла в "
                 "2)\n"
                 "Очередь по приходу: деталь 2 пришла в 1, деталь 1 — в 2; "
                 "ключ сравнивается только у пришедших одновременно\n"
                 "Станок 2: свободен; очередь пуста\n"
                 "Станок 3: свободен; очередь пуста\n"
                 "Выбора между деталями ещё не было"},
        // Every part comes to an idle machine: nothing to choose, ever.
        StepCase{"NoChoice", ExampleData, 1,
                 "Время: 3 (шаг 2 из 8)\n"
                 "Станок 1: работает деталь 3 до 7; очередь пуста\n"
                 "Станок 2: работает деталь 2 до 5; очередь: деталь 1 (ключ 3, "
                 "время 2, пришла в 3)\n"
                 "Станок 3: свободен; очередь пуста\n"
                 "Выбора между деталями ещё не было"},
        StepCase{"NoOperations", "1 2 3\n", 0, "В расписании нет операций"}),
    support::ByName());

// A table's labels name its parts and machines in the queues and the
// choice.
TEST(StepsWindow, NamesPartsAndMachinesByTheirLabels) {
  const Steps steps("\tКорпус\tВал\tШестерня\nТокарный\t2\t5\t4\n"
                    "Фрезерный\t1\t1\t1\nШлифовальный\t0\t6\t7\n>\n"
                    "\t1\t1\t1\n\t2\t2\t2\n\t0\t3\t3\n",
                    shop::Format::Table);
  ASSERT_NE(steps.Window, nullptr);
  steps.Window->ShowStep(0);
  EXPECT_EQ(steps.Window->Description().toStdString(),
            "Время: 0 (шаг 1 из 8)\n"
            "Станок 1 (Токарный): работает деталь 3 (Шестерня) до 4; очередь: "
            "деталь 2 (Вал) (ключ 3, время 5, пришла в 0), деталь 1 (Корпус) "
            "(ключ 1, время 2, пришла в 0)\n"
            "Очередь по приходу: деталь 2 (Вал) пришла в 0, деталь 1 (Корпус) "
            "— в 0; ключ сравнивается только у пришедших одновременно\n"
            "Станок 2 (Фрезерный): свободен; очередь пуста\n"
            "Станок 3 (Шлифовальный): свободен; очередь пуста\n"
            "Последний выбор: время 0, станок 1 (Токарный), деталь 2 (Вал) "
            "раньше детали 1 (Корпус)\n"
            "Причина: ключ 3 больше");
}

TEST(StepsWindow, KeysMoveItAndTheMainWindowStaysAsItWas) {
  const Steps steps(TieBreakData);
  ASSERT_NE(steps.Window, nullptr);
  EXPECT_EQ(steps.Window->windowTitle().toStdString(), "Пошаговое построение");
  EXPECT_TRUE(steps.Window->isWindow());
  const QImage mainChart = steps.Form->Chart()->Picture().copy();
  const QImage firstStep = steps.Window->Chart()->Picture().copy();
  ASSERT_EQ(steps.Window->Steps(), 8U);
  EXPECT_EQ(steps.Window->Step(), 0U);

  steps.Press(Qt::Key_Right);
  EXPECT_EQ(steps.Window->Step(), 1U);
  EXPECT_NE(steps.Window->Chart()->Picture(), firstStep);
  steps.Press(Qt::Key_End);
  EXPECT_EQ(steps.Window->Step(), 7U);
  // At the end there is no step further.
  EXPECT_FALSE(
      Steps::Action(QKeySequence(Qt::Key_Right), *steps.Window)->isEnabled());
  steps.Press(Qt::Key_Left);
  EXPECT_EQ(steps.Window->Step(), 6U);
  steps.Press(Qt::Key_Home);
  EXPECT_EQ(steps.Window->Step(), 0U);
  EXPECT_FALSE(
      Steps::Action(QKeySequence(Qt::Key_Left), *steps.Window)->isEnabled());
  EXPECT_EQ(steps.Window->Chart()->Picture(), firstStep);

  EXPECT_EQ(steps.Form->Chart()->Picture(), mainChart);
  EXPECT_EQ(steps.Form->Model().Schedule.Makespan, 18);
}

TEST(StepsWindow, DrawsWhatHadStartedAndMarksTheTime) {
  const Steps steps(TieBreakData);
  ASSERT_NE(steps.Window, nullptr);
  const QImage &chart = steps.Window->Chart()->Picture();
  const ChartLayout layout =
      LayOutChart(steps.Form->Model(), steps.Window->Chart()->width(),
                  steps.Window->Chart()->height());
  // At 4 parts 3 and 2 have started on machine 1, part 3 on machine 2.
  steps.Window->ShowStep(1);
  for (const ChartBar &bar : layout.Bars) {
    EXPECT_EQ(chart.pixelColor((bar.Left + bar.Right) / 2, bar.Top),
              bar.Start <= 4 ? Blue : Purple)
        << "machine " << bar.Machine + 1 << ", start " << bar.Start;
  }
  // The time's line, drawn last, from the axis's top to the bottom row.
  for (int y = layout.AxisTop.y(); y < layout.AxisBottom.y(); ++y) {
    ASSERT_EQ(chart.pixelColor(layout.XOf(4), y), White) << y;
  }
  EXPECT_EQ(chart.pixelColor(layout.XOf(4), layout.AxisTop.y() - 1), Purple);
}

// The main chart's view and painter: at the last step every bar has
// started, and only the time's line, at the makespan, tells the two apart.
TEST(StepsWindow, AtTheLastStepIsTheMainChartWithTheTimesLine) {
  const Steps steps(TieBreakData);
  ASSERT_NE(steps.Window, nullptr);
  steps.Press(Qt::Key_End);
  const QImage &step = steps.Window->Chart()->Picture();
  steps.Form->resize(steps.Window->Chart()->size());
  QImage expected = steps.Form->Chart()->Picture().copy();
  ASSERT_EQ(expected.size(), step.size());
  const ChartLayout layout =
      LayOutChart(steps.Form->Model(), expected.width(), expected.height());
  for (int y = layout.AxisTop.y(); y < layout.AxisBottom.y(); ++y) {
    expected.setPixelColor(layout.XOf(steps.Form->Model().Schedule.Makespan), y,
                           White);
  }
  EXPECT_EQ(step, expected);
}

// The guess mode on TieBreakData: at 0 machine 1 takes part 3 of three, at
// 4 part 2 of two; a wrong guess, then a right one, by button and by key.
TEST(StepsWindow, GuessModeTellsRightAndWrongAndKeepsTheScore) {
  const Steps steps(TieBreakData);
  ASSERT_NE(steps.Window, nullptr);
  steps.Window->Guess(true);
  EXPECT_EQ(steps.Window->Question().toStdString(),
            "Время 0, станок 1 свободен. Какую деталь он возьмёт?\n"
            "деталь 3 (ключ 3, время 4, пришла в 0), деталь 2 (ключ 3, время "
            "5, пришла в 0), деталь 1 (ключ 1, время 2, пришла в 0)");
  std::vector<std::string> labels;
  for (const QPushButton *button : steps.Window->GuessButtons()) {
    labels.push_back(button->text().toStdString());
  }
  EXPECT_EQ(labels,
            (std::vector<std::string>{"Деталь 3", "Деталь 2", "Деталь 1"}));
  steps.Window->GuessButtons().back()->click();
  EXPECT_EQ(steps.Window->Verdict().toStdString(),
            "Неверно: станок 1 взял деталь 3, а не 1 — ключ 3 больше.");
  EXPECT_EQ(steps.Window->Score().toStdString(), "Счёт: 0 из 1");
  EXPECT_EQ(steps.Window->windowTitle().toStdString(),
            "Пошаговое построение — Счёт: 0 из 1");
  // The chart as it stands before the choice at 4: part 2 not yet begun.
  EXPECT_EQ(steps.Window->GuessButtons().size(), 2U);
  steps.Press(Qt::Key_2);
  EXPECT_EQ(steps.Window->Verdict().toStdString(),
            "Верно: станок 1 взял деталь 2.");
  EXPECT_EQ(steps.Window->Question().toStdString(),
            "Выборы кончились: угадано 1 из 2.");
  EXPECT_TRUE(steps.Window->GuessButtons().empty());
  steps.Window->Guess(false);
  EXPECT_EQ(steps.Window->windowTitle().toStdString(), ui::texts::StepsCaption);
  // The main window's schedule is untouched.
  EXPECT_EQ(steps.Form->Model().Schedule.Makespan, 18);
}

// Any rule's steps, and its guesses in that rule's words.
TEST(StepsWindow, ShowsAndAsksByAnotherRule) {
  const Steps steps(TieBreakData);
  ASSERT_NE(steps.Window, nullptr);
  steps.Window->ShowRule(shop::RuleKind::Spt);
  EXPECT_EQ(steps.Window->Description().toStdString(),
            "Время: 0 (шаг 1 из 9)\n"
            "Станок 1: работает деталь 1 до 2; очередь: деталь 3 (время 4, "
            "пришла в 0), деталь 2 (время 5, пришла в 0)\n"
            "Правило выбирает из всей очереди, а не только из пришедших "
            "одновременно\n"
            "Станок 2: свободен; очередь пуста\n"
            "Станок 3: свободен; очередь пуста\n"
            "Последний выбор: время 0, станок 1, деталь 1 раньше детали 3\n"
            "Причина: операция короче (2)");
  steps.Window->Guess(true);
  steps.Press(Qt::Key_2);
  EXPECT_EQ(steps.Window->Verdict().toStdString(),
            "Неверно: станок 1 взял деталь 1, а не 2 — операция короче (2).");
  EXPECT_EQ(steps.Form->Model().Schedule.Makespan, 18);
}

// The steps' chart tells on hover what the main chart does, and which rule
// it shows.
TEST(StepsWindow, ItsChartHasTheMainChartsTooltips) {
  const Steps steps(TieBreakData);
  ASSERT_NE(steps.Window, nullptr);
  const auto tooltip = [&steps] {
    QWidget *chart = const_cast<ChartView *>(steps.Window->Chart());
    QHelpEvent rest(QEvent::ToolTip, QPoint(5, 5),
                    chart->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(chart, &rest);
    return QToolTip::text().toStdString();
  };
  const std::string program = tooltip();
  EXPECT_NE(program.find("Длительность расписания: 18"), std::string::npos)
      << program;
  EXPECT_NE(program.find("Алгоритм 5 (правило программы)"), std::string::npos)
      << program;
  steps.Window->ShowRule(shop::RuleKind::Spt);
  const std::string spt = tooltip();
  EXPECT_NE(spt.find("Длительность расписания: 20"), std::string::npos) << spt;
  EXPECT_NE(spt.find("SPT (кратчайшая операция)"), std::string::npos) << spt;
  QToolTip::hideText();
}

TEST(StepsWindow, StartsOverWhenTheDataAreReloaded) {
  const Steps steps(TieBreakData);
  ASSERT_NE(steps.Window, nullptr);
  steps.Window->ShowStep(3);
  WriteFile(steps.Data(), TwoRowsData);
  ASSERT_TRUE(steps.Form->Data().Reload());
  EXPECT_EQ(steps.Window->Step(), 0U);
  EXPECT_EQ(steps.Window->Description().toStdString(),
            "Время: 0 (шаг 1 из 3)\n"
            "Станок 1: работает деталь 1 до 4; очередь пуста\n"
            "Станок 3: работает деталь 2 до 2; очередь пуста\n"
            "Выбора между деталями ещё не было");
}

} // namespace
