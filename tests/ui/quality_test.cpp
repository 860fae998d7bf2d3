// The schedule's quality in the window: the optimum searched by the real
// program in a child process and its answer checked, a crash or a wrong
// answer a message in the window that costs nothing else, reload and close
// cancelling the search; the optimal schedule's chart; the bound and the
// optimum in the main chart's tooltip.
#include "box_catcher.h"
#include "chart/chart.h"
#include "chart/chart_canvas.h"
#include "chart/chart_image.h"
#include "event_loop.h"
#include "example_data.h"
#include "files.h"
#include "known_optima.h"
#include "lower_bound.h"
#include "main_window.h"
#include "messages.h"
#include "param_name.h"
#include "plan_check.h"
#include "quality/optimal_chart.h"
#include "quality/progress_plot.h"
#include "quality/quality_window.h"
#include "quality/rules_table.h"
#include "quality_report.h"
#include "schedule_table.h"
#include "temp_dir.h"
#include "ui_texts.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolTip>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The window's labels, as one text to look for a figure in.
std::string Labels(const QWidget &window) {
  std::string text;
  for (const QLabel *label : window.findChildren<QLabel *>()) {
    text += label->text().toStdString() + '\n';
  }
  return text;
}

bool Contains(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

// The optimal chart's picture is what the main chart's painter draws of
// its model at its size, pixel for pixel.
void ExpectPaintedAsTheMainChart(const OptimalChart &chart) {
  const QImage &shown = chart.Chart()->Picture();
  QImage expected(shown.size(), shown.format());
  expected.setDevicePixelRatio(shown.devicePixelRatio());
  {
    ChartCanvas canvas(expected);
    PaintChart(canvas, chart.Model(), chart.Chart()->width(),
               chart.Chart()->height());
  }
  EXPECT_EQ(shown, expected);
}

// The main window on a data file of its own, in a working directory of its
// own, searching with the program named.
class Quality : public testing::Test {
protected:
  void SetUp() override {
    Previous = fs::current_path();
    fs::current_path(Dir.Path());
    OptimumSearch::Program = ALGORITHM5_PROGRAM;
  }
  void TearDown() override {
    OptimumSearch::Program = QStringLiteral("/proc/self/exe");
    OptimumSearch::TimeLimitSeconds = 60;
    fs::current_path(Previous);
  }

  // The main window on a published instance of tests/instances in
  // OR-Library's text.
  static std::unique_ptr<MainWindow> Published(const char *name) {
    auto form = std::make_unique<MainWindow>(
        shop::ProgramSource{std::string(ALGORITHM5_INSTANCES) + '/' + name +
                                ".txt",
                            std::nullopt},
        shop::Format::OrLib, shop::ReadOptions{});
    form->show();
    return form;
  }

  MainWindow &Form(const char *data) {
    WriteFile(Dir / "shop.txt", data);
    Main = std::make_unique<MainWindow>((Dir / "shop.txt").string());
    Main->show();
    return *Main;
  }

  // A stand-in for the program: a shell script of these lines.
  void Stand(const std::string &lines) {
    const fs::path script = Dir / "stand-in";
    WriteFile(script, "#!/bin/sh\n" + lines + '\n');
    fs::permissions(script, fs::perms::owner_all);
    OptimumSearch::Program = QString::fromStdString(script.string());
  }

  static bool SearchEnds(QualityWindow &window) {
    QElapsedTimer clock;
    clock.start();
    while (window.Search().Running() && clock.elapsed() < 60000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // The answer comes after the call that started it, as every answer.
    QCoreApplication::processEvents();
    return !window.Search().Running();
  }

  // The tooltip over the chart's empty top left corner.
  static std::string EmptySpaceTooltip(MainWindow &form) {
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5),
                    form.Chart()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(form.Chart(), &help);
    return QToolTip::text().toStdString();
  }

  TempDir Dir;
  fs::path Previous;
  std::unique_ptr<MainWindow> Main;
};

// A published instance in its own format: the window draws it, the search
// reads the same bytes in the same format, and what the file knows stands
// beside our figures.
TEST_F(Quality, OfAnotherFormatIsSearchedAsReadAndShowsWhatTheFileKnows) {
  const std::string instances = ALGORITHM5_INSTANCES;
  MainWindow orlib(shop::ProgramSource{instances + "/ft06.txt", std::nullopt},
                   shop::Format::OrLib, {});
  ASSERT_TRUE(orlib.Loaded());
  orlib.show();
  QualityWindow *search = orlib.OpenQuality();
  ASSERT_TRUE(SearchEnds(*search));
  EXPECT_TRUE(Contains(Labels(*search), "55 (доказан за ")) << Labels(*search);

  MainWindow taillard(
      shop::ProgramSource{instances + "/ta01.taillard.txt", std::nullopt},
      shop::Format::Taillard, {});
  ASSERT_TRUE(taillard.Loaded());
  taillard.show();
  EXPECT_EQ(taillard.Model().Shop.PartCount(), 15);
  const std::string known =
      "Известно из файла: нижняя граница 1231, верхняя граница 1231";
  EXPECT_TRUE(Contains(EmptySpaceTooltip(taillard), known));
  QualityWindow *window = taillard.OpenQuality();
  EXPECT_TRUE(Contains(Labels(*window), "нижняя граница 1231, верхняя граница "
                                        "1231"))
      << Labels(*window);
  window->close();
}

TEST_F(Quality, FindsTheProvenOptimumAndTheChartsTooltipTellsIt) {
  MainWindow &form = Form(Ft06Data);
  const shop::LowerBound bound = shop::ComputeLowerBound(form.Model().Shop);
  const std::string before = EmptySpaceTooltip(form);
  EXPECT_TRUE(Contains(before, '\n' + shop::messages::LowerBoundLine(bound)))
      << before;
  EXPECT_FALSE(Contains(before, "Оптимум")) << before;

  QualityWindow *window = form.OpenQuality();
  EXPECT_EQ(window->windowTitle().toStdString(), ui::texts::QualityCaption);
  EXPECT_FALSE(window->isModal());
  ASSERT_TRUE(SearchEnds(*window));
  const std::string labels = Labels(*window);
  EXPECT_TRUE(Contains(labels, "55 (доказан за ")) << labels;
  // Proven at once: no plot of an instant.
  EXPECT_FALSE(window->findChild<ProgressPlot *>()->isVisible());
  // 67 over 55, with the decimal comma of Russian.
  const std::string gap = "21,8";
  EXPECT_EQ(shop::GapText(form.Model().Schedule.Makespan,
                          shop::Optimum{{}, 55, true, 0, 0}, bound.Value),
            "21.8");
  EXPECT_TRUE(Contains(labels, gap + " %")) << labels;

  const std::string after = EmptySpaceTooltip(form);
  EXPECT_TRUE(
      Contains(after, "\nОптимум: 55\nОтставание от оптимума: " + gap + " %"))
      << after;
}

// Every figure says on hover what it is and how it is made.
TEST_F(Quality, TheFiguresExplainThemselves) {
  MainWindow &form = Form(Ft06Data);
  QualityWindow *window = form.OpenQuality();
  ASSERT_TRUE(SearchEnds(*window));
  std::string tips;
  for (const QLabel *label : window->findChildren<QLabel *>()) {
    tips += label->toolTip().toStdString() + '\n';
  }
  EXPECT_TRUE(Contains(tips, "Станок 5: наименьшая голова + работа станка + "
                             "наименьший хвост = 12 + 40 + 0 = 52."))
      << tips;
  EXPECT_TRUE(Contains(tips, "Операции: деталь 1, шаг 6 (станок 5, время 6), "))
      << tips;
  EXPECT_TRUE(Contains(tips, "(67 − 55) / 55 × 100 = 21,8 %.")) << tips;
  const auto *machines = window->findChild<QTableWidget *>();
  ASSERT_NE(machines, nullptr);
  EXPECT_EQ(machines->item(0, 3)->toolTip().toStdString(),
            "Станок 1 в работе 40 из 67: загрузка 40 / 67 × 100 = 59,7 %.");
}

TEST_F(Quality, TheOptimalChartIsPaintedAsTheMainOneAndNamesWhatMoved) {
  MainWindow &form = Form(Ft06Data);
  QualityWindow *window = form.OpenQuality();
  ASSERT_TRUE(SearchEnds(*window));
  for (QPushButton *button : window->findChildren<QPushButton *>()) {
    if (button->text().toStdString() == ui::texts::ShowOptimal) {
      button->click();
    }
  }
  OptimalChart *chart = window->Chart();
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->windowTitle().toStdString(), "Оптимальное расписание — 55");
  const shop::ShopModel &model = chart->Model();
  EXPECT_EQ(model.Schedule.Makespan, Ft06Optimum);
  EXPECT_EQ(
      shop::CheckPlan(model.Shop, shop::PlanOf(shop::ScheduleRows(model))),
      std::vector<shop::PlanProblem>{});

  ExpectPaintedAsTheMainChart(*chart);

  // The rule starts some operation otherwise, or the rule were optimal.
  const QStringList moved = chart->Summary();
  EXPECT_EQ(moved.front().toStdString(), ui::texts::MovedOperations);
  EXPECT_GT(moved.size(), 1);
  chart->close();
  QCoreApplication::processEvents();
  EXPECT_FALSE(fs::exists(Dir / "Optim_5.txt"));
}

