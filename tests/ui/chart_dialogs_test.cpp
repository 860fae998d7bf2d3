// The dialogs of the chart's commands, driven as a user would: what they
// propose, what they say, and what the choice in them does.
#include "box_catcher.h"
#include "chart/chart_commands.h"
#include "chart/chart_image.h"
#include "chart/chart_menu.h"
#include "chart/size_dialog.h"
#include "chart_colors.h"
#include "child_process.h"
#include "desktop/qt_in_russian.h"
#include "document/recent_files.h"
#include "example_data.h"
#include "files.h"
#include "main_window.h"
#include "modal_dialog.h"
#include "pdf_page.h"
#include "source_loader.h"
#include "temp_dir.h"
#include "ui_texts.h"
#include "window_command.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Qt's translations come and go with every file dialog; the language
// change they leave behind must not put Qt's English on our buttons.
// Each key of the menu's actions and the signal it gives, on the rule's
// chart and on an optimal one, which has only copy, save, print, the
// schedule's save and close; the keys the commands have always had among
// them (Qt's standard keys may add others).
TEST(ChartMenuKeys, GiveTheirSignalOnTheKindsOfChartThatHaveThem) {
  struct KeyCase {
    QKeySequence Keys;
    void (ChartMenu::*Asked)();
    bool Optimal; // an optimal chart has it too
  };
  const KeyCase cases[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_O), &ChartMenu::OpenAsked, false},
      {QKeySequence(Qt::CTRL | Qt::Key_V), &ChartMenu::PasteAsked, false},
      {QKeySequence(Qt::CTRL | Qt::Key_C), &ChartMenu::CopyAsked, true},
      {QKeySequence(Qt::CTRL | Qt::Key_S), &ChartMenu::SaveAsked, true},
      {QKeySequence(Qt::CTRL | Qt::Key_P), &ChartMenu::PrintAsked, true},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
       &ChartMenu::SaveScheduleAsked, true},
      {QKeySequence(Qt::CTRL | Qt::Key_T), &ChartMenu::StepsAsked, false},
      {QKeySequence(Qt::CTRL | Qt::Key_I), &ChartMenu::QualityAsked, false},
      {QKeySequence(Qt::Key_F5), &ChartMenu::ReloadAsked, false},
      {QKeySequence(Qt::CTRL | Qt::Key_Q), &ChartMenu::CloseAsked, true},
      {QKeySequence(Qt::CTRL | Qt::Key_W), &ChartMenu::CloseAsked, true},
  };
  for (const ChartKind kind : {ChartKind::Rule, ChartKind::Optimal}) {
    QWidget window;
    auto *chart = new QWidget(&window);
    const ChartMenu *menu = new ChartMenu(kind, chart);
    for (const KeyCase &c : cases) {
      const std::string name = c.Keys.toString().toStdString();
      QAction *action = WindowCommand(window, c.Keys);
      if (kind == ChartKind::Optimal && !c.Optimal) {
        EXPECT_EQ(action, nullptr) << name;
        continue;
      }
      ASSERT_NE(action, nullptr) << name;
      int asked = 0;
      const QMetaObject::Connection heard =
          QObject::connect(menu, c.Asked, [&asked] { ++asked; });
      action->trigger();
      QObject::disconnect(heard);
      EXPECT_EQ(asked, 1) << name;
    }
    // The critical path's toggle, on the rule's chart only.
    QAction *path = WindowCommand(window, QKeySequence(Qt::CTRL | Qt::Key_K));
    ASSERT_EQ(path != nullptr, kind == ChartKind::Rule);
    if (path) {
      std::vector<bool> shown;
      QObject::connect(menu, &ChartMenu::CriticalPathShown,
                       [&shown](bool on) { shown.push_back(on); });
      path->trigger();
      path->trigger();
      EXPECT_EQ(shown, (std::vector<bool>{true, false}));
    }
  }
}

TEST(SizeDialog, ButtonsStayRussianAfterAFileDialog) {
  QWidget window;
  window.show();
  { const QtInRussian fileDialog; }
  SizeDialog dialog(&window, {858, 464});
  dialog.show();
  QCoreApplication::processEvents();
  const auto *buttons = dialog.findChild<QDialogButtonBox *>();
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text().toStdString(),
            ui::texts::DialogOk);
  EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text().toStdString(),
            ui::texts::DialogCancel);
}

