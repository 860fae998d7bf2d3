#include "chart_menu.h"

#include "chart_export.h"
#include "chart_paper.h"
#include "file_writer.h"
#include "platform/message_box.h"
#include "platform/timage.h"
#include "qt_in_russian.h"
#include "size_dialog.h"
#include "steps/steps_window.h"
#include "ui_texts.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QStringList>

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

// How name (the user's, as Qt has it) is to be written, when it may be:
// none after the box of a refusal, or when the user would rather not have
// it written in place, which a failure would leave incomplete.
std::optional<shop::WritePlan> PlanSave(const QString &name,
                                        const std::string &dataFile,
                                        const char *caption) {
  shop::WritePlan plan =
      shop::PlanWholeFile(QFile::encodeName(name).toStdString(), dataFile);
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

} // namespace

ChartMenu::ChartMenu(TImage *chart, const shop::ShopModel &model,
                     std::string dataFile, std::function<void()> reload)
    : Chart(chart), ShopModel(model), DataFile(std::move(dataFile)) {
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
  AddAction(ui::texts::ShowSteps, {QKeySequence(Qt::CTRL | Qt::Key_T)},
            [this] { ShowSteps(); });
  QAction *criticalPath = AddAction(ui::texts::ShowCriticalPath,
                                    {QKeySequence(Qt::CTRL | Qt::Key_K)}, {});
  criticalPath->setCheckable(true);
  connect(criticalPath, &QAction::toggled, this, &ChartMenu::CriticalPathShown);
  AddSeparator();
  AddAction(ui::texts::ReloadData, {QKeySequence(Qt::Key_F5)},
            std::move(reload));
  AddSeparator();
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
    for (QAction *entry : Entries) {
      if (entry) {
        Menu->addAction(entry);
      } else {
        Menu->addSeparator();
      }
    }
  }
  Menu->popup(where);
}

void ChartMenu::CopyChart() {
  QGuiApplication::clipboard()->setImage(Chart->Picture());
}

QString ChartMenu::AskFileName(const char *caption,
                               const char *const *filters) {
  const QtInRussian russian;
  QFileDialog dialog(Chart, Text(caption));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setLabelText(QFileDialog::LookIn, Text(ui::texts::DialogLookIn));
  dialog.setLabelText(QFileDialog::FileName, Text(ui::texts::DialogFileName));
  dialog.setLabelText(QFileDialog::FileType, Text(ui::texts::DialogFileType));
  dialog.setLabelText(QFileDialog::Accept, Text(ui::texts::DialogSave));
  dialog.setLabelText(QFileDialog::Reject, Text(ui::texts::DialogCancel));
  QStringList names;
  for (const char *const *filter = filters; *filter; ++filter) {
    names.append(Text(*filter));
  }
  dialog.setNameFilters(names);
  // A name typed without an extension gets that of the chosen type.
  const auto suffixOf = [](const QString &filter) {
    const qsizetype dot = filter.lastIndexOf(u'.');
    return filter.mid(dot + 1).chopped(1); // "... (*.png)" gives "png"
  };
  dialog.setDefaultSuffix(suffixOf(names.front()));
  connect(&dialog, &QFileDialog::filterSelected, &dialog,
          [&dialog, suffixOf](const QString &filter) {
            dialog.setDefaultSuffix(suffixOf(filter));
          });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return {};
  }
  return dialog.selectedFiles().front();
}

void ChartMenu::SaveChart() {
  static constexpr const char *Filters[] = {ui::texts::PngFilter,
                                            ui::texts::SvgFilter,
                                            ui::texts::PdfFilter, nullptr};
  const QString name = AskFileName(ui::texts::SaveChartCaption, Filters);
  if (name.isEmpty()) {
    return;
  }
  const std::optional<ChartFormat> format =
      ChartFormatOf(QFile::encodeName(name).toStdString());
  if (!format) {
    ShowSaveError(Text(ui::texts::UnknownChartFormat), name);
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
  if (const std::optional<shop::WritePlan> plan =
          PlanSave(name, DataFile, ui::texts::SaveChartCaption)) {
    ReportSave(SaveChartFile(*plan, ShopModel, *size, *format, paper,
                             Chart->devicePixelRatioF()),
               name);
  }
}

void ChartMenu::Print() {
  ChartPaper *paper = Paper();
  if (!paper) {
    return;
  }
  const QtInRussian russian;
  paper->Print(Chart, Text(ui::texts::PrintCaption),
               Text(ui::texts::ApplicationName), [this](QPaintDevice &page) {
                 PaintChartFitted(page, ShopModel, Chart->size());
               });
}

void ChartMenu::SaveSchedule() {
  static constexpr const char *Filters[] = {ui::texts::CsvFilter, nullptr};
  const QString name = AskFileName(ui::texts::SaveScheduleCaption, Filters);
  if (!name.isEmpty()) {
    SaveScheduleAs(name);
  }
}

void ChartMenu::SaveScheduleAs(const QString &name) {
  if (const std::optional<shop::WritePlan> plan =
          PlanSave(name, DataFile, ui::texts::SaveScheduleCaption)) {
    ReportSave(SaveScheduleFile(*plan, ShopModel), name);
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

void ChartMenu::Rescheduled() {
  if (Steps) {
    Steps->Retrace();
  }
}
