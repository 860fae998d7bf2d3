// The plan changed by hand in the window: the chart's clicks, drags and
// keys, what it refuses and why, undo and redo, the plan's files, the
// search that shortens it with its pins kept, and the question when the
// window closes or other data come with changes unsaved.
#include "box_catcher.h"
#include "chart/chart_editor.h"
#include "chart/chart_menu.h"
#include "chart/chart_view.h"
#include "chart/plan_improvement.h"
#include "event_loop.h"
#include "example_data.h"
#include "files.h"
#include "main_window.h"
#include "messages.h"
#include "modal_dialog.h"
#include "temp_dir.h"
#include "ui_texts.h"
#include "window_command.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QFileDialog>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolTip>
#include <QUrl>
#include <QWindow>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The example with part 3's last operation before part 1's second on
// machine 2: the schedule runs to 14.
constexpr const char *MovedCsv = "part,step,machine,start,finish\n"
                                 "1,1,1,0,3\n3,2,1,3,7\n2,3,1,7,9\n"
                                 "2,1,2,0,5\n3,3,2,7,8\n1,2,2,8,10\n"
                                 "3,1,3,0,3\n2,2,3,5,6\n1,3,3,10,14\n";
constexpr const char *MovedLine =
    "План изменён вручную: длительность 14 (по правилу 11, +3)";

// In the designed window: part 3's bar on machine 2, from 7 to 8, and the
// x of time 5.5, between part 2's and part 1's middles there.
constexpr QPoint PartThreeOnMachineTwo(580, 260);
constexpr int FiveAndAHalf = 434;