// A window manager writes the caption in bold beside the frame's icon and
// three buttons, each about as wide as the bar is high.
TEST(SizeDialog, HasRoomForItsCaptionInTheTitleBar) {
  SizeDialog dialog(nullptr, {858, 464});
  dialog.show();
  QFont bold = dialog.font();
  bold.setBold(true);
  EXPECT_GE(dialog.width(),
            QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) +
                4 * dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight));
}

// A shown main window over the example in shop.txt, in a working
// directory of its own.
class Dialogs : public testing::Test {
protected:
  void SetUp() override {
    // Each test from no recent files, whichever ran before it in this
    // process (the settings are the test run's own).
    QSettings(QSettings::NativeFormat, QSettings::UserScope,
              ui::Text(ui::texts::DesktopFileName),
              ui::Text(ui::texts::DesktopFileName))
        .clear();
    fs::create_directory(Work());
    Previous = fs::current_path();
    fs::current_path(Work());
    WriteFile(Data(), ExampleData);
    Form = std::make_unique<MainWindow>(Data().string());
    Form->show();
  }
  void TearDown() override {
    Form.reset();
    fs::current_path(Previous);
  }
  [[nodiscard]] fs::path Work() const { return Dir / "work"; }
  [[nodiscard]] fs::path Data() const { return Dir / "shop.txt"; }
  [[nodiscard]] QAction *Command(QKeySequence keys) const {
    return WindowCommand(*Form, keys);
  }
  static QString Text(const fs::path &path) {
    return QString::fromStdString(path.string());
  }

  TempDir Dir;
  fs::path Previous;
  std::unique_ptr<MainWindow> Form;
};

