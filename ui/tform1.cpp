#include "tform1.h"

#include "chart/chart.h"
#include "critical_path.h"
#include "dispatch.h"
#include "file_writer.h"
#include "form_design.h"
#include "messages.h"
#include "platform/message_box.h"
#include "platform/timage.h"
#include "result_file.h"
#include "ui_texts.h"

#include <QCloseEvent>
#include <QResizeEvent>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

// Paths stay bytes up to the system's calls; only a box shows them as text,
// any bytes that are not UTF-8 as replacement characters.
QString DisplayPath(const std::string &path) {
  return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

} // namespace

TForm1::TForm1(const std::string &sourcePath, QWidget *parent)
    : TForm1(shop::ProgramSource{sourcePath, std::nullopt}, parent) {}

TForm1::TForm1(const shop::ProgramSource &source, QWidget *parent)
    : QWidget(parent), Source(source), Image(new TImage(this, ChartBackground)),
      Hover(Image, ShopModel, UnreadFile), Fit(this) {
  setWindowTitle(ui::Text(ui::texts::MainCaption));
  // What the task bar shows for the window.
  setWindowIconText(ui::Text(ui::texts::ApplicationName));
  Fit.Place(ui::design::Position, ui::design::ClientSize);

  // The model starts with one machine and a makespan of 1, so that a chart
  // asked for before the schedule exists has something to scale by.
  IsLoaded = LoadSourceData();
  if (IsLoaded) {
    shop::Schedule(ShopModel);
    Menu = std::make_unique<ChartMenu>(Image, ShopModel, Source.Path,
                                       [this] { ReloadSourceData(); });
    connect(Menu.get(), &ChartMenu::CriticalPathShown, this,
            [this](bool shown) {
              CriticalPathShown = shown;
              DrawChart();
            });
    connect(this, &TForm1::Rescheduled, Menu.get(), &ChartMenu::Rescheduled);
    Watcher = std::make_unique<DataWatcher>(Source.Path);
    connect(Watcher.get(), &DataWatcher::Changed, this,
            &TForm1::FollowSourceData);
    Signals.Watch(this);
  }
}

void TForm1::ShowDataError(const QString &text, const QString &detail) {
  ShowWarning(ui::Text(ui::texts::DataErrorCaption), text, detail);
}

bool TForm1::LoadSourceData() {
  // Where the program's own file cannot be found, neither can its data.
  if (Source.Error) {
    ShowDataError(QString::fromStdString(Source.Error->Text),
                  QString::fromStdString(shop::messages::ErrorDetail(
                      shop::messages::NoProgramLocation, *Source.Error)));
    return false;
  }
  shop::LoadError error = shop::ReadSourceFile(Source.Path, ShownBytes);
  if (!error) {
    error = LoadBytes(ShopModel, ShownBytes);
  }
  if (error) {
    ShowLoadError(*error);
    return false;
  }
  return true;
}

shop::LoadError TForm1::LoadBytes(shop::ShopModel &model,
                                  const std::string &bytes) {
  shop::LoadError error = shop::LoadSourceText(model, bytes);
  if (!error) {
    // The format's own rules, worth a word but no box.
    std::fputs(shop::messages::NoteLines(model.Notes).c_str(), stderr);
  }
  return error;
}

void TForm1::ShowLoadError(const shop::DataError &error) const {
  ShowDataError(
      QString::fromStdString(error.Text),
      QString::fromStdString(shop::messages::ErrorDetail(Source.Path, error)));
}

bool TForm1::ReloadSourceData() {
  // The lists are gone and the result is being written.
  if (Closing) {
    return false;
  }
  std::string bytes;
  shop::LoadError error = shop::ReadSourceFile(Source.Path, bytes);
  if (!error) {
    error = TakeBytes(std::move(bytes));
  }
  if (error) {
    NoteUnread(*error);
    ShowLoadError(*error);
    return false;
  }
  return true;
}