void Mouse(QWidget *widget, QEvent::Type type, QPoint at,
           Qt::MouseButtons buttons) {
  QMouseEvent event(type, at, widget->mapToGlobal(at),
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                    buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

class Editing : public testing::Test {
protected:
  void SetUp() override {
    fs::create_directory(Work());
    Previous = fs::current_path();
    fs::current_path(Work());
    WriteFile(Dir / "shop.txt", ExampleData);
    Form = std::make_unique<MainWindow>((Dir / "shop.txt").string());
    Form->show();
    Rule = Form->Chart()->Picture();
  }
  void TearDown() override {
    Form.reset();
    fs::current_path(Previous);
  }
  [[nodiscard]] fs::path Work() const { return Dir / "work"; }
  ChartEditor &Editor() const { return *Form->Editing(); }
  void Press(QKeySequence keys) const {
    QAction *command = WindowCommand(*Form, keys);
    ASSERT_NE(command, nullptr) << keys.toString().toStdString();
    command->trigger();
  }
  // The plan as «Сохранить план как…» writes it.
  std::string Saved() {
    const fs::path file = Dir / "plan.csv";
    EXPECT_TRUE(Editor().SavePlanAs(QString::fromStdString(file.string())));
    return ReadFile(file);
  }
  void Click(QPoint at) const {
    Mouse(Form->Chart(), QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(Form->Chart(), QEvent::MouseButtonRelease, at, Qt::NoButton);
  }
  void ChooseAndMoveEarlier() const {
    Click(PartThreeOnMachineTwo);
    Press(QKeySequence(Qt::ALT | Qt::Key_Left));
  }

  TempDir Dir;
  fs::path Previous;
  std::unique_ptr<MainWindow> Form;
  QImage Rule;
};

TEST_F(Editing, AltLeftMovesTheChosenOperationAndUndoRedoGiveTheSameBytes) {
  Click(PartThreeOnMachineTwo);
  ASSERT_TRUE(Editor().Chosen());
  EXPECT_EQ(*Editor().Chosen(), *shop::OperationAt(Form->Model().Shop, 3, 3));
  EXPECT_NE(Form->Chart()->Picture(), Rule); // the choice is drawn
  Press(QKeySequence(Qt::ALT | Qt::Key_Left));
  EXPECT_EQ(Editor().Line().toStdString(), MovedLine);
  EXPECT_EQ(Form->Chart()->Model().Schedule.Makespan, 14);
  EXPECT_LT(Form->Chart()->height(), Form->height()); // room for the line
  EXPECT_EQ(Saved(), MovedCsv);
  // The document keeps the rule's.
  EXPECT_EQ(shop::ScheduleCsv(Form->Data().Model()), ExampleCsv);

  Press(QKeySequence(Qt::CTRL | Qt::Key_Z));
  EXPECT_EQ(Editor().Plan(), nullptr);
  EXPECT_EQ(Editor().Line(), QString());
  Editor().Choose(std::nullopt);
  EXPECT_EQ(Form->Chart()->Picture(), Rule); // the rule's chart, to the pixel
  EXPECT_EQ(Saved(), ExampleCsv);
  Press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  EXPECT_EQ(Saved(), MovedCsv);
  EXPECT_EQ(Editor().Line().toStdString(), MovedLine);
}

TEST_F(Editing, ADragPreviewsItsPlaceAndMakespanAndMovesOnRelease) {
  QWidget *chart = Form->Chart();
  Mouse(chart, QEvent::MouseButtonPress, PartThreeOnMachineTwo, Qt::LeftButton);
  Mouse(chart, QEvent::MouseMove, {FiveAndAHalf, 260}, Qt::LeftButton);
  ChartOptions options;
  Editor().Decorate(options);
  ASSERT_TRUE(options.Preview);
  EXPECT_EQ(options.Preview->Machine, 1);
  EXPECT_EQ(options.Preview->At, 5); // before part 1's, from 5
  EXPECT_EQ(options.Preview->Text, QStringLiteral("→ 14"));
  EXPECT_EQ(Editor().Plan(), nullptr); // only shown so far
  const QImage previewed = Form->Chart()->Picture();
  EXPECT_NE(previewed, Rule);
  Mouse(chart, QEvent::MouseButtonRelease, {FiveAndAHalf, 260}, Qt::NoButton);
  EXPECT_EQ(Saved(), MovedCsv);
  // Those it moved are marked until the next change.
  options = {};
  Editor().Decorate(options);
  EXPECT_FALSE(options.Preview);
  EXPECT_EQ(options.Marked.size(), 3U);
  ASSERT_TRUE(options.Selected);
  EXPECT_EQ(options.Selected->Start, 7); // still chosen, where it went
}

TEST_F(Editing, AMoveIntoACircleIsRefusedWithItsReasonInATooltip) {
  ChooseAndMoveEarlier();
  const std::string moved = Saved();
  Editor().Choose(*shop::OperationAt(Form->Model().Shop, 1, 3));
  Press(QKeySequence(Qt::ALT | Qt::Key_Left));
  EXPECT_EQ(Editor().Refusal(), QString());
  // Now second on machine 3; first would close the circle.
  EXPECT_FALSE(Editor().MoveChosen(-1));
  EXPECT_TRUE(Editor().Refusal().startsWith(
      ui::Text("Так нельзя: операции ждали бы друг друга по кругу")))
      << Editor().Refusal().toStdString();
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), Editor().Refusal());
  // The refused move changed nothing; the one before it is undone next.
  Press(QKeySequence(Qt::CTRL | Qt::Key_Z));
  EXPECT_EQ(Saved(), moved);
}

TEST_F(Editing, APinIsKeptOrRefusedInABox) {
  Editor().Choose(*shop::OperationAt(Form->Model().Shop, 1, 3));
  BoxCatcher boxes;
  EXPECT_FALSE(Editor().PinChosen(5));
  ASSERT_EQ(boxes.Boxes.size(), 1U);
  EXPECT_EQ(boxes.Boxes.front().Caption,
            ui::Text(ui::texts::EditRefusedCaption));
  EXPECT_TRUE(Editor().OfTheRule());
  EXPECT_TRUE(Editor().PinChosen(9));
  EXPECT_EQ(Editor().Line().toStdString(),
            "План изменён вручную: длительность 13 (по правилу 11, +2)");
  // The tooltip of its bar says so, and no longer gives the rule's reasons.
  EXPECT_FALSE(Editor().OfTheRule());
  EXPECT_EQ(Editor().Bar({1, 3, 3, 9, 13}),
            QStringList{QStringLiteral("Начало закреплено: 9")});
  EXPECT_EQ(Editor().Bar({1, 2, 2, 5, 7}), QStringList{});
  ChartOptions options;
  Editor().Decorate(options);
  const std::vector<shop::ScheduledOperation> pinned{{1, 3, 3, 9, 13}};
  EXPECT_EQ(options.Pinned, pinned);
  Press(QKeySequence(Qt::CTRL | Qt::Key_Z));
  EXPECT_EQ(Editor().Plan(), nullptr);
}

// «Закрепить начало…» asks for the start, the operation's own proposed;
// what is no start is said, and an empty answer frees it.
TEST_F(Editing, ThePinsDialogTakesAStartOrNothing) {
  Editor().Choose(*shop::OperationAt(Form->Model().Shop, 1, 3));
  const auto answer = [this](const char *typed) {
    return WithDialog([this] { Editor().AskPin(); },
                      [typed](QDialog &dialog) {
                        auto *field = dialog.findChild<QLineEdit *>();
                        ASSERT_NE(field, nullptr);
                        if (std::string(typed) == "7") {
                          EXPECT_EQ(field->text(), QStringLiteral("7"));
                        }
                        field->setText(QString::fromUtf8(typed));
                        dialog.accept();
                      });
  };
  BoxCatcher boxes;
  ASSERT_TRUE(answer("7"));
  ASSERT_TRUE(answer("9"));
  EXPECT_EQ(Form->Chart()->Model().Schedule.Makespan, 13);
  ASSERT_TRUE(answer("девять"));
  ASSERT_EQ(boxes.Boxes.size(), 1U);
  EXPECT_EQ(boxes.Boxes.front().Text, ui::Text(ui::texts::PinNotANumber));
  ASSERT_TRUE(answer(""));
  EXPECT_EQ(Form->Chart()->Model().Schedule.Makespan, 11);
  EXPECT_EQ(Saved(), ExampleCsv);
}

TEST_F(Editing, BackToTheRuleDropsTheChanges) {
  ChooseAndMoveEarlier();
  ASSERT_NE(Editor().Plan(), nullptr);
  Editor().BackToRule();
  EXPECT_EQ(Editor().Plan(), nullptr);
  EXPECT_FALSE(Editor().Unsaved());
  EXPECT_EQ(Form->Chart()->height(), Form->height());
  Press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)); // nothing to redo
  EXPECT_EQ(Saved(), ExampleCsv);
}

