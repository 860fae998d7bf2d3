#include "chart_menu.h"

#include "chart.h"
#include "chart/chart_image.h"
#include "chart_export.h"
#include "chart_paper.h"
#include "desktop/message_box.h"
#include "desktop/qt_in_russian.h"
#include "document/recent_files.h"
#include "schedule_table.h"
#include "size_dialog.h"
#include "steps/steps_window.h"
#include "sys/file_writer.h"
#include "ui_texts.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace {

using ui::Text;

void ShowSaveError(const QString &text, const QString &detail) {
  ShowWarning(Text(ui::texts::SaveErrorCaption), text, detail);
}

// The module for SVG and printing, or a box that says why there is none.
ChartPaper *Paper() {
  QString unavailable;
  ChartPaper *paper = LoadChartPaper(unavailable);
  if (!paper) {
    ShowWarning(Text(ui::texts::PaperUnavailableCaption),
                Text(ui::texts::PaperUnavailable), unavailable);
  }
  return paper;
}

void ReportSave(std::error_code failed, const QString &name) {
  if (failed == shop::WriteRefusal::KeptFile) {
    ShowSaveError(Text(ui::texts::SaveIsSource), name);
  } else if (failed == shop::WriteRefusal::ForeignLink) {
    ShowSaveError(Text(ui::texts::SaveIsForeignLink), name);
  } else if (failed) {
    ShowSaveError(Text(ui::texts::SaveFailed),
                  name + u'\n' + QString::fromStdString(failed.message()));
  }
}

// The file's name as the system's bytes.
std::string Bytes(const QString &name) {
  return QFile::encodeName(name).toStdString();
}

// How name (the user's, as Qt has it) is to be written, when it may be:
// none after the box of a refusal, or when the user would rather not have
// it written in place, which a failure would leave incomplete.
std::optional<shop::WritePlan> PlanSave(const QString &name,
                                        const std::string &dataFile,
                                        const char *caption) {
  shop::WritePlan plan = shop::PlanWholeFile(Bytes(name), dataFile);
  if (plan.Error) {
    ReportSave(plan.Error, name);
    return std::nullopt;
  }
  if (plan.Way == shop::WriteWay::Truncate &&
      !AskWarning(Text(caption), Text(ui::texts::SaveInPlace), name,
                  Text(ui::texts::DialogSave), Text(ui::texts::DialogCancel))) {
    return std::nullopt;
  }
  return plan;
}

// The extension a filter names: "... (*.png)" gives "png".
QString SuffixOf(const QString &filter) {
  const qsizetype dot = filter.lastIndexOf(u'.');
  return dot < 0 ? QString() : filter.mid(dot + 1).chopped(1);
}

} // namespace

ChartMenu::ChartMenu(ChartImage *chart, const shop::ShopModel &model,
                     std::function<void()> reload,
                     std::function<void(const std::string &)> open,
                     std::function<void()> quality)
    : Chart(chart), ShopModel(model), Open(std::move(open)) {
  const bool rules = static_cast<bool>(reload);
  if (rules) {
    AddAction(ui::texts::OpenFile, {QKeySequence(Qt::CTRL | Qt::Key_O)},
              [this] { OpenFile(); });
    // No command of its own: its submenu's entries are.
    RecentEntry = new QAction(Text(ui::texts::RecentFiles), this);
    Entries.append(RecentEntry);
    AddSeparator();
  }
  AddAction(ui::texts::CopyChart, {QKeySequence(Qt::CTRL | Qt::Key_C)},
            [this] { CopyChart(); });
  AddAction(ui::texts::SaveChartAs, {QKeySequence(Qt::CTRL | Qt::Key_S)},
            [this] { SaveChart(); });
  AddAction(ui::texts::PrintChart, {QKeySequence(Qt::CTRL | Qt::Key_P)},
            [this] { Print(); });
  AddSeparator();
  AddAction(ui::texts::SaveScheduleAs,
            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
            [this] { SaveSchedule(); });
  AddSeparator();
  // The rule's own chart, whose data may change: its steps, its critical
  // path, how good it is, and reading the data again.
  if (rules) {
    AddAction(ui::texts::ShowSteps, {QKeySequence(Qt::CTRL | Qt::Key_T)},
              [this] { ShowSteps(); });
    QAction *criticalPath = AddAction(ui::texts::ShowCriticalPath,
                                      {QKeySequence(Qt::CTRL | Qt::Key_K)}, {});
    criticalPath->setCheckable(true);
    connect(criticalPath, &QAction::toggled, this,
            &ChartMenu::CriticalPathShown);
    if (quality) {
      AddAction(ui::texts::ScheduleQuality,
                {QKeySequence(Qt::CTRL | Qt::Key_I)}, std::move(quality));
    }
    AddSeparator();
    Reload = AddAction(ui::texts::ReloadData, {QKeySequence(Qt::Key_F5)},
                       std::move(reload));
    AddSeparator();
  }
  AddAction(
      ui::texts::CloseWindow,
      {QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::CTRL | Qt::Key_W)},
      [this] { Chart->window()->close(); });

  Chart->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Chart, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &at) { ShowMenu(Chart->mapToGlobal(at)); });
}

