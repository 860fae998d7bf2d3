// What the chart tells about itself: what the pointer is over, the tooltip
// there, and the text a screen reader gets.
#include "box_catcher.h"
#include "chart/chart_image.h"
#include "chart/chart_layout.h"
#include "dispatch.h"
#include "example_data.h"
#include "files.h"
#include "main_window.h"
#include "param_name.h"
#include "source_loader.h"
#include "temp_dir.h"
#include "ui_texts.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include <memory>
#include <optional>
#include <string>

namespace {

// One machine: part 1 over 0-1, too short to be a pixel wide, then parts 2
// and 3 over 1-512 and 512-1024. At 296 x 120 the scale is exactly 1/4, so
// the bars of parts 2 and 3 are 129 pixels wide each, and part 1's bar is a
// line on part 2's left edge.
constexpr const char *ZeroWidthAndTie = "1 511 512\n>\n1 1 1\n";

struct HitCase {
  const char *Name;
  const char *Data;
  QSize Size;
  QPoint Point;
  // Expected: a bar (its machine, 1-based, and start), a machine number,
  // or neither.
  std::optional<int> BarMachine;
  std::int32_t BarStart = 0;
  std::optional<int> NumberOf = std::nullopt;
};

class PointingAt : public testing::TestWithParam<HitCase> {};

TEST_P(PointingAt, FindsWhatIsDrawnThere) {
  const HitCase &c = GetParam();
  shop::ShopModel model;
  ASSERT_EQ(shop::LoadSourceText(model, c.Data), std::nullopt);
  ASSERT_EQ(shop::Schedule(model), std::nullopt);
  const ChartLayout layout =
      LayOutChart(model, c.Size.width(), c.Size.height());

  const ChartHit hit = HitTest(layout, c.Point);

  if (c.BarMachine) {
    ASSERT_NE(hit.Bar, nullptr);
    EXPECT_EQ(hit.Bar->Machine + 1, *c.BarMachine);
    EXPECT_EQ(hit.Bar->Start, c.BarStart);
    EXPECT_TRUE(hit.Area.contains(c.Point));
  } else {
    EXPECT_EQ(hit.Bar, nullptr) << "bar starting at " << hit.Bar->Start;
  }
  EXPECT_EQ(hit.Machine.has_value(), c.NumberOf.has_value());
  if (c.NumberOf && hit.Machine) {
    EXPECT_EQ(*hit.Machine + 1, *c.NumberOf);
  }
}

// The example at 858 x 464 (see chart_test.cpp): machine 1's bars are
// x 25-248 (part 1, 0-3), 248-545 (part 3, 3-7) and 545-694 over y 370-444;
// machine 3 is idle over 3-5, x 248-396, and its number stands at 5, 138.
const QSize Designed(858, 464);
INSTANTIATE_TEST_SUITE_P(
    Cases, PointingAt,
    testing::Values(
        HitCase{"BarsMiddle", ExampleData, Designed, {390, 400}, 1, 3},
        HitCase{"BarsTopLine", ExampleData, Designed, {100, 370}, 1, 0},
        HitCase{"AboveABar", ExampleData, Designed, {100, 369}, {}},
        HitCase{"BarsBaseLine", ExampleData, Designed, {100, 444}, 1, 0},
        HitCase{"TimeLabelUnderABar", ExampleData, Designed, {100, 450}, {}},
        HitCase{"LastBarsRightEdge", ExampleData, Designed, {843, 100}, 3, 7},
        // The narrower of two wide bars takes their shared edge.
        HitCase{"SharedEdge", ExampleData, Designed, {248, 400}, 1, 0},
        HitCase{
            "JustPastTheSharedEdge", ExampleData, Designed, {249, 400}, 1, 3},
        HitCase{"Gap", ExampleData, Designed, {320, 100}, {}},
        HitCase{"LeftMargin", ExampleData, Designed, {12, 300}, {}},
        HitCase{"MachineNumber", ExampleData, Designed, {8, 140}, {}, 0, 3},
        HitCase{"LeftOfTheNumber", ExampleData, Designed, {4, 140}, {}},
        HitCase{"ZeroWidthBarOverTheNextOnesEdge",
                ZeroWidthAndTie,
                {296, 120},
                {25, 70},
                1,
                0},
        HitCase{"RightOfTheZeroWidthBar",
                ZeroWidthAndTie,
                {296, 120},
                {26, 70},
                1,
                1},
        // Equally wide bars: the later one, drawn over the other.
        HitCase{"EdgeOfEquallyWideBars",
                ZeroWidthAndTie,
                {296, 120},
                {153, 70},
                1,
                512}),
    support::ByName());

// A shown main window over data.
class Window {
public:
  explicit Window(const char *data,
                  shop::Format format = shop::Format::Native) {
    WriteFile(Dir / "algorithm5.txt", data);
    Form = std::make_unique<MainWindow>(
        shop::ProgramSource{(Dir / "algorithm5.txt").string(), std::nullopt},
        format, shop::ReadOptions{});
    // Every format in the classic picture, whose places the cases name.
    Form->Chart()->SetReadable(false);
    Form->show();
  }
  QWidget &Chart() { return *Form->Chart(); }
  // The summary's first line: the data file, by its whole path.
  [[nodiscard]] std::string FileLine() const {
    return "Файл данных: " + (Dir / "algorithm5.txt").string() + '\n';
  }

