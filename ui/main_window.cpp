#include "main_window.h"

#include "chart/chart.h"
#include "chart/chart_image.h"
#include "critical_path.h"
#include "desktop/message_box.h"
#include "desktop/x11_icon_name.h"
#include "dispatch.h"
#include "document/recent_files.h"
#include "form_design.h"
#include "messages.h"
#include "quality/quality_window.h"
#include "result_file.h"
#include "sys/file_writer.h"
#include "sys/terminal_text.h"
#include "ui_texts.h"

#include <QByteArray>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QList>
#include <QMetaObject>
#include <QMimeData>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// Data read otherwise than written make another chart than the table
// meant: said in one box before it.
void WarnOfMisreadNumbers(const std::vector<shop::ReadingNote> &notes) {
  if (std::none_of(notes.begin(), notes.end(),
                   [](const shop::ReadingNote &note) {
                     return shop::MisreadsNumbers(note.Kind);
                   })) {
    return;
  }
  const auto shown = static_cast<std::size_t>(ui::texts::MisreadNotesShown);
  QStringList lines;
  for (std::size_t i = 0; i < notes.size() && i < shown; ++i) {
    lines << QString::fromStdString(shop::messages::NoteText(notes[i]));
  }
  if (notes.size() > shown) {
    lines << ui::Text(notes.size() < shop::MaxNotes
                          ? ui::texts::MoreNotes
                          : ui::texts::MoreNotesAtLeast)
                 .arg(notes.size() - shown);
  }
  ShowWarning(ui::Text(ui::texts::MisreadCaption), lines.join(u'\n'),
              ui::Text(ui::texts::MisreadAdvice));
}

} // namespace

MainWindow::MainWindow(const std::string &sourcePath, QWidget *parent)
    : MainWindow(shop::ProgramSource{sourcePath, std::nullopt}, parent) {}

MainWindow::MainWindow(const shop::ProgramSource &source, QWidget *parent)
    : MainWindow(source, shop::Format::Native, {}, parent) {}

MainWindow::MainWindow(const shop::ProgramSource &source, shop::Format format,
                       shop::ReadOptions options, QWidget *parent)
    : QWidget(parent), Source(source), SourceFormat(format),
      SourceOptions(std::move(options)),
      Image(new ChartImage(this, ScreenColours.Background)), Known(ShopModel),
      Hover(Image, ShopModel, UnreadFile, &Known), Fit(this) {
  setWindowTitle(ui::Text(ui::texts::MainCaption));
  // What the task bar shows for the window.
  setWindowIconText(ui::Text(ui::texts::ApplicationName));
  Fit.Place(ui::design::Position, ui::design::ClientSize);

  // The model starts with one machine and a makespan of 1, so that a chart
  // asked for before the schedule exists has something to scale by.
  IsLoaded = LoadSourceData();
  if (IsLoaded) {
    Menu = std::make_unique<ChartMenu>(
        Image, ShopModel, [this] { ReloadSourceData(); },
        [this](const std::string &path) { OpenSourceFile(path); },
        [this] { OpenQuality(); });
    connect(Menu.get(), &ChartMenu::CriticalPathShown, this,
            [this](bool shown) {
              CriticalPathShown = shown;
              DrawChart();
            });
    connect(this, &MainWindow::Rescheduled, Menu.get(),
            &ChartMenu::Rescheduled);
    WatchSource();
    Signals.Watch(this);
    setAcceptDrops(true);
  }
}

void MainWindow::ShowDataError(const QString &text, const QString &detail) {
  ShowWarning(ui::Text(ui::texts::DataErrorCaption), text, detail);
}

bool MainWindow::LoadSourceData() {
  // Where the program's own file cannot be found, neither can its data.
  shop::LoadError error = Source.Error;
  if (!error) {
    error = shop::ReadSourceFile(Source.Path, ShownBytes, Source.Kind);
  }
  if (!error) {
    error = LoadBytes(ShopModel, ShownBytes, Source.FileName());
  }
  if (error) {
    ShowLoadError(*error, Source);
    return false;
  }
  WarnOfMisreadNumbers(ShopModel.Notes);
  return true;
}