TEST_F(Dialogs, SavesProposeTheDataFilesStemInTheFolderLastUsed) {
  fs::create_directory(Dir / "plans");
  const QKeySequence saveSchedule(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
  ASSERT_TRUE(WithDialog(Command(saveSchedule), [&](QDialog &shown) {
    auto &dialog = static_cast<QFileDialog &>(shown);
    // At first the working directory.
    EXPECT_EQ(dialog.selectedFiles(), QStringList{Text(Work() / "shop.csv")});
    dialog.selectNameFilter(ui::Text(ui::texts::SheetFilter));
    TypeFileName(dialog, Text(Dir / "plans" / "week.csv"));
    shown.accept();
  }));
  // The type chosen: the table for a spreadsheet.
  EXPECT_TRUE(ReadFile(Dir / "plans" / "week.csv")
                  .starts_with("\xEF\xBB\xBF"
                               "Деталь;Шаг;"));

  ASSERT_TRUE(WithDialog(
      Command(QKeySequence(Qt::CTRL | Qt::Key_S)), [&](QDialog &shown) {
        auto &dialog = static_cast<QFileDialog &>(shown);
        EXPECT_EQ(dialog.selectedFiles(),
                  QStringList{Text(Dir / "plans" / "shop.png")});
        dialog.reject();
      }));
}

TEST_F(Dialogs, OpenOffersDataFilesAndAnyFileAndShowsTheOneChosen) {
  WriteFile(Dir / "two.txt", TwoRowsData);
  ASSERT_TRUE(WithDialog(
      Command(QKeySequence(Qt::CTRL | Qt::Key_O)), [&](QDialog &shown) {
        auto &dialog = static_cast<QFileDialog &>(shown);
        EXPECT_EQ(dialog.nameFilters(),
                  (QStringList{ui::Text(ui::texts::DataFilter),
                               ui::Text(ui::texts::OrLibFilter),
                               ui::Text(ui::texts::TaillardFilter),
                               ui::Text(ui::texts::JsonFilter),
                               ui::Text(ui::texts::TableFilter),
                               ui::Text(ui::texts::AllFilesFilter)}));
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        TypeFileName(dialog, Text(Dir / "two.txt"));
        shown.accept();
      }));
  EXPECT_EQ(Form->Model().SourcePath, (Dir / "two.txt").string());
}

// The entries of the recent files' submenu as the context menu shows them.
QStringList RecentEntries(MainWindow &form) {
  emit form.Chart()->customContextMenuRequested(QPoint(10, 10));
  QStringList entries;
  for (QMenu *menu : form.Chart()->findChildren<QMenu *>()) {
    for (const QAction *entry : menu->actions()) {
      if (entry->menu() && entry->text() == ui::Text(ui::texts::RecentFiles)) {
        for (const QAction *file : entry->menu()->actions()) {
          entries << file->text();
        }
      }
    }
    menu->hide();
  }
  return entries;
}

// «Примеры» lists the example files installed beside the program, and one
// chosen opens as any file does.
TEST_F(Dialogs, ExamplesOpenFromTheMenu) {
  ChartMenu::ExamplesFolder = ALGORITHM5_EXAMPLES;
  emit Form->Chart()->customContextMenuRequested(QPoint(10, 10));
  QAction *first = nullptr;
  QStringList titles;
  for (QMenu *menu : Form->Chart()->findChildren<QMenu *>()) {
    for (QAction *entry : menu->actions()) {
      if (entry->menu() && entry->text() == ui::Text(ui::texts::Examples)) {
        for (QAction *example : entry->menu()->actions()) {
          titles << example->text();
          first = first ? first : example;
        }
      }
    }
    menu->hide();
  }
  ChartMenu::ExamplesFolder.clear();
  EXPECT_EQ(titles,
            (QStringList{"Фишер и Томпсон 6 × 6: правило 67, оптимум 55",
                         "Правило далеко от оптимума: 60 против 35",
                         "Неделя планировщика: 41 час против 40"}));
  ASSERT_NE(first, nullptr);
  first->trigger();
  EXPECT_EQ(Form->Model().SourcePath,
            std::string(ALGORITHM5_EXAMPLES) + "/ft06.txt");
  EXPECT_EQ(Form->Model().Schedule.Makespan, 67);
}

TEST_F(Dialogs, RecentFilesAreThoseOpenedNewestFirst) {
  EXPECT_TRUE(RecentEntries(*Form).isEmpty()); // the start adds none
  WriteFile(Dir / "a.txt", TwoRowsData);
  WriteFile(Dir / "b & c.txt", ExampleData);
  WriteFile(Dir / "bad.txt", "1 0\n0 3\n>\n 1 1\n");
  ASSERT_TRUE(Form->Data().Open((Dir / "a.txt").string()));
  ASSERT_TRUE(Form->Data().Open((Dir / "b & c.txt").string()));
  {
    BoxCatcher boxes; // a file that does not load is no recent one
    ASSERT_FALSE(Form->Data().Open((Dir / "bad.txt").string()));
  }
  EXPECT_EQ(RecentFiles::List(),
            (std::vector<std::string>{(Dir / "b & c.txt").string(),
                                      (Dir / "a.txt").string()}));
  // An ampersand is shown, not taken for a shortcut's mark.
  EXPECT_EQ(RecentEntries(*Form),
            (QStringList{Text(Dir / "b && c.txt"), Text(Dir / "a.txt")}));
}

// A file named on the command line joins them once it loads, by its whole
// path; the program's own file (the fixture's) does not.
TEST_F(Dialogs, AFileNamedAtStartJoinsTheRecentFilesOnceItLoads) {
  EXPECT_TRUE(RecentFiles::List().empty());
  WriteFile(Work() / "bad.txt", "1 0\n0 3\n>\n 1 1\n");
  {
    const BoxCatcher boxes;
    const MainWindow bad(
        shop::ProgramSource{"bad.txt", std::nullopt, shop::SourceKind::Named});
  }
  EXPECT_TRUE(RecentFiles::List().empty());
  WriteFile(Work() / "named.txt", TwoRowsData);
  const MainWindow named(
      shop::ProgramSource{"named.txt", std::nullopt, shop::SourceKind::Named});
  EXPECT_EQ(RecentFiles::List(),
            std::vector<std::string>{(Work() / "named.txt").string()});
}

TEST_F(Dialogs, ARecentFileOpensFromTheMenu) {
  WriteFile(Dir / "a.txt", TwoRowsData);
  ASSERT_TRUE(Form->Data().Open((Dir / "a.txt").string()));
  ASSERT_TRUE(Form->Data().Open(Data().string()));
  emit Form->Chart()->customContextMenuRequested(QPoint(10, 10));
  QAction *recent = nullptr;
  for (const QMenu *menu : Form->Chart()->findChildren<QMenu *>()) {
    for (QAction *entry : menu->actions()) {
      if (entry->text() == Text(Dir / "a.txt")) {
        recent = entry;
      }
    }
  }
  ASSERT_NE(recent, nullptr);
  recent->trigger();
  EXPECT_EQ(Form->Model().SourcePath, (Dir / "a.txt").string());
  EXPECT_EQ(RecentFiles::List().front(), (Dir / "a.txt").string());
}

// Saves keep off the data file shown, the one opened too.
TEST_F(Dialogs, NothingIsSavedOntoTheFileOpened) {
  const fs::path opened = Dir / "opened.txt";
  WriteFile(opened, TwoRowsData);
  ASSERT_TRUE(Form->Data().Open(opened.string()));
  BoxCatcher boxes;
  {
    ChartCommands commands(Form->Chart());
    commands.SaveScheduleAs(Text(opened));
  }
  ASSERT_EQ(boxes.Boxes.size(), 1U);
  EXPECT_EQ(boxes.Boxes[0].Text.toStdString(), ui::texts::WriteIsSource);
  EXPECT_EQ(ReadFile(opened), TwoRowsData);
}

// The print dialog's widget of this class with this text.
template <typename Widget>
Widget *Labelled(const QDialog &dialog, const char *text) {
  for (Widget *widget : dialog.findChildren<Widget *>()) {
    if (widget->text() == ui::Text(text)) {
      return widget;
    }
  }
  return nullptr;
}

// Points Qt's print dialog at a PDF file instead of a printer.
void PrintToFile(const QDialog &dialog, const fs::path &pdf) {
  auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
  auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
  ASSERT_NE(printers, nullptr);
  ASSERT_NE(file, nullptr);
  printers->setCurrentIndex(
      printers->findText(QStringLiteral("PDF"), Qt::MatchContains));
  ASSERT_GE(printers->currentIndex(), 0);
  file->setText(QString::fromStdString(pdf.string()));
}

TEST_F(Dialogs, PrintsInEconomyColoursWhenChosenAndKeepsTheChoice) {
  const QKeySequence print(Qt::CTRL | Qt::Key_P);
  const fs::path pdf = Dir / "printed.pdf";
  ASSERT_TRUE(WithDialog(Command(print), [&](QDialog &dialog) {
    auto *economy = Labelled<QCheckBox>(dialog, ui::texts::EconomyColours);
    ASSERT_NE(economy, nullptr);
    EXPECT_FALSE(economy->isChecked()); // off at first
    economy->setChecked(true);
    PrintToFile(dialog, pdf);
    dialog.accept();
  }));
  const QImage page = PdfPage(Dir, pdf.string());
  ASSERT_FALSE(page.isNull());
  int purple = 0;
  int black = 0;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      purple += page.pixelColor(x, y) == support::Purple;
      black += page.pixelColor(x, y) == Qt::black;
    }
  }
  EXPECT_EQ(purple, 0);
  EXPECT_GT(black, 0);

  ASSERT_TRUE(WithDialog(Command(print), [&](QDialog &dialog) {
    auto *economy = Labelled<QCheckBox>(dialog, ui::texts::EconomyColours);
    ASSERT_NE(economy, nullptr);
    EXPECT_TRUE(economy->isChecked());
    dialog.reject();
  }));
}