void TForm1::FollowSourceData() {
  if (Closing) {
    return;
  }
  std::string bytes;
  shop::LoadError error = shop::ReadSourceFile(Source.Path, bytes);
  if (!error) {
    if (bytes == ShownBytes) {
      UnreadFile.reset(); // back as shown
      return;
    }
    // Truncated first by an editor that writes the file in place.
    if (bytes.empty() && !Watcher->EmptyForLong()) {
      return;
    }
    error = TakeBytes(std::move(bytes));
  }
  if (error && NoteUnread(*error)) {
    std::fputs(shop::messages::ErrorLines(Source.Path, *error).c_str(), stderr);
  }
}

shop::LoadError TForm1::TakeBytes(std::string &&bytes) {
  shop::ShopModel fresh;
  if (shop::LoadError error = LoadBytes(fresh, bytes)) {
    return error;
  }
  shop::Schedule(fresh);
  ShopModel = std::move(fresh);
  ShownBytes = std::move(bytes);
  UnreadFile.reset();
  DrawChart();
  emit Rescheduled();
  return std::nullopt;
}

bool TForm1::NoteUnread(const shop::DataError &error) {
  if (UnreadFile && UnreadFile->Error == error) {
    return false;
  }
  UnreadFile = UnreadSource{error, QTime::currentTime()};
  return true;
}

void TForm1::ClearLists() { shop::ClearLists(ShopModel); }

std::int32_t TForm1::SelectPart(std::int32_t machine) const {
  return shop::SelectPart(ShopModel, machine);
}

void TForm1::DrawChart() {
  QImage &bitmap = Image->SizedPicture();
  if (bitmap.isNull()) {
    return; // a control of no area has nothing to draw on
  }
  TCanvas canvas(bitmap, &ChartTexts);
  ChartView view;
  if (CriticalPathShown) {
    for (const shop::ChainOperation &link : shop::CriticalPath(ShopModel)) {
      view.Emphasised.push_back(link.Operation);
    }
  }
  PaintChart(canvas, ShopModel, Image->width(), Image->height(), view);
  Image->update();
}

void TForm1::SaveResult() {
  const std::string name = ui::texts::ResultFileName;
  // A program renamed Optim_5 and started from its own folder would read
  // and write the same file: its data must not be lost.
  const std::error_code failed = shop::WriteWholeFile(
      shop::PlanWholeFile(name, Source.Path), shop::ResultText(ShopModel));
  if (!failed) {
    return;
  }
  ResultLost = true;
  std::error_code noWorkingDirectory;
  const std::filesystem::path here =
      std::filesystem::current_path(noWorkingDirectory);
  const QString path =
      DisplayPath(noWorkingDirectory ? name : (here / name).native());
  if (failed == shop::WriteRefusal::KeptFile) {
    ReportResultError(ui::Text(ui::texts::ResultIsSource), path);
  } else if (failed == shop::WriteRefusal::ForeignLink) {
    ReportResultError(ui::Text(ui::texts::ResultIsForeignLink), path);
  } else {
    ReportResultError(ui::Text(ui::texts::ResultNotWritten),
                      path + u'\n' + QString::fromStdString(failed.message()));
  }
}

void TForm1::ReportResultError(const QString &text,
                               const QString &detail) const {
  if (!Signals.Asked()) {
    ShowWarning(ui::Text(ui::texts::ResultErrorCaption), text, detail);
    return;
  }
  // A logout or a kill waits for no one: the box's words, on one line.
  const QString line =
      text + u' ' + QString(detail).replace(u'\n', QStringLiteral(": "));
  std::fputs((line.toUtf8() + '\n').constData(), stderr);
}

void TForm1::FormResize() { DrawChart(); }

void TForm1::FormClose() {
  Closing = true;
  ClearLists();
  SaveResult();
}

void TForm1::resizeEvent(QResizeEvent *event) {
  // The image fills the client area whatever its size.
  Image->setGeometry(rect());
  // While a box about the close is open, the window may still be resized.
  if (!Closing) {
    FormResize();
  }
  QWidget::resizeEvent(event);
}

void TForm1::closeEvent(QCloseEvent *event) {
  FormClose();
  QWidget::closeEvent(event);
}
