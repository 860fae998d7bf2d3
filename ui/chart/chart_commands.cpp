/*
 * Turns the chart's menu actions into clipboard contents, files and printed pages. Serve wires the
 * menu's signals to the methods; each save then goes the same way: AskFile gives a name and a
 * filter's index, PlanSave settles how the file may be written, a writer does it, and ReportSave
 * shows a box if that failed. Cancelling a dialog on the way ends the save before anything is
 * written. LastFolder and Economy carry the user's choices from one dialog to the next.
 */
#include "chart_commands.h"

#include "chart.h"
#include "chart_menu.h"
#include "chart_paper.h"
#include "chart_view.h"
#include "desktop/message_box.h"
#include "desktop/qt_in_russian.h"
#include "document/view_choice.h"
#include "readable_paper.h"
#include "schedule_table.h"
#include "size_dialog.h"
#include "sys/file_writer.h"
#include "ui_texts.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QMimeData>
#include <QPagedPaintDevice>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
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
  // On failure the loader's reason lands in unavailable and becomes the box's detail. A null
  // result thus means the user has already been told, and callers simply return.
  ChartPaper *paper = LoadChartPaper(unavailable);
  if (!paper) {
    ShowWarning(Text(ui::texts::PaperUnavailableCaption),
                Text(ui::texts::PaperUnavailable), unavailable);
  }
  return paper;
}

// An empty error code means success and shows nothing, so callers hand over a writer's result
// without testing it first.
void ReportSave(std::error_code failed, const QString &name) {
  if (failed) {
    const WriteFailure why = WhyNotWritten(failed, name);
    ShowSaveError(why.Text, why.Detail);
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
  // Only a write in place needs the user's consent; a plan of another kind goes straight on.
  if (plan.Way == shop::WriteWay::Truncate &&
      !AskWarning(Text(caption), Text(ui::texts::SaveInPlace), name,
                  Text(ui::texts::DialogSave), Text(ui::texts::DialogCancel))) {
    return std::nullopt;
  }
  return plan;
}

// The extension a filter names: "... (*.png)" gives "png".
QString SuffixOf(const QString &filter) {
  // The text after the last dot still holds the closing bracket, "png)", which chopped(1) takes
  // off. Of two patterns, "(*.a *.b)", the last one counts and gives "b"; a filter without a dot
  // gives an empty suffix.
  const qsizetype dot = filter.lastIndexOf(u'.');
  return dot < 0 ? QString() : filter.mid(dot + 1).chopped(1);
}

} // namespace

ChartCommands::ChartCommands(ChartView *chart) : QObject(chart), Chart(chart) {}

// Asked of the chart at each call and not kept, so that a plan ChartEditor has put on the chart is
// what gets copied, saved and printed.
const shop::ShopModel &ChartCommands::Model() const { return Chart->Model(); }

void ChartCommands::Serve(const ChartMenu &menu) {
  // Kept for later: the title of readable files and pages is made from it.
  Optimal = menu.Kind() == ChartKind::Optimal;
  connect(&menu, &ChartMenu::CopyAsked, this, &ChartCommands::CopyChart);
  connect(&menu, &ChartMenu::SaveAsked, this, &ChartCommands::SaveChart);
  connect(&menu, &ChartMenu::PrintAsked, this, &ChartCommands::Print);
  connect(&menu, &ChartMenu::SaveScheduleAsked, this,
          &ChartCommands::SaveSchedule);
  connect(&menu, &ChartMenu::CloseAsked, this,
          [this] { Chart->window()->close(); });
  connect(&menu, &ChartMenu::ReadableAsked, this, [this](bool readable) {
    Chart->SetReadable(readable);
    ViewChoice::Keep(readable);
  });
  connect(&menu, &ChartMenu::ZoomInAsked, Chart, &ChartView::ZoomIn);
  connect(&menu, &ChartMenu::ZoomOutAsked, Chart, &ChartView::ZoomOut);
  connect(&menu, &ChartMenu::FitAsked, Chart, &ChartView::FitToWindow);
}