// Every rule beside this program's, shortest first, with the gaps once the
// optimum is known; «Показать» opens that rule's chart in its own window.
TEST_F(Quality, TheRulesSideBySideAreSortedAndEachOpensItsChart) {
  MainWindow &form = Form(Ft06Data);
  QualityWindow *window = form.OpenQuality();
  ASSERT_TRUE(SearchEnds(*window));
  const QTableWidget *table = window->RulesSideBySide()->Table();
  std::vector<std::string> rows;
  for (int row = 0; row < table->rowCount(); ++row) {
    std::string line;
    for (int column = 0; column < 4; ++column) {
      line += table->item(row, column)->text().toStdString() + ';';
    }
    rows.push_back(line);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "MOPNR (больше всего операций осталось);59;13,5;7,3;",
                      "MWKR (больше всего работы осталось);61;17,3;10,9;",
                      "FIFO (первым пришёл — первым обслужен);65;25,0;18,2;",
                      "Алгоритм 5 (правило программы);67;28,8;21,8;",
                      "LPT (длиннейшая операция);67;28,8;21,8;",
                      "Случайное (зерно 5);68;30,8;23,6;",
                      "LWKR (меньше всего работы осталось);83;59,6;50,9;",
                      "SPT (кратчайшая операция);88;69,2;60,0;"}));
  auto *show = qobject_cast<QPushButton *>(table->cellWidget(0, 4));
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(show->text().toStdString(), ui::texts::ShowRule);
  show->click();
  const QList<OptimalChart *> charts = window->findChildren<OptimalChart *>();
  ASSERT_EQ(charts.size(), 1);
  EXPECT_EQ(charts.front()->windowTitle().toStdString(),
            "MOPNR (больше всего операций осталось) — 59");
  const shop::ShopModel &shown = charts.front()->Model();
  EXPECT_EQ(shop::LatestFinish(shop::ScheduleRows(shown)), 59);
  EXPECT_EQ(
      shop::CheckPlan(shown.Shop, shop::PlanOf(shop::ScheduleRows(shown))),
      std::vector<shop::PlanProblem>{});
  // The main chart keeps this program's rule.
  EXPECT_EQ(form.Model().Schedule.Makespan, 67);
}