// While the data file on disk does not read, a page says that the chart
// shows its last data that did, and since when.
TEST_F(Dialogs, APrintedPageTellsOfTheDataFileUnread) {
  WriteFile(Data(), "1 0\n0 3\n>\n 1 1\n");
  testing::internal::CaptureStderr(); // the quiet reload's line
  Form->Data().Follow();
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(Form->Data().Unread());
  const fs::path pdf = Dir / "printed.pdf";
  ASSERT_TRUE(WithDialog(Command(QKeySequence(Qt::CTRL | Qt::Key_P)),
                         [&](QDialog &dialog) {
                           PrintToFile(dialog, pdf);
                           dialog.accept();
                         }));
  const support::Outcome text = support::RunToEnd(
      {"pdftotext", pdf.string(), "-"}, {support::InheritedEnvironment(), {}},
      std::chrono::seconds(60));
  const std::string since = Form->Data()
                                .Unread()
                                ->Since.toString(QStringLiteral("HH:mm:ss"))
                                .toStdString();
  EXPECT_NE(text.Stdout.find("Файл данных: shop.txt (не читается с " + since +
                             ": на диаграмме последние верные данные) · "),
            std::string::npos)
      << text.Stdout;
}

// What a view's delegate shows in a cell, as it paints it.
struct ShownText : QStyledItemDelegate {
  using QStyledItemDelegate::initStyleOption;
};
QString Shown(QAbstractItemView &view, const QModelIndex &index) {
  QStyleOptionViewItem option;
  option.initFrom(&view);
  QAbstractItemDelegate *delegate = view.itemDelegateForIndex(index);
  auto *styled = qobject_cast<QStyledItemDelegate *>(delegate);
  EXPECT_NE(styled, nullptr);
  if (styled) {
    (styled->*(&ShownText::initStyleOption))(&option, index);
  }
  return option.text;
}

