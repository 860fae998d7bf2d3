#include "chart_menu.h"

#include "chart_export.h"
#include "chart_paper.h"
#include "platform/message_box.h"
#include "platform/timage.h"
#include "size_dialog.h"
#include "tform1.h"
#include "ui_texts.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QStringList>
#include <QTranslator>

#include <string>
#include <system_error>

namespace {

QString Text(const char *utf8) { return QString::fromUtf8(utf8); }

// Qt's own words in its standard dialogs (buttons, columns, the question
// before a file is replaced) in Russian while one is open. Only then: the
// message boxes stay as they have always been.
class QtInRussian {
public:
  QtInRussian()
      : Installed(Translator.load(
                      QLocale(QLocale::Russian), QStringLiteral("qtbase"),
                      QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                  QCoreApplication::installTranslator(&Translator)) {}
  ~QtInRussian() {
    if (Installed) {
      QCoreApplication::removeTranslator(&Translator);
    }
  }
  QtInRussian(const QtInRussian &) = delete;
  QtInRussian &operator=(const QtInRussian &) = delete;

private:
  QTranslator Translator;
  bool Installed;
};

void ShowSaveError(const QString &text, const QString &detail) {
  ShowMessageBox(
      {QMessageBox::Warning, Text(ui::texts::SaveErrorCaption), text, detail});
}

// The module for SVG and printing, or a box that says why there is none.
ChartPaper *Paper() {
  QString unavailable;
  ChartPaper *paper = LoadChartPaper(unavailable);
  if (!paper) {
    ShowMessageBox({QMessageBox::Warning,
                    Text(ui::texts::PaperUnavailableCaption),
                    Text(ui::texts::PaperUnavailable), unavailable});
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

ChartMenu::ChartMenu(TForm1 &form) : QObject(&form), Form(form) {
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
            [this] { Form.ReloadSourceData(); });
  AddSeparator();
  AddAction(
      ui::texts::CloseWindow,
      {QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::CTRL | Qt::Key_W)},
      [this] { Form.close(); });

  TImage *chart = Form.Image1();
  chart->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(
      chart, &QWidget::customContextMenuRequested, this,
      [this, chart](const QPoint &at) { ShowMenu(chart->mapToGlobal(at)); });
}

void ChartMenu::AddAction(const char *text,
                          const QList<QKeySequence> &shortcuts,
                          std::function<void()> command) {
  auto *action = new QAction(Text(text), this);
  action->setShortcuts(shortcuts);
  connect(action, &QAction::triggered, this, std::move(command));
  // On the window, so that the keys work wherever its focus is.
  Form.addAction(action);
  Entries.append(action);
}

void ChartMenu::ShowMenu(const QPoint &where) {
  if (!Menu) {
    Menu = new QMenu(&Form);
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
  QGuiApplication::clipboard()->setImage(Form.Image1()->Picture());
}

QString ChartMenu::AskFileName(const char *caption,
                               const char *const *filters) {
  const QtInRussian russian;
  QFileDialog dialog(&Form, Text(caption));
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
  if (*format == ChartFormat::Svg && !Paper()) {
    return;
  }
  const std::optional<QSize> size =
      SizeDialog::Ask(&Form, Form.Image1()->size());
  if (size) {
    ReportSave(SaveChartFile(path, Form.Model(), *size, *format,
                             Form.Image1()->devicePixelRatioF()),
               name);
  }
}

void ChartMenu::Print() {
  ChartPaper *paper = Paper();
  if (!paper) {
    return;
  }
  const QtInRussian russian;
  paper->Print(&Form, Text(ui::texts::PrintCaption),
               Text(ui::texts::ApplicationName), [this](QPaintDevice &page) {
                 PaintChartFitted(page, Form.Model(), Form.Image1()->size());
               });
}

void ChartMenu::SaveSchedule() {
  static constexpr const char *Filters[] = {ui::texts::CsvFilter, nullptr};
  const QString name = AskFileName(ui::texts::SaveScheduleCaption, Filters);
  if (!name.isEmpty()) {
    ReportSave(SaveScheduleFile(Bytes(name), Form.Model()), name);
  }
}