// A table's labels name the machines of the table and of the bound, and
// the parts an optimal chart says moved.
TEST_F(Quality, NamesPartsAndMachinesByTheirLabels) {
  WriteFile(Dir / "shop.txt", LabelledExampleTable);
  MainWindow form(
      shop::ProgramSource{(Dir / "shop.txt").string(), std::nullopt},
      shop::Format::Table, {});
  ASSERT_TRUE(form.Loaded());
  QualityWindow *window = form.OpenQuality();
  EXPECT_TRUE(Contains(Labels(*window), "станок 2 (Фрезерный): 0 + 7 + 3"))
      << Labels(*window);
  const auto *machines = window->findChild<QTableWidget *>();
  ASSERT_NE(machines, nullptr);
  ASSERT_EQ(machines->rowCount(), 3);
  EXPECT_EQ(machines->item(2, 0)->text().toStdString(), "3 (Шлифовальный %3)");
  window->close();

  // Part 1's last operation an hour later than the rule starts it.
  shop::Optimum later{shop::ScheduleRows(form.Model()), 12, false, 0, 0};
  for (shop::ScheduledOperation &row : later.Rows) {
    if (row.Part == 1 && row.Step == 3) {
      row.Start = 8;
      row.Finish = 12;
    }
  }
  const OptimalChart chart(form.Model(), later, nullptr);
  EXPECT_EQ(chart.Summary().join(u'\n').toStdString(),
            std::string(ui::texts::MovedOperations) +
                "\nдеталь 1 (Корпус), шаг 3: в 8, по правилу в 7");
}