std::optional<ChartCommands::FileChoice>
ChartCommands::AskFile(QFileDialog::AcceptMode mode, const char *caption,
                       std::initializer_list<const char *> filters) {
  const QtInRussian russian;
  const bool saving = mode == QFileDialog::AcceptSave;
  QFileDialog dialog(Chart, Text(caption));
  dialog.setAcceptMode(mode);
  // AnyFile lets a save name a file that does not exist yet; opening insists on one that does.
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
    // stem() drops just the last extension: for data in "shop.v2.txt" and a first filter of PNG
    // the proposal is "shop.v2.png". A model without a source path gets no proposal.
    if (!Model().SourcePath.empty()) {
      dialog.selectFile(
          ui::PathText(
              std::filesystem::path(Model().SourcePath).stem().native()) +
          u'.' + SuffixOf(names.front()));
    }
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  const QString name = dialog.selectedFiles().front();
  // Reached only when a file was chosen, so a cancelled dialog leaves the folder as it was.
  LastFolder = QFileInfo(name).absolutePath();
  // indexOf gives -1 for a filter that is not in the list; raised to 0, the index can be used by
  // callers on arrays laid out in their filters' order.
  return FileChoice{
      name, std::max<qsizetype>(0, names.indexOf(dialog.selectedNameFilter()))};
}

std::optional<ChartCommands::DataFileChoice> ChartCommands::AskDataFile() {
  // Must keep the order of the filters below, since the chosen filter's index picks the format.
  static constexpr shop::Format Formats[] = {
      shop::Format::Native, shop::Format::OrLib, shop::Format::Taillard,
      shop::Format::Json, shop::Format::Table};
  const std::optional<FileChoice> file =
      AskFile(QFileDialog::AcceptOpen, ui::texts::OpenCaption,
              {ui::texts::DataFilter, ui::texts::OrLibFilter,
               ui::texts::TaillardFilter, ui::texts::JsonFilter,
               ui::texts::TableFilter, ui::texts::AllFilesFilter});
  if (!file) {
    return std::nullopt;
  }
  // The five formats have indexes 0 to 4. The filter for all files comes last, at 5, fails the
  // bound and so gives no format; a new format has to go in before it in both lists.
  const auto filter = static_cast<std::size_t>(file->Filter);
  return DataFileChoice{Bytes(file->Name), filter < std::size(Formats)
                                               ? std::optional(Formats[filter])
                                               : std::nullopt};
}

void ChartCommands::CopyChart() {
  auto *both = new QMimeData;
  both->setImageData(Chart->Picture());
  // Tabs between the columns: a spreadsheet pastes them as its own.
  both->setText(QString::fromStdString(shop::ScheduleSheet(Model(), '\t')));
  // The clipboard takes ownership of the data, so nothing here deletes it.
  QGuiApplication::clipboard()->setMimeData(both);
}

void ChartCommands::SaveChart() {
  const std::optional<FileChoice> file = AskFile(
      QFileDialog::AcceptSave, ui::texts::SaveChartCaption,
      {ui::texts::PngFilter, ui::texts::SvgFilter, ui::texts::PdfFilter});
  if (!file) {
    return;
  }
  // The name's extension decides, not the filter: "plan.svg" typed under the PNG filter is still
  // an SVG.
  const std::optional<ChartFormat> format = ChartFormatOf(Bytes(file->Name));
  if (!format) {
    ShowSaveError(Text(ui::texts::UnknownChartFormat), file->Name);
    return;
  }
  // Only SVG loads the module, so the other formats can be saved without it. It is loaded before
  // the size is asked for, to spare the user a question whose answer could not be used.
  ChartPaper *paper = *format == ChartFormat::Svg ? Paper() : nullptr;
  if (*format == ChartFormat::Svg && !paper) {
    return;
  }
  const std::optional<QSize> size = SizeDialog::Ask(Chart, Chart->size());
  if (!size) {
    return;
  }
  // Planned after all the other questions, so that the plan is used as soon as it is made.
  if (const std::optional<shop::WritePlan> plan = PlanSave(
          file->Name, Model().SourcePath, ui::texts::SaveChartCaption)) {
    // Made in either view, but handed on only when the chart is in the readable one; the pointer
    // need last no longer than the call.
    const ReadablePaper readable{
        ReadableTitle(Model(), Optimal, QDate::currentDate(), Unread())};
    ReportSave(SaveChartFile(*plan, Model(), *size, *format, paper,
                             Chart->devicePixelRatioF(), Unread(),
                             Chart->Readable() ? &readable : nullptr),
               file->Name);
  }
}