shop::LoadError MainWindow::LoadBytes(shop::ShopModel &model,
                                      const std::string &bytes,
                                      const std::string &path) const {
  shop::LoadError error =
      shop::LoadInstance(model, SourceFormat, bytes, SourceOptions);
  if (!error) {
    error = shop::Schedule(model);
  }
  if (!error) {
    model.SourcePath = path;
    // The format's own rules, a word for the terminal; and where numbers
    // were lost, a box before the chart (WarnOfMisreadNumbers).
    std::fputs(
        shop::ForTerminal(shop::messages::NoteLines(model.Notes)).c_str(),
        stderr);
  }
  return error;
}

void MainWindow::ShowLoadError(const shop::DataError &error,
                               const shop::ProgramSource &source) {
  ShowDataError(QString::fromStdString(error.Text),
                QString::fromStdString(
                    shop::messages::ErrorDetail(source.Where(), error)));
}

bool MainWindow::ReloadSourceData() {
  // The lists are gone and the result is being written; or a pipe gave
  // the data, which has no more.
  if (Closing || !Source.CanReadAgain()) {
    return false;
  }
  std::string bytes;
  shop::LoadError error =
      shop::ReadSourceFile(Source.Path, bytes, shop::SourceKind::ReadAgain);
  if (!error) {
    error = TakeBytes(std::move(bytes), Source.FileName(), true);
  }
  if (error) {
    NoteUnread(*error);
    ShowLoadError(*error, Source);
    return false;
  }
  return true;
}

bool MainWindow::OpenSourceFile(const std::string &path) {
  if (Closing) {
    return false;
  }
  std::string bytes;
  shop::LoadError error = shop::ReadSourceFile(path, bytes);
  if (!error) {
    error = TakeBytes(std::move(bytes), path, true);
  }
  // One the user chose in the window: a regular file, as the program's own.
  const shop::ProgramSource opened{path, std::nullopt};
  if (error) {
    // Of another file: the one shown is as it was.
    ShowLoadError(*error, opened);
    return false;
  }
  Source = opened;
  WatchSource();
  RecentFiles::Add(path);
  return true;
}

void MainWindow::WatchSource() {
  // Data from a pipe came once: nothing to watch, nothing to reload.
  const bool again = Source.CanReadAgain();
  Menu->EnableReload(again);
  Watcher.reset();
  if (again) {
    Watcher = std::make_unique<DataWatcher>(Source.Path);
    connect(Watcher.get(), &DataWatcher::Changed, this,
            &MainWindow::FollowSourceData);
  }
}

void MainWindow::FollowSourceData() {
  if (Closing) {
    return;
  }
  std::string bytes;
  shop::LoadError error =
      shop::ReadSourceFile(Source.Path, bytes, shop::SourceKind::ReadAgain);
  if (!error) {
    if (bytes == ShownBytes) {
      UnreadFile.reset(); // back as shown
      return;
    }
    // Truncated first by an editor that writes the file in place.
    if (bytes.empty() && !Watcher->EmptyForLong()) {
      return;
    }
    // Quiet, as the watch's reload is: the notes are in the tooltip.
    error = TakeBytes(std::move(bytes), Source.FileName(), false);
  }
  if (error && NoteUnread(*error)) {
    std::fputs(
        shop::ForTerminal(shop::messages::ErrorLines(Source.Where(), *error))
            .c_str(),
        stderr);
  }
}

shop::LoadError MainWindow::TakeBytes(std::string &&bytes,
                                      const std::string &path, bool loud) {
  shop::ShopModel fresh;
  if (shop::LoadError error = LoadBytes(fresh, bytes, path)) {
    return error;
  }
  if (loud) {
    WarnOfMisreadNumbers(fresh.Notes);
  }
  ShopModel = std::move(fresh);
  ShownBytes = std::move(bytes);
  UnreadFile.reset();
  Known.Forget();
  if (Quality) {
    Quality->ModelChanged();
  }
  DrawChart();
  emit Rescheduled();
  return std::nullopt;
}

bool MainWindow::NoteUnread(const shop::DataError &error) {
  if (UnreadFile && UnreadFile->Error == error) {
    return false;
  }
  UnreadFile = UnreadSource{error, QTime::currentTime()};
  return true;
}