TEST_F(Editing, APlanOpensOnlyWhenItFitsTheDataAndNamesTheLine) {
  WriteFile(Dir / "moved.csv", MovedCsv);
  std::string overlapping = MovedCsv;
  overlapping.replace(overlapping.find("1,2,2,8,10"), 10, "1,2,2,7,9");
  WriteFile(Dir / "bad.csv", overlapping);
  {
    BoxCatcher boxes;
    EXPECT_FALSE(
        Editor().OpenPlan(QString::fromStdString((Dir / "bad.csv").string())));
    ASSERT_EQ(boxes.Boxes.size(), 1U);
    EXPECT_EQ(boxes.Boxes.front().Text, ui::Text(ui::texts::PlanNotForData));
    EXPECT_TRUE(boxes.Boxes.front().Detail.contains(u"строка 7: "))
        << boxes.Boxes.front().Detail.toStdString();
  }
  EXPECT_EQ(Editor().Plan(), nullptr);
  EXPECT_TRUE(
      Editor().OpenPlan(QString::fromStdString((Dir / "moved.csv").string())));
  EXPECT_EQ(Editor().Line().toStdString(), MovedLine);
  EXPECT_FALSE(Editor().Unsaved()); // it is the file's
  EXPECT_EQ(Saved(), MovedCsv);
}

// With changes unsaved the close asks; its three answers. The result file
// is the rule's whatever was changed.
TEST_F(Editing, TheCloseAsksToSaveDiscardOrCancel) {
  ChooseAndMoveEarlier();
  ASSERT_TRUE(Editor().Unsaved());
  {
    BoxCatcher boxes;
    boxes.Choice = BoxChoice::Cancel;
    EXPECT_FALSE(Form->close());
    ASSERT_EQ(boxes.Boxes.size(), 1U);
    EXPECT_EQ(boxes.Boxes.front().Caption,
              ui::Text(ui::texts::UnsavedPlanCaption));
    EXPECT_EQ(boxes.Boxes.front().Discard, ui::Text(ui::texts::DialogDiscard));
  }
  EXPECT_TRUE(Form->isVisible());
  EXPECT_FALSE(fs::exists(Work() / "Optim_5.txt"));
  {
    // Save: its file dialog; cancelled there, the window stays too.
    BoxCatcher boxes;
    boxes.Choice = BoxChoice::Proceed;
    const fs::path plan = Dir / "kept.csv";
    EXPECT_TRUE(WithDialog([this] { EXPECT_FALSE(Form->close()); },
                           [](QDialog &dialog) { dialog.reject(); }));
    EXPECT_TRUE(Form->isVisible());
    EXPECT_TRUE(WithDialog([this] { EXPECT_TRUE(Form->close()); },
                           [&plan](QDialog &dialog) {
                             TypeFileName(
                                 dialog, QString::fromStdString(plan.string()));
                             dialog.accept();
                           }));
    EXPECT_EQ(ReadFile(plan), MovedCsv);
  }
  EXPECT_EQ(ReadFile(Work() / "Optim_5.txt"), ExampleResult);
}