void ChartCommands::Print() {
  ChartPaper *paper = Paper();
  if (!paper) {
    return;
  }
  const QtInRussian russian;
  // The dialog's own tab: it takes it as its child and deletes it with
  // itself.
  auto *options = new QWidget;
  options->setWindowTitle(Text(ui::texts::PrintOptionsTab));
  auto *economy = new QCheckBox(Text(ui::texts::EconomyColours));
  economy->setChecked(Economy);
  auto *form = new QFormLayout(options);
  form->addRow(Text(ui::texts::PrintColours), economy);
  // The readable view's schedule over pages across: 1, 2, 4, or as many
  // as the window's zoom shows it.
  const bool readable = Chart->Readable();
  QComboBox *across = nullptr;
  if (readable) {
    across = new QComboBox;
    for (const int pages : {1, 2, 4}) {
      across->addItem(QString::number(pages), pages);
    }
    const ReadableLayout shown = Chart->ReadableNow();
    // Rounded up, as a part of a page needs a whole one: a shown scale of 3 against a fitting
    // scale of 1.2 is 2.5, so 3 pages. The 1e-9 keeps a ratio of 2 that came out as 2.0000000001
    // from becoming 3, and the result is at least 1.
    across->addItem(
        Text(ui::texts::PagesByScale),
        std::max(1, static_cast<int>(std::ceil(
                        shown.Frame().Scale / shown.FitScale() - 1e-9))));
    form->addRow(Text(ui::texts::PagesAcross), across);
  }
  paper->Print(
      Chart, Text(ui::texts::PrintCaption), Text(ui::texts::ApplicationName),
      options, [this, economy, across, readable](QPaintDevice &page) {
        // Stored only when the page is painted; the next print dialog starts with this choice.
        Economy = economy->isChecked();
        auto *pages = dynamic_cast<QPagedPaintDevice *>(&page);
        // The test of readable also guards across, which is null in the other view. A device that
        // has no pages gets the whole chart fitted to it instead.
        if (readable && pages) {
          PaintReadablePages(
              *pages, Model(),
              {ReadableTitle(Model(), Optimal, QDate::currentDate(), Unread()),
               across->currentData().toInt(), Economy});
          return;
        }
        PaintChartFitted(page, Model(), Chart->size(),
                         Economy ? EconomyColours : ScreenColours, Unread());
      });
}

void ChartCommands::SaveSchedule() {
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

// False stands for a refusal, a user who declined and a failed write alike, and PlanSave or
// ReportSave has shown any box that was due. ChartEditor counts its plan as saved only on true.
bool ChartCommands::SaveScheduleAs(const QString &name, ScheduleFormat format) {
  const std::optional<shop::WritePlan> plan =
      PlanSave(name, Model().SourcePath, ui::texts::SaveScheduleCaption);
  if (!plan) {
    return false;
  }
  const std::error_code failed = SaveScheduleFile(*plan, Model(), format);
  ReportSave(failed, name);
  return !failed;
}

std::optional<QString>
ChartCommands::AskPlanFile(QFileDialog::AcceptMode mode) {
  const bool saving = mode == QFileDialog::AcceptSave;
  const std::optional<FileChoice> file = AskFile(
      mode, saving ? ui::texts::SavePlanCaption : ui::texts::OpenPlanCaption,
      {ui::texts::PlanFilter, ui::texts::AllFilesFilter});
  // The filter's index is dropped: a plan's file is treated the same whichever filter was chosen.
  return file ? std::optional(file->Name) : std::nullopt;
}