TEST_F(Quality, SearchesTheDataShownNotTheFileOnDisk) {
  MainWindow &form = Form(ExampleData);
  // A fault on disk: the chart keeps showing the example.
  WriteFile(Dir / "shop.txt", "3\t2\n>\n 1 1\n");
  QualityWindow *window = form.OpenQuality();
  ASSERT_TRUE(SearchEnds(*window));
  EXPECT_TRUE(Contains(Labels(*window), "11 (доказан за ")) << Labels(*window);
}

struct FailureCase {
  const char *Name;
  const char *StandIn; // the script's lines; null: no program at all
  std::string Says;    // the start of the optimum's label
};

class SearchFailures : public Quality,
                       public testing::WithParamInterface<FailureCase> {};

TEST_P(SearchFailures, AreAMessageAndTheResultFileIsWritten) {
  OptimumSearch::TimeLimitSeconds = 0.5;
  if (GetParam().StandIn) {
    Stand(GetParam().StandIn);
  } else {
    OptimumSearch::Program = QString::fromStdString((Dir / "none").string());
  }
  MainWindow &form = Form(ExampleData);
  QualityWindow *window = form.OpenQuality();
  ASSERT_TRUE(SearchEnds(*window));
  EXPECT_TRUE(Contains(Labels(*window), GetParam().Says)) << Labels(*window);
  form.close();
  EXPECT_EQ(ReadFile(Dir / "Optim_5.txt"), ExampleResult);
}