// The menu's entries go with the actions, which are its children.
ChartMenu::~ChartMenu() = default;

QAction *ChartMenu::AddAction(const char *text,
                              const QList<QKeySequence> &shortcuts,
                              std::function<void()> command) {
  auto *action = new QAction(Text(text), this);
  action->setShortcuts(shortcuts);
  // A checkable command tells its state by its own signal instead.
  if (command) {
    connect(action, &QAction::triggered, this, std::move(command));
  }
  // On the window, so that the keys work wherever its focus is.
  Chart->window()->addAction(action);
  Entries.append(action);
  return action;
}

void ChartMenu::ShowMenu(const QPoint &where) {
  if (!Menu) {
    Menu = std::make_unique<QMenu>(Chart);
    if (RecentEntry) {
      Recent = new QMenu(Menu.get());
      RecentEntry->setMenu(Recent);
    }
    for (QAction *entry : Entries) {
      if (entry) {
        Menu->addAction(entry);
      } else {
        Menu->addSeparator();
      }
    }
  }
  if (RecentEntry) {
    FillRecent();
  }
  Menu->popup(where);
}

void ChartMenu::FillRecent() {
  Recent->clear();
  for (const std::string &path : RecentFiles::List()) {
    // An ampersand in a name is no shortcut's mark.
    QString name = ui::PathText(path);
    name.replace(u'&', QStringLiteral("&&"));
    Recent->addAction(name, this, [this, path] { Open(path); });
  }
  RecentEntry->setEnabled(!Recent->isEmpty());
}

std::optional<ChartMenu::FileChoice>
ChartMenu::AskFile(QFileDialog::AcceptMode mode, const char *caption,
                   std::initializer_list<const char *> filters) {
  const QtInRussian russian;
  const bool saving = mode == QFileDialog::AcceptSave;
  QFileDialog dialog(Chart, Text(caption));
  dialog.setAcceptMode(mode);
  dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setLabelText(QFileDialog::LookIn, Text(ui::texts::DialogLookIn));
  dialog.setLabelText(QFileDialog::FileName, Text(ui::texts::DialogFileName));
  dialog.setLabelText(QFileDialog::FileType, Text(ui::texts::DialogFileType));
  dialog.setLabelText(
      QFileDialog::Accept,
      Text(saving ? ui::texts::DialogSave : ui::texts::DialogOpen));
  dialog.setLabelText(QFileDialog::Reject, Text(ui::texts::DialogCancel));
  QStringList names;
  for (const char *filter : filters) {
    names.append(Text(filter));
  }
  dialog.setNameFilters(names);
  if (!LastFolder.isEmpty()) {
    dialog.setDirectory(LastFolder);
  }
  if (saving) {
    // A name typed without an extension gets that of the chosen type; Qt
    // itself changes the proposed name's as the type changes.
    dialog.setDefaultSuffix(SuffixOf(names.front()));
    connect(&dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog](const QString &filter) {
              dialog.setDefaultSuffix(SuffixOf(filter));
            });
    if (!ShopModel.SourcePath.empty()) {
      dialog.selectFile(
          ui::PathText(
              std::filesystem::path(ShopModel.SourcePath).stem().native()) +
          u'.' + SuffixOf(names.front()));
    }
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  const QString name = dialog.selectedFiles().front();
  LastFolder = QFileInfo(name).absolutePath();
  return FileChoice{
      name, std::max<qsizetype>(0, names.indexOf(dialog.selectedNameFilter()))};
}

