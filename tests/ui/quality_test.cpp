// The schedule's quality in the window: the optimum searched by the real
// program in a child process and its answer checked, a crash or a wrong
// answer a message in the window that costs nothing else, reload and close
// cancelling the search; the optimal schedule's chart; the bound and the
// optimum in the main chart's tooltip.
#include "box_catcher.h"
#include "chart/chart.h"
#include "chart/chart_canvas.h"
#include "chart/chart_image.h"
#include "example_data.h"
#include "files.h"
#include "known_optima.h"
#include "lower_bound.h"
#include "main_window.h"
#include "messages.h"
#include "param_name.h"
#include "plan_check.h"
#include "quality/optimal_chart.h"
#include "quality/quality_window.h"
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

  // The same painter at the same size, pixel for pixel.
  const QImage &shown = chart->Chart()->Picture();
  QImage expected(shown.size(), shown.format());
  expected.setDevicePixelRatio(shown.devicePixelRatio());
  {
    ChartCanvas canvas(expected);
    PaintChart(canvas, model, chart->Chart()->width(),
               chart->Chart()->height());
  }
  EXPECT_EQ(shown, expected);

  // The rule starts some operation otherwise, or the rule were optimal.
  const QStringList moved = chart->Summary();
  EXPECT_EQ(moved.front().toStdString(), ui::texts::MovedOperations);
  EXPECT_GT(moved.size(), 1);
  chart->close();
  QCoreApplication::processEvents();
  EXPECT_FALSE(fs::exists(Dir / "Optim_5.txt"));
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
            "--optimal\n--time-limit\n60\n--format\nnative\n-\n");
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

// The window writes the core's figures as a Russian reader does, a range
// of an unproven gap too.
TEST(QualityFigures, HaveTheDecimalComma) {
  EXPECT_EQ(ui::Decimal("84.2").toStdString(), "84,2");
  EXPECT_EQ(ui::Decimal("0.0..5.8").toStdString(), "0,0–5,8");
}

} // namespace