// Qt's words that its translation lacks ("Folder"), and the sizes Qt writes
// in English units ("KiB") whatever the language, in Russian; every
// column as wide as what it shows.
TEST_F(Dialogs, FileDialogsAreRussianInColumnsThatFit) {
  fs::create_directory(Work() / "plans");
  WriteFile(Work() / "week.txt", std::string(1116, ' '));
  QStringList shown;
  ASSERT_TRUE(WithDialog(
      Command(QKeySequence(Qt::CTRL | Qt::Key_O)), [&](QDialog &dialog) {
        auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
        ASSERT_NE(list, nullptr);
        // The model reads the folder in a thread of its own.
        QAbstractItemModel *files = list->model();
        const QModelIndex root = list->rootIndex();
        for (int i = 0; i < 500 && files->rowCount(root) < 2; ++i) {
          QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(files->rowCount(root), 2);
        const QFontMetrics metrics(list->font());
        for (int row = 0; row < files->rowCount(root); ++row) {
          for (int column = 1; column < files->columnCount(root); ++column) {
            const QString text = Shown(*list, files->index(row, column, root));
            shown << text;
            EXPECT_LE(metrics.horizontalAdvance(text),
                      list->header()->sectionSize(column))
                << text.toStdString();
          }
        }
        dialog.reject();
      }));
  EXPECT_TRUE(shown.contains(QStringLiteral("Папка")))
      << shown.join(u'|').toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("1,09 КиБ")))
      << shown.join(u'|').toStdString();
}

// The recent files' settings file, where QSettings keeps it.
fs::path RecentFilesSettings() {
  const QString name = ui::Text(ui::texts::DesktopFileName);
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, name, name)
      .fileName()
      .toStdString();
}

// The list as QSettings reads the file at path: a copy at a name of its
// own, which QSettings' cache has never seen.
QStringList AsQSettingsReadsIt(const fs::path &path, const fs::path &copy) {
  fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
  return QSettings(QString::fromStdString(copy.string()), QSettings::IniFormat)
      .value(QStringLiteral("RecentFiles"))
      .toStringList();
}

// Kept in QSettings' INI form, read and written by the program itself: each
// reads what the other wrote.
TEST(RecentFilesSettings, AreReadAndWrittenInQSettingsForm) {
  const TempDir dir;
  const fs::path file = RecentFilesSettings();
  const std::vector<std::string> names = {"/tmp/a b.txt",
                                          "/x,y\"z\\w;q=r#s",
                                          "/д/ё.txt",
                                          " lead ",
                                          "@at",
                                          "tab\there",
                                          "nl\nx",
                                          "\x01"
                                          "abc"};
  QStringList texts;
  for (const std::string &name : names) {
    texts << QString::fromStdString(name);
  }
  fs::remove(file);
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    RecentFiles::Add(*name);
  }
  EXPECT_EQ(RecentFiles::List(), names);
  EXPECT_EQ(AsQSettingsReadsIt(file, dir.Path() / "ours.conf"), texts);

  {
    QSettings(QString::fromStdString((dir.Path() / "qt.conf").string()),
              QSettings::IniFormat)
        .setValue(QStringLiteral("RecentFiles"), texts);
  }
  fs::copy_file(dir.Path() / "qt.conf", file,
                fs::copy_options::overwrite_existing);
  EXPECT_EQ(RecentFiles::List(), names);

  // One file: QSettings reads a single string, as it writes one.
  fs::remove(file);
  RecentFiles::Add("/one, two");
  EXPECT_EQ(AsQSettingsReadsIt(file, dir.Path() / "one.conf"),
            QStringList{QStringLiteral("/one, two")});
  fs::remove(file);
}

// A link planted in a shared settings folder by another user is not
// written through: the file it points at stays as it was.
TEST(RecentFilesSettings, AreNeverWrittenThroughAnotherUsersLink) {
  const TempDir dir;
  const fs::path file = RecentFilesSettings();
  fs::remove(file);
  fs::create_directories(file.parent_path());
  WriteFile(dir.Path() / "victim", "root's own\n");
  fs::create_symlink(dir.Path() / "victim", file);
  // Only root may give it away.
  if (geteuid() != 0 || lchown(file.c_str(), 65534, 65534) != 0) {
    fs::remove(file);
    GTEST_SKIP() << "only root can plant another user's link";
  }
  RecentFiles::Add("/week.txt");
  EXPECT_EQ(ReadFile(dir.Path() / "victim"), "root's own\n");
  fs::remove(file);
}

} // namespace