INSTANTIATE_TEST_SUITE_P(
    Quality, SearchFailures,
    testing::Values(
        // Every word Russian: none of Qt's own.
        FailureCase{"Crash", "kill -SEGV $$",
                    "Поиск оптимума прервался.\n"
                    "Процесс поиска завершён сигналом 11."},
        FailureCase{"SilentFailure", "exit 1",
                    "Поиск оптимума прервался.\n"
                    "Процесс поиска завершился с кодом 1."},
        // The example's schedule 17 later: feasible, and longer than the
        // rule's own, which the search had to beat.
        FailureCase{"ProvenLongerThanTheRule",
                    "echo part,step,machine,start,finish; "
                    "for row in 1,1,1,17,20 3,2,1,20,24 2,3,1,24,26 "
                    "2,1,2,17,22 1,2,2,22,24 3,3,2,24,25 3,1,3,17,20 "
                    "2,2,3,22,23 1,3,3,24,28; do echo $row; done",
                    std::string(shop::messages::SolverFailed) +
                        "\nПоиск оптимума ответил длительностью 28, а "
                        "оптимум может быть только от 10 до 11."},
        // The time limit is the window's to keep, and a grace second.
        FailureCase{"Hangs", "exec sleep 600", shop::messages::SolverOverTime},
        // Part 1's first operation only, too short: the checker finds it.
        FailureCase{"WrongAnswer",
                    "echo part,step,machine,start,finish; echo 1,1,1,0,1",
                    std::string(shop::messages::SolverScheduleInfeasible) +
                        "\nстрока 2: длительность 1"},
        // A schedule on the way that breaks a route: the search fails as
        // for a wrong answer, whatever it says next.
        FailureCase{"WrongPlanOnTheWay",
                    "echo 'progress 0.1 9 9 0 0 0 0 0 0 0 0 0' >&2; "
                    "exec sleep 600",
                    shop::messages::SolverScheduleInfeasible},
        // A schedule on the way longer than the rule's, which the search
        // had to beat: the rule's a time later.
        FailureCase{"LongerPlanOnTheWay",
                    "echo 'progress 0.1 12 10 1 6 8 1 6 8 1 4 8' >&2; "
                    "exec sleep 600",
                    shop::messages::SolverFailed},
        // Killed after its first report: the crash, nothing of the report.
        FailureCase{"KilledOnTheWay",
                    "echo 'progress 0.1 11 10' >&2; kill -KILL $$",
                    "Поиск оптимума прервался.\n"
                    "Процесс поиска завершён сигналом 9."},
        // A record as the last line, not ended: a record still, no reason.
        FailureCase{"RecordAtTheEndWithoutItsLineEnd",
                    "printf 'progress 0.1 11 10' >&2; exit 1",
                    "Поиск оптимума прервался.\n"
                    "Процесс поиска завершился с кодом 1."},
        FailureCase{"NoSolver",
                    "echo 'Не удалось загрузить модуль.' >&2; exit 4",
                    "Не удалось загрузить модуль."},
        FailureCase{"NoProgram", nullptr, "Не удалось начать поиск оптимума."}),
    support::ByName());

// No copy of the data is left anywhere for anyone: they come on standard
// input, with the window's time limit and the format they were read in.
TEST_F(Quality, TheDataReachTheSearchOnItsStandardInput) {
  Stand("printf '%s\\n' \"$@\" > arguments; cat > given; exit 4");
  MainWindow &form = Form(ExampleData);
  ASSERT_TRUE(SearchEnds(*form.OpenQuality()));
  EXPECT_EQ(ReadFile(Dir / "arguments"),
            "--optimal\n--time-limit\n60\n--format\nnative\n--machine-"
            "progress\n-\n");
  EXPECT_EQ(ReadFile(Dir / "given"), ExampleData);
}

// The search ends with the window, however the window ends (a kill, a lost
// X server): the system kills it then.
TEST_F(Quality, TheSearchEndsWithTheWindow) {
  OptimumSearch::Program = ALGORITHM5_SEARCH_STAND_IN;
  MainWindow &form = Form(ExampleData);
  ASSERT_TRUE(SearchEnds(*form.OpenQuality()));
  EXPECT_EQ(ReadFile(Dir / "death_signal"), "9\n");
}