TEST_F(Editing, DiscardClosesWithTheRulesResultAndASavedPlanDoesNotAsk) {
  ChooseAndMoveEarlier();
  {
    BoxCatcher boxes;
    boxes.Choice = BoxChoice::Discard;
    EXPECT_TRUE(Form->close());
    EXPECT_EQ(boxes.Boxes.size(), 1U);
  }
  EXPECT_EQ(ReadFile(Work() / "Optim_5.txt"), ExampleResult);

  TearDown();
  SetUp();
  ChooseAndMoveEarlier();
  static_cast<void>(Saved());
  BoxCatcher boxes;
  EXPECT_TRUE(Form->close());
  EXPECT_TRUE(boxes.Boxes.empty());
}

// What the stand-in search answers, and the pins it must be given (else it
// fails, and says so): set before the search's child is forked.
std::vector<std::int32_t> Answer;
std::vector<std::int32_t> PinsExpected;
constexpr const char *WrongPins = "stand-in: not the plan's pins";

shop::LoadError AnswersAsTold(const shop::SolverInput &input,
                              shop::SolverOutput &output) {
  if (input.Pins != PinsExpected) {
    return shop::DataError{WrongPins};
  }
  output.Starts = Answer;
  return std::nullopt;
}

// Writes its process's id to the file "searching" and waits for its end.
shop::LoadError Hangs(const shop::SolverInput &, shop::SolverOutput &) {
  WriteFile("searching.part", std::to_string(::getpid()));
  fs::rename("searching.part", "searching");
  std::this_thread::sleep_for(std::chrono::minutes(1));
  return std::nullopt;
}

class Improving : public Editing {
protected:
  void SetUp() override {
    Editing::SetUp();
    PlanImprovement::Solve = AnswersAsTold;
    const std::vector<shop::Time> &rule = Form->Model().Schedule.Starts;
    Answer.assign(rule.begin(), rule.end());
    PinsExpected.assign(rule.size(), -1);
  }
  void TearDown() override {
    PlanImprovement::Solve = nullptr;
    Editing::TearDown();
  }
  // Improve asked for, until a box answers it.
  void ImproveUntilABox(BoxCatcher &boxes) {
    Editor().Improve();
    EXPECT_TRUE(Editor().Improving());
    EXPECT_TRUE(Editor().Line().endsWith(ui::Text(ui::texts::ImprovingLine)));
    ASSERT_TRUE(RunUntil([&boxes] { return !boxes.Boxes.empty(); }, Soon));
    EXPECT_FALSE(Editor().Improving());
    EXPECT_FALSE(Editor().Line().endsWith(ui::Text(ui::texts::ImprovingLine)));
  }
};