QualityWindow *MainWindow::OpenQuality() {
  if (!Quality) {
    Quality = new QualityWindow(ShopModel, ShownBytes, Known, this);
  }
  Quality->Open();
  return Quality;
}

void MainWindow::DrawChart() {
  ChartView view;
  if (CriticalPathShown) {
    for (const shop::ChainOperation &link : shop::CriticalPath(ShopModel)) {
      view.Emphasised.push_back(link.Operation);
    }
  }
  RedrawChart(*Image, ChartTexts, ShopModel, view);
}

void MainWindow::SaveResult() {
  const std::string name = ui::texts::ResultFileName;
  // A program renamed Optim_5 and started from its own folder would read
  // and write the same file (as would `algorithm5 - < Optim_5.txt`): its
  // data must not be lost.
  const std::error_code failed =
      shop::WriteWholeFile(shop::PlanWholeFile(name, Source.DataFilePath()),
                           shop::ResultText(ShopModel.Shop));
  if (!failed) {
    return;
  }
  ResultLost = true;
  std::error_code noWorkingDirectory;
  const std::filesystem::path here =
      std::filesystem::current_path(noWorkingDirectory);
  const QString path =
      ui::PathText(noWorkingDirectory ? name : (here / name).native());
  if (failed == shop::WriteRefusal::KeptFile) {
    ReportResultError(ui::Text(ui::texts::ResultIsSource), path);
  } else if (failed == shop::WriteRefusal::ForeignLink) {
    ReportResultError(ui::Text(ui::texts::ResultIsForeignLink), path);
  } else {
    ReportResultError(ui::Text(ui::texts::ResultNotWritten),
                      path + u'\n' + QString::fromStdString(failed.message()));
  }
}

void MainWindow::ReportResultError(const QString &text,
                                   const QString &detail) const {
  if (!Signals.Asked()) {
    ShowWarning(ui::Text(ui::texts::ResultErrorCaption), text, detail);
    return;
  }
  // A logout or a kill waits for no one: the box's words, on one line.
  const QString line =
      text + u' ' + QString(detail).replace(u'\n', QStringLiteral(": "));
  std::fputs(shop::ForTerminal(line.toStdString() + '\n').c_str(), stderr);
}

void MainWindow::FormResize() { DrawChart(); }

void MainWindow::FormClose() {
  Closing = true;
  // Its search ends with the window.
  if (Quality) {
    Quality->close();
  }
  SaveResult();
}

void MainWindow::resizeEvent(QResizeEvent *event) {
  // The image fills the client area whatever its size.
  Image->setGeometry(rect());
  // While a box about the close is open, the window may still be resized.
  if (!Closing) {
    FormResize();
  }
  QWidget::resizeEvent(event);
}

void MainWindow::showEvent(QShowEvent *event) {
  // Made by now, and not yet mapped: the window manager finds it set.
  SetX11IconName(*this, windowIconText());
  QWidget::showEvent(event);
}

void MainWindow::closeEvent(QCloseEvent *event) {
  FormClose();
  QWidget::closeEvent(event);
}

namespace {

// The one local file a drag carries, as the system's bytes; none for
// anything else. From the address's own bytes: a name that is not UTF-8
// survives them, not a QString.
std::optional<std::string> DroppedFile(const QMimeData *data) {
  const QList<QUrl> urls = data->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) {
    return std::nullopt;
  }
  return QByteArray::fromPercentEncoding(
             urls.front().path(QUrl::FullyEncoded).toLatin1())
      .toStdString();
}

} // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent *event) {
  if (!Closing && DroppedFile(event->mimeData())) {
    event->acceptProposedAction();
  }
}

void MainWindow::dropEvent(QDropEvent *event) {
  const std::optional<std::string> path = DroppedFile(event->mimeData());
  if (!path) {
    return;
  }
  event->acceptProposedAction();
  // Once the drop is over: a box about the file would hold the program
  // that dragged it until it is closed.
  QMetaObject::invokeMethod(
      this, [this, file = *path] { OpenSourceFile(file); },
      Qt::QueuedConnection);
}