void ChartMenu::OpenFile() {
  const std::optional<FileChoice> file =
      AskFile(QFileDialog::AcceptOpen, ui::texts::OpenCaption,
              {ui::texts::DataFilter, ui::texts::AllFilesFilter});
  if (file) {
    Open(Bytes(file->Name));
  }
}

void ChartMenu::CopyChart() {
  auto *both = new QMimeData;
  both->setImageData(Chart->Picture());
  // Tabs between the columns: a spreadsheet pastes them as its own.
  both->setText(QString::fromStdString(shop::ScheduleSheet(ShopModel, '\t')));
  QGuiApplication::clipboard()->setMimeData(both);
}

void ChartMenu::SaveChart() {
  const std::optional<FileChoice> file = AskFile(
      QFileDialog::AcceptSave, ui::texts::SaveChartCaption,
      {ui::texts::PngFilter, ui::texts::SvgFilter, ui::texts::PdfFilter});
  if (!file) {
    return;
  }
  const std::optional<ChartFormat> format = ChartFormatOf(Bytes(file->Name));
  if (!format) {
    ShowSaveError(Text(ui::texts::UnknownChartFormat), file->Name);
    return;
  }
  ChartPaper *paper = *format == ChartFormat::Svg ? Paper() : nullptr;
  if (*format == ChartFormat::Svg && !paper) {
    return;
  }
  const std::optional<QSize> size = SizeDialog::Ask(Chart, Chart->size());
  if (!size) {
    return;
  }
  if (const std::optional<shop::WritePlan> plan = PlanSave(
          file->Name, ShopModel.SourcePath, ui::texts::SaveChartCaption)) {
    ReportSave(SaveChartFile(*plan, ShopModel, *size, *format, paper,
                             Chart->devicePixelRatioF()),
               file->Name);
  }
}

void ChartMenu::Print() {
  ChartPaper *paper = Paper();
  if (!paper) {
    return;
  }
  const QtInRussian russian;
  // The dialog's own tab, which it deletes with itself.
  QPointer<QWidget> options = new QWidget;
  options->setWindowTitle(Text(ui::texts::PrintOptionsTab));
  auto *economy = new QCheckBox(Text(ui::texts::EconomyColours));
  economy->setChecked(Economy);
  (new QFormLayout(options))->addRow(Text(ui::texts::PrintColours), economy);
  paper->Print(Chart, Text(ui::texts::PrintCaption),
               Text(ui::texts::ApplicationName), options,
               [this, economy](QPaintDevice &page) {
                 Economy = economy->isChecked();
                 PaintChartFitted(page, ShopModel, Chart->size(),
                                  Economy ? EconomyColours : ScreenColours);
               });
  delete options; // where the dialog did not take it
}

void ChartMenu::SaveSchedule() {
  const std::optional<FileChoice> file =
      AskFile(QFileDialog::AcceptSave, ui::texts::SaveScheduleCaption,
              {ui::texts::CsvFilter, ui::texts::SheetFilter});
  if (file) {
    // In the filters' order.
    constexpr ScheduleFormat formats[] = {ScheduleFormat::Csv,
                                          ScheduleFormat::Sheet};
    SaveScheduleAs(file->Name, formats[file->Filter]);
  }
}

void ChartMenu::SaveScheduleAs(const QString &name, ScheduleFormat format) {
  if (const std::optional<shop::WritePlan> plan = PlanSave(
          name, ShopModel.SourcePath, ui::texts::SaveScheduleCaption)) {
    ReportSave(SaveScheduleFile(*plan, ShopModel, format), name);
  }
}

void ChartMenu::ShowSteps() {
  if (!Steps) {
    Steps = std::make_unique<StepsWindow>(ShopModel, Chart->window());
  }
  Steps->show();
  Steps->raise();
  Steps->activateWindow();
}

void ChartMenu::EnableReload(bool enabled) {
  if (Reload) {
    Reload->setEnabled(enabled);
  }
}

void ChartMenu::Rescheduled() {
  if (Steps) {
    Steps->Retrace();
  }
}