TEST_F(Quality, AReloadOrACloseEndsTheSearchThatRuns) {
  // A search that never ends by itself, and says who it is.
  Stand("echo $$ >> searches; exec sleep 600");
  MainWindow &form = Form(ExampleData);
  QualityWindow *window = form.OpenQuality();
  auto searches = [this] {
    std::vector<int> pids;
    std::istringstream lines(ReadFile(Dir / "searches"));
    for (int pid = 0; lines >> pid;) {
      pids.push_back(pid);
    }
    return pids;
  };
  auto waitForSearches = [&](std::size_t count) {
    QElapsedTimer clock;
    clock.start();
    while (searches().size() < count && clock.elapsed() < 60000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return searches();
  };
  const std::vector<int> first = waitForSearches(1);
  ASSERT_EQ(first.size(), 1U);

  WriteFile(Dir / "shop.txt", TwoRowsData);
  ASSERT_TRUE(form.Data().Reload());
  EXPECT_NE(::kill(first[0], 0), 0) << "the first search still runs";
  EXPECT_TRUE(window->Search().Running());
  const std::vector<int> second = waitForSearches(2);
  ASSERT_EQ(second.size(), 2U);

  window->close();
  EXPECT_FALSE(window->Search().Running());
  EXPECT_NE(::kill(second[1], 0), 0) << "the second search still runs";
  EXPECT_TRUE(Contains(Labels(*window), ui::texts::OptimumCancelled));
  form.close();
  EXPECT_EQ(ReadFile(Dir / "Optim_5.txt"), TwoRowsResult);
}

// ft06's schedules of 60 and of 55 as the search reports them, starts in
// the order of the instance's operations.
constexpr const char *Ft06Of60 =
    "0 1 16 29 41 47 0 8 13 23 33 43 13 18 33 43 52 53 11 16 21 26 29 48 26 "
    "35 38 44 52 55 8 11 14 23 43 47";
constexpr const char *Ft06Of55 =
    "0 1 16 30 38 42 0 8 13 28 38 48 1 6 10 18 27 48 8 13 22 27 30 45 13 22 "
    "25 41 48 52 13 16 19 28 38 42";

QPushButton *Button(const QWidget &window, const char *text) {
  for (QPushButton *button : window.findChildren<QPushButton *>()) {
    if (button->text().toStdString() == text) {
      return button;
    }
  }
  return nullptr;
}

// While the search runs: its plot, its best in the open chart as better
// ones come, the stop that keeps the best found as a range, not proven;
// the main window's result file as ever.
TEST_F(Quality, ShowsTheSearchAsItGoesAndStopKeepsTheBest) {
  // The first schedule at once, the second once told, then nothing.
  Stand(std::string("echo 'progress 0.6 60 47 ") + Ft06Of60 +
        "' >&2; while [ ! -e go ]; do sleep 0.05; done; echo 'progress 0.9 "
        "55 52 " +
        Ft06Of55 + "' >&2; echo 'progress 1.4 55 53' >&2; exec sleep 600");
  const std::unique_ptr<MainWindow> shown = Published("ft06");
  MainWindow &form = *shown;
  ASSERT_TRUE(form.Loaded());
  QualityWindow *window = form.OpenQuality();
  const ProgressPlot *plot = window->findChild<ProgressPlot *>();
  ASSERT_NE(plot, nullptr);
  ASSERT_TRUE(RunUntil([&] { return !plot->Empty(); }, Soon));
  EXPECT_TRUE(plot->isVisible());
  // The bound it reports below the one known without it: the known one.
  EXPECT_TRUE(Contains(Labels(*window), "от 52 до 60: поиск идёт…"))
      << Labels(*window);
  QPushButton *stop = Button(*window, ui::texts::StopSearch);
  ASSERT_NE(stop, nullptr);
  EXPECT_TRUE(stop->isVisible());
  // The best so far in a chart of its own, which follows the search.
  Button(*window, ui::texts::ShowOptimal)->click();
  OptimalChart *chart = window->Chart();
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->Model().Schedule.Makespan, 60);
  WriteFile(Dir / "go", "");
  ASSERT_TRUE(RunUntil(
      [&] { return Contains(Labels(*window), "от 53 до 55: поиск идёт…"); },
      Soon))
      << Labels(*window);
  EXPECT_EQ(chart->Model().Schedule.Makespan, 55);
  EXPECT_EQ(chart->windowTitle().toStdString(), "Оптимальное расписание — 55");
  EXPECT_EQ(shop::CheckPlan(chart->Model().Shop,
                            shop::PlanOf(shop::ScheduleRows(chart->Model()))),
            std::vector<shop::PlanProblem>{});
  // An OR-Library file opens in the readable view; its pixels are compared
  // in the classic one.
  chart->Chart()->SetReadable(false);
  ExpectPaintedAsTheMainChart(*chart);

  stop->click();
  EXPECT_FALSE(window->Search().Running());
  EXPECT_FALSE(stop->isVisible());
  EXPECT_TRUE(Contains(Labels(*window),
                       "от 53 до 55: поиск остановлен, оптимальность не "
                       "доказана"))
      << Labels(*window);
  EXPECT_TRUE(
      Contains(EmptySpaceTooltip(form), "Оптимум не доказан: от 53 до 55"))
      << EmptySpaceTooltip(form);
  EXPECT_EQ(chart->Model().Schedule.Makespan, 55);
}