// The rule's own schedule is shorter than the plan moved by hand, part 3's
// first operation pinned at 0 where both have it: offered with both
// makespans; kept, nothing changes; accepted, it is one change, the pin
// kept, undone at once.
TEST_F(Improving, AShorterPlanIsOfferedAndTakenAsOneChange) {
  ChooseAndMoveEarlier();
  const std::uint32_t first = *shop::OperationAt(Form->Model().Shop, 3, 1);
  Editor().Choose(first);
  ASSERT_TRUE(Editor().PinChosen(0));
  PinsExpected[first] = 0;
  for (const bool accepted : {false, true}) {
    BoxCatcher boxes;
    boxes.Answer = accepted;
    ImproveUntilABox(boxes);
    ASSERT_EQ(boxes.Boxes.size(), 1U);
    EXPECT_EQ(boxes.Boxes.front().Text.toStdString(),
              "Найден план длительностью 11 (ваш 14)");
    EXPECT_EQ(boxes.Boxes.front().Proceed, ui::Text(ui::texts::AcceptImproved));
    EXPECT_EQ(boxes.Boxes.front().Cancel, ui::Text(ui::texts::KeepMine));
    EXPECT_EQ(boxes.Boxes.front().Detail, ui::Text(ui::texts::ImprovedDetail));
    EXPECT_EQ(Saved(), accepted ? ExampleCsv : MovedCsv);
  }
  EXPECT_EQ(Editor().Line().toStdString(),
            "План изменён вручную: длительность 11 (по правилу 11, +0)");
  EXPECT_EQ(Editor().Bar({3, 1, 3, 0, 3}),
            QStringList{QStringLiteral("Начало закреплено: 0")});
  Press(QKeySequence(Qt::CTRL | Qt::Key_Z));
  EXPECT_EQ(Saved(), MovedCsv);
}

// What the plan cannot take is never offered: a plan no shorter is said to
// be so; one that moves a pinned operation, or that the checker fails,
// is a failure of the search. The plan stays as it was.
TEST_F(Improving, APlanNoShorterOrFaultyIsNotOffered) {
  struct Case {
    const char *Name;
    bool Pinned; // part 1's last operation at 9; else the plan moved
    std::vector<std::int32_t> Starts; // none: the plan's own
    const char *Text;                 // of the failure; none: no shorter
  };
  const std::vector<std::int32_t> rule = Answer;
  const shop::Instance &data = Form->Model().Shop;
  const std::uint32_t last = *shop::OperationAt(data, 1, 3);
  std::vector<std::int32_t> overlapping = rule;
  overlapping[*shop::OperationAt(data, 1, 2)] -= 1; // on part 2's first
  const Case cases[] = {
      {"ThePlansOwn", false, {}, nullptr},
      {"OneThatMovesAPin", true, rule,
       shop::messages::SolverScheduleInfeasible},
      {"OneTheCheckerFails", true, overlapping,
       shop::messages::SolverScheduleInfeasible},
  };
  for (const Case &each : cases) {
    SCOPED_TRACE(each.Name);
    Editor().BackToRule();
    PinsExpected.assign(rule.size(), -1);
    if (each.Pinned) {
      Editor().Choose(last);
      ASSERT_TRUE(Editor().PinChosen(9));
      PinsExpected[last] = 9;
    } else {
      ChooseAndMoveEarlier();
    }
    const std::vector<shop::Time> &shown =
        Form->Chart()->Model().Schedule.Starts;
    Answer = each.Starts.empty()
                 ? std::vector<std::int32_t>(shown.begin(), shown.end())
                 : each.Starts;
    const std::string before = Saved();
    BoxCatcher boxes;
    boxes.Answer = true;
    ImproveUntilABox(boxes);
    ASSERT_EQ(boxes.Boxes.size(), 1U);
    if (each.Text) {
      EXPECT_EQ(boxes.Boxes.front().Icon, QMessageBox::Warning);
      EXPECT_EQ(boxes.Boxes.front().Text, ui::Text(each.Text));
    } else {
      EXPECT_EQ(boxes.Boxes.front().Icon, QMessageBox::Information);
      EXPECT_EQ(boxes.Boxes.front().Text.toStdString(),
                "Плана короче 14 с закреплёнными на месте операциями не "
                "найдено.");
    }
    EXPECT_EQ(Saved(), before);
  }
}

// A search from a plan that is no longer shown ends at once, its process
// with it: the plan edited meanwhile, the data changed, the window closed.
TEST_F(Improving, TheSearchEndsWhenItsPlanIsGone) {
  PlanImprovement::Solve = Hangs;
  const std::vector<std::pair<const char *, std::function<void()>>> ends{
      {"Undone", [this] { Press(QKeySequence(Qt::CTRL | Qt::Key_Z)); }},
      {"TheDataFollowed",
       [this] {
         WriteFile(Dir / "shop.txt", TwoRowsData);
         Form->Data().Follow();
       }},
      {"TheWindowClosed", [this] { Form.reset(); }},
  };
  for (const auto &[name, end] : ends) {
    SCOPED_TRACE(name);
    if (!Form) {
      TearDown();
      SetUp();
      PlanImprovement::Solve = Hangs;
    }
    WriteFile(Dir / "shop.txt", ExampleData);
    Form->Data().Follow();
    ChooseAndMoveEarlier();
    fs::remove(Work() / "searching");
    BoxCatcher boxes;
    Editor().Improve();
    ASSERT_TRUE(
        RunUntil([this] { return fs::exists(Work() / "searching"); }, Soon));
    const pid_t child = std::stoi(ReadFile(Work() / "searching"));
    end();
    if (Form) {
      EXPECT_FALSE(Editor().Improving());
    }
    EXPECT_EQ(::kill(child, 0), -1);
    EXPECT_EQ(errno, ESRCH);
    RunFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(boxes.Boxes.empty());
  }
}