  // The tooltip after the pointer rests at point of the chart.
  QString TooltipAt(QPoint point) {
    QHelpEvent rest(QEvent::ToolTip, point, Chart().mapToGlobal(point));
    QApplication::sendEvent(&Chart(), &rest);
    return QToolTip::text();
  }

private:
  TempDir Dir;
  std::unique_ptr<MainWindow> Form;
};

// The rule, last in the summary after an empty line; its words are the
// help's, checked there.
const std::string Rule = std::string("\n\n") + ui::texts::RuleInWords;

TEST(ChartTooltip, SaysWhatIsUnderThePointer) {
  Window example(ExampleData);
  // Part 2's second operation, on machine 3 over 5-6: it joined the idle
  // machine's queue as soon as its first operation ended, and the longest
  // of its operations is the first.
  EXPECT_EQ(example.TooltipAt({430, 100}).toStdString(),
            "Деталь 2, станок 3\nШаг маршрута: 2\nНачало: 5\n"
            "Окончание: 6\nДлительность: 1\n"
            "Встала в очередь: 5\nОжидание: 0\nВпереди в очереди: никого\n"
            "Ключ: 1 (шаг маршрута 1)\nНе на критическом пути");
  // Machine 3 works 3 + 1 + 4 of the 11.
  EXPECT_EQ(example.TooltipAt({8, 140}).toStdString(),
            "Станок 3\nВ работе: 8\nПростой: 3");
  // And the bound on any schedule, with what gives it.
  EXPECT_EQ(example.TooltipAt({320, 100}).toStdString(),
            example.FileLine() +
                "Длительность расписания: 11\nОпераций: 9\n"
                "Критический путь: деталь 2 на станке 2 с 0 до 5, деталь 1 на "
                "станке 2 с 5 до 7, деталь 1 на станке 3 с 7 до 11" +
                Rule + "\nНижняя граница: 10 (станок 2: 0 + 7 + 3)");
  QToolTip::hideText();
}

// The labels of a table name its parts and machines wherever the chart's
// words do; the rest is as for the same data without them.
TEST(ChartTooltip, NamesPartsAndMachinesByTheirLabels) {
  Window labelled(LabelledExampleTable, shop::Format::Table);
  EXPECT_EQ(labelled.TooltipAt({430, 100}).toStdString(),
            "Деталь 2 (Вал), станок 3 (Шлифовальный %3)\nШаг маршрута: 2\n"
            "Начало: 5\nОкончание: 6\nДлительность: 1\n"
            "Встала в очередь: 5\nОжидание: 0\nВпереди в очереди: никого\n"
            "Ключ: 1 (шаг маршрута 1)\nНе на критическом пути");
  EXPECT_EQ(labelled.TooltipAt({8, 140}).toStdString(),
            "Станок 3 (Шлифовальный %3)\nВ работе: 8\nПростой: 3");
  const std::string chain =
      "Критический путь: деталь 2 (Вал) на станке 2 (Фрезерный) с 0 до 5, "
      "деталь 1 (Корпус) на станке 2 (Фрезерный) с 5 до 7, деталь 1 (Корпус) "
      "на станке 3 (Шлифовальный %3) с 7 до 11";
  EXPECT_EQ(labelled.TooltipAt({320, 100}).toStdString(),
            labelled.FileLine() + "Длительность расписания: 11\nОпераций: 9\n" +
                chain + Rule +
                "\nНижняя граница: 10 (станок 2 (Фрезерный): 0 + 7 + 3)");
  QAccessibleInterface *chart =
      QAccessible::queryAccessibleInterface(&labelled.Chart());
  ASSERT_NE(chart, nullptr);
  const std::string description =
      chart->text(QAccessible::Description).toStdString();
  EXPECT_NE(description.find(
                "\nСтанок 3 (Шлифовальный %3): деталь 3 (Шестерня) с 0 до 3, "
                "деталь 2 (Вал) с 5 до 6, деталь 1 (Корпус) с 7 до 11"),
            std::string::npos)
      << description;
  QToolTip::hideText();
}

TEST(ChartTooltip, TellsWhyABarStartedWhenItDid) {
  // Part 3 skips step 3: its last operation, on machine 2, is step 4, and
  // its key 3 comes from it. It joined machine 2's queue at 3 behind parts
  // 2 and 5 and waited for both, and for part 1 working there.
  Window window(GapsRepeatsTiesData);
  // Machine 2 runs 0-17 in a row of 444 pixels for 3 rows: its last bar,
  // 14-17, stands at x 25 + 818 * 14 / 17 and up.
  EXPECT_EQ(window.TooltipAt({800, 250}).toStdString(),
            "Деталь 3, станок 2\nШаг маршрута: 4\nНачало: 14\n"
            "Окончание: 17\nДлительность: 3\n"
            "Встала в очередь: 3\nОжидание: 11\nВпереди в очереди: 2, 5\n"
            "Ключ: 3 (шаг маршрута 4)\nНа критическом пути");
  // The chain of four, three to a line.
  EXPECT_EQ(window.TooltipAt({400, 50}).toStdString(),
            window.FileLine() +
                "Длительность расписания: 17\nОпераций: 9\n"
                "Критический путь: деталь 1 на станке 2 с 0 до 10, деталь 2 на "
                "станке 2 с 10 до 12, деталь 5 на станке 2 с 12 до 14,\n"
                "деталь 3 на станке 2 с 14 до 17" +
                Rule + "\nНижняя граница: 17 (станок 2: 0 + 17 + 0)");
  QToolTip::hideText();
}

TEST(ChartTooltip, ElsewhereTellsWhyAPastedTableScheduledLess) {
  // Tabs from a spreadsheet: only part 1's numbers are read.
  const BoxCatcher boxes; // told before the chart, too
  Window window("3\t2\n>\n1\t1\n");
  EXPECT_EQ(window.TooltipAt({300, 200}).toStdString(),
            window.FileLine() +
                "Длительность расписания: 3\nОпераций: 1\n"
                "Критический путь: деталь 1 на станке 1 с 0 до 3\n"
                "Замечания к файлу данных:\n"
                "строка 1: число после табуляции не прочитано\n"
                "строка 3: число после табуляции не прочитано" +
                Rule + "\nНижняя граница: 3 (деталь 1: 3)");
  QToolTip::hideText();
}

TEST(ChartTooltip, NoOperationsSaySo) {
  Window window("; a time, no route\n4\n");
  EXPECT_EQ(window.TooltipAt({300, 200}).toStdString(),
            window.FileLine() +
                "В расписании нет операций\n"
                "Замечания к файлу данных:\n"
                "строка 2: у детали 1 есть время обработки, но нет маршрута, и "
                "она не запланирована — укажите её станки после «>»" +
                Rule);
  QToolTip::hideText();
}

TEST(ChartAccessibility, NamesTheChartAndReadsTheSchedule) {
  Window example(ExampleData);
  QAccessibleInterface *chart =
      QAccessible::queryAccessibleInterface(&example.Chart());
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->role(), QAccessible::Chart);
  EXPECT_EQ(chart->text(QAccessible::Name).toStdString(), "Диаграмма Ганта");
  EXPECT_EQ(chart->text(QAccessible::Description).toStdString(),
            example.FileLine() +
                "Длительность расписания: 11\nОпераций: 9\n"
                "Критический путь: деталь 2 на станке 2 с 0 до 5, деталь 1 на "
                "станке 2 с 5 до 7, деталь 1 на станке 3 с 7 до 11" +
                Rule +
                "\n"
                "Станок 1: деталь 1 с 0 до 3, деталь 3 с 3 до 7, деталь 2 с 7 "
                "до 9\n"
                "Станок 2: деталь 2 с 0 до 5, деталь 1 с 5 до 7, деталь 3 с 7 "
                "до 8\n"
                "Станок 3: деталь 3 с 0 до 3, деталь 2 с 5 до 6, деталь 1 с 7 "
                "до 11");
}

} // namespace