// Stopped before any report, the rule's schedule is the best there is.
TEST_F(Quality, StoppedAtOnceKeepsTheRulesSchedule) {
  Stand("exec sleep 600");
  MainWindow &form = Form(ExampleData);
  QualityWindow *window = form.OpenQuality();
  Button(*window, ui::texts::StopSearch)->click();
  EXPECT_FALSE(window->Search().Running());
  EXPECT_TRUE(Contains(Labels(*window),
                       "от 10 до 11: поиск остановлен, оптимальность не "
                       "доказана"))
      << Labels(*window);
  form.close();
  EXPECT_EQ(ReadFile(Dir / "Optim_5.txt"), ExampleResult);
}

// The real program's search on a shop beyond nine, stopped as it goes:
// what it found so far, checked, in the window at once.
TEST_F(Quality, TheRealSearchIsStoppedWithItsBestSoFar) {
  const std::unique_ptr<MainWindow> shown = Published("abz7");
  MainWindow &form = *shown;
  ASSERT_TRUE(form.Loaded());
  QualityWindow *window = form.OpenQuality();
  const ProgressPlot *plot = window->findChild<ProgressPlot *>();
  ASSERT_TRUE(RunUntil([&] { return !plot->Empty(); }, Soon));
  ASSERT_TRUE(window->Search().Running());
  Button(*window, ui::texts::StopSearch)->click();
  EXPECT_FALSE(window->Search().Running());
  Button(*window, ui::texts::ShowOptimal)->click();
  ASSERT_NE(window->Chart(), nullptr);
  const shop::ShopModel &best = window->Chart()->Model();
  EXPECT_EQ(shop::CheckPlan(best.Shop, shop::PlanOf(shop::ScheduleRows(best))),
            std::vector<shop::PlanProblem>{});
  // abz7's published optimum, 656, is never passed.
  EXPECT_GE(best.Schedule.Makespan, 656);
  EXPECT_LE(best.Schedule.Makespan, form.Model().Schedule.Makespan);
  EXPECT_TRUE(Contains(Labels(*window),
                       " до " + std::to_string(best.Schedule.Makespan) +
                           ": поиск остановлен"))
      << Labels(*window);
}

// The plot draws what it is told, at any size it is given, a search of one
// value too, and nothing once cleared.
TEST(ProgressPlotDrawing, ShowsReportsAndClears) {
  ProgressPlot plot;
  plot.resize(plot.sizeHint());
  const QImage empty = plot.grab().toImage();
  plot.Add(0.1, 900, 800);
  plot.Add(0.5, 870, 800);
  plot.Add(2.5, 870, 850);
  const QImage drawn = plot.grab().toImage();
  EXPECT_NE(drawn, empty);
  for (const QSize size : {QSize(1, 1), QSize(40, 20), QSize(2000, 900)}) {
    plot.resize(size);
    EXPECT_FALSE(plot.grab().isNull());
  }
  plot.Clear();
  plot.Add(0, 5464, 5464);
  plot.resize(plot.sizeHint());
  EXPECT_NE(plot.grab().toImage(), empty);
  plot.Clear();
  EXPECT_TRUE(plot.Empty());
  EXPECT_EQ(plot.grab().toImage(), empty);
}

// The window writes the core's figures as a Russian reader does, a range
// of an unproven gap too.
TEST(QualityFigures, HaveTheDecimalComma) {
  EXPECT_EQ(ui::Decimal("84.2").toStdString(), "84,2");
  EXPECT_EQ(ui::Decimal("0.0..5.8").toStdString(), "0,0–5,8");
}

} // namespace