// Data the user asks for while the plan has unsaved changes: the close's
// question first; cancelled, the data and the plan stay; discarded, the
// new data come and the plan goes. The watch's quiet follow asks nothing.
TEST_F(Editing, OtherDataAskFirstWhileThePlanIsUnsaved) {
  const fs::path other = Dir / "other.txt";
  WriteFile(other, TwoRowsData);
  const std::vector<std::pair<const char *, std::function<void()>>> asks{
      {"F5",
       [this] {
         WriteFile(Dir / "shop.txt", TwoRowsData);
         Press(QKeySequence(Qt::Key_F5));
       }},
      {"AnExample",
       [this, &other] {
         emit Form->findChild<ChartMenu *>()->ExampleAsked(other.string());
       }},
      {"ARecentFile",
       [this, &other] {
         emit Form->findChild<ChartMenu *>()->RecentAsked(other.string());
       }},
      {"ADrop",
       [this, &other] {
         QMimeData data;
         data.setUrls(
             {QUrl::fromLocalFile(QString::fromStdString(other.string()))});
         // To the window, as the system's drag comes: entered, then dropped.
         QWindow *window = Form->windowHandle();
         QDragEnterEvent enter({100, 100}, Qt::CopyAction, &data,
                               Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(window, &enter);
         QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data,
                         Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(window, &drop);
         RunFor(std::chrono::milliseconds(50));
       }},
  };
  for (const auto &[name, ask] : asks) {
    for (const BoxChoice choice : {BoxChoice::Cancel, BoxChoice::Discard}) {
      SCOPED_TRACE(std::string(name) +
                   (choice == BoxChoice::Cancel ? " cancelled" : " discarded"));
      TearDown();
      SetUp();
      ChooseAndMoveEarlier();
      BoxCatcher boxes;
      boxes.Choice = choice;
      ask();
      ASSERT_EQ(boxes.Boxes.size(), 1U);
      EXPECT_EQ(boxes.Boxes.front().Caption,
                ui::Text(ui::texts::UnsavedPlanCaption));
      const bool kept = choice == BoxChoice::Cancel;
      EXPECT_EQ(shop::ScheduleCsv(Form->Data().Model()) == ExampleCsv, kept);
      EXPECT_EQ(Editor().Plan() != nullptr, kept);
    }
  }
  TearDown();
  SetUp();
  ChooseAndMoveEarlier();
  BoxCatcher boxes;
  WriteFile(Dir / "shop.txt", TwoRowsData);
  Form->Data().Follow();
  EXPECT_TRUE(boxes.Boxes.empty());
  EXPECT_NE(shop::ScheduleCsv(Form->Data().Model()), ExampleCsv);
  EXPECT_EQ(Editor().Plan(), nullptr);
}

// The same hand in the readable view, at the whole span and zoomed in: the
// drag moves as in the classic picture, and the view draws the marks.
TEST_F(Editing, TheReadableViewTakesTheSameDragAtEveryZoomAndDrawsTheMarks) {
  ChartView *chart = Form->Chart();
  Press(QKeySequence(Qt::CTRL | Qt::Key_G));
  ASSERT_TRUE(chart->Readable());
  const std::uint32_t op = *shop::OperationAt(Form->Model().Shop, 3, 3);
  const auto barOf = [chart](std::uint32_t each) {
    const ReadableLayout layout = chart->ReadableNow();
    const int machine = chart->Model().Shop.Operations[each].Machine;
    for (const ReadableRow &row : layout.Rows) {
      if (row.Machine == machine) {
        return layout.BarOf(row, each);
      }
    }
    return QRectF();
  };
  for (const double zoom : {1.0, 2.5}) {
    SCOPED_TRACE(zoom);
    chart->FitToWindow();
    chart->ZoomAbout(zoom, static_cast<int>(chart->ReadableNow().XOf(6.5)));
    const QRectF bar = barOf(op);
    const QPoint from = bar.center().toPoint();
    const QPoint to(static_cast<int>(chart->ReadableNow().XOf(5.5)), from.y());
    Mouse(chart, QEvent::MouseButtonPress, from, Qt::LeftButton);
    Mouse(chart, QEvent::MouseMove, to, Qt::LeftButton);
    ChartOptions options;
    Editor().Decorate(options);
    ASSERT_TRUE(options.Preview);
    EXPECT_EQ(options.Preview->At, 5);
    // The line where it would go, in ink, at that time.
    const QImage previewed = chart->Picture();
    const int line = static_cast<int>(std::lround(chart->ReadableNow().XOf(5)));
    EXPECT_EQ(previewed.pixelColor(line, from.y()), QColor(0x20, 0x20, 0x20));
    Mouse(chart, QEvent::MouseButtonRelease, to, Qt::NoButton);
    EXPECT_EQ(Saved(), MovedCsv);
    EXPECT_EQ(Editor().Line().toStdString(), MovedLine);

    // Those moved framed in yellow under black dashes; the chosen one in
    // black round a white line.
    const QImage marked = chart->Picture();
    options = {};
    Editor().Decorate(options);
    ASSERT_FALSE(options.Marked.empty());
    for (const shop::ScheduledOperation &each : options.Marked) {
      const std::uint32_t moved =
          *shop::OperationAt(Form->Model().Shop, each.Part, each.Step);
      const QRectF box = barOf(moved);
      // The chosen one is framed as such; others may be out of sight.
      if (moved == op || !chart->ReadableNow().Plot.contains(box.toRect())) {
        continue;
      }
      bool yellow = false;
      bool dark = false;
      const int x = static_cast<int>(std::floor(box.left())) - 1;
      for (int y = static_cast<int>(box.top()); y < box.bottom(); ++y) {
        const QColor pixel = marked.pixelColor(x, y);
        yellow = yellow || pixel == MarkColour;
        dark = dark || qGray(pixel.rgb()) < 0x40;
      }
      EXPECT_TRUE(yellow && dark) << each.Part << "," << each.Step;
    }
    const QRectF chosen = barOf(op);
    EXPECT_EQ(marked.pixelColor(static_cast<int>(chosen.center().x()),
                                static_cast<int>(chosen.top()) - 2),
              QColor(0x20, 0x20, 0x20));
    Press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    ASSERT_EQ(Editor().Plan(), nullptr);
  }
  // Alt+Right there too, and a pin's corner in ink on its bar.
  chart->FitToWindow();
  Editor().Choose(op);
  Press(QKeySequence(Qt::ALT | Qt::Key_Left));
  EXPECT_EQ(Saved(), MovedCsv);
  Press(QKeySequence(Qt::ALT | Qt::Key_Right));
  EXPECT_EQ(Saved(), ExampleCsv);
  Editor().Choose(*shop::OperationAt(Form->Model().Shop, 1, 3));
  ASSERT_TRUE(Editor().PinChosen(9));
  const QRectF pinned = barOf(*shop::OperationAt(Form->Model().Shop, 1, 3));
  EXPECT_EQ(chart->Picture().pixelColor(
                static_cast<int>(std::ceil(pinned.left())) + 1,
                static_cast<int>(pinned.top()) + 2),
            QColor(0x20, 0x20, 0x20));
  // A press on empty space pans, and chooses nothing.
  const ReadableLayout layout = chart->ReadableNow();
  const QPoint empty(layout.Plot.right() - 2, layout.Plot.bottom() - 2);
  ASSERT_FALSE(chart->OperationAt(empty));
  Mouse(chart, QEvent::MouseButtonPress, empty, Qt::LeftButton);
  EXPECT_EQ(chart->cursor().shape(), Qt::ClosedHandCursor);
  Mouse(chart, QEvent::MouseButtonRelease, empty, Qt::NoButton);
  EXPECT_FALSE(Editor().Chosen());
}

} // namespace
