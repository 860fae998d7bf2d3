#include "chart_menu.h"

#include "chart_export.h"
#include "chart_paper.h"
#include "platform/message_box.h"
#include "platform/timage.h"
#include "qt_in_russian.h"
#include "size_dialog.h"
#include "ui_texts.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QStringList>

#include <string>
#include <system_error>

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
  if (failed) {
    ShowSaveError(Text(ui::texts::SaveFailed),
                  name + u'\n' + QString::fromStdString(failed.message()));
  }
}

// The file's name as the system's bytes.
std::string Bytes(const QString &name) {
  return QFile::encodeName(name).toStdString();
}

} // namespace

ChartMenu::ChartMenu(TImage *chart, const shop::ShopModel &model,
                     std::function<void()> reload)
    : Chart(chart), ShopModel(model) {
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

void ChartMenu::AddAction(const char *text,
                          const QList<QKeySequence> &shortcuts,
                          std::function<void()> command) {
  auto *action = new QAction(Text(text), this);
  action->setShortcuts(shortcuts);
  connect(action, &QAction::triggered, this, std::move(command));
  // On the window, so that the keys work wherever its focus is.
  Chart->window()->addAction(action);
  Entries.append(action);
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
  const std::string path = Bytes(name);
  const std::optional<ChartFormat> format = ChartFormatOf(path);
  if (!format) {
    ShowSaveError(Text(ui::texts::UnknownChartFormat), name);
    return;
  }
  ChartPaper *paper = *format == ChartFormat::Svg ? Paper() : nullptr;
  if (*format == ChartFormat::Svg && !paper) {
    return;
  }
  const std::optional<QSize> size = SizeDialog::Ask(Chart, Chart->size());
  if (size) {
    ReportSave(SaveChartFile(path, ShopModel, *size, *format, paper,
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
    ReportSave(SaveScheduleFile(Bytes(name), ShopModel), name);
  }
}
