#include "main_window.h"

#include "chart/chart.h"
#include "chart/chart_commands.h"
#include "chart/chart_editor.h"
#include "chart/chart_menu.h"
#include "desktop/message_box.h"
#include "desktop/x11_icon_name.h"
#include "document/view_choice.h"
#include "form_design.h"
#include "messages.h"
#include "quality/quality_window.h"
#include "result_file.h"
#include "steps/steps_window.h"
#include "sys/terminal_text.h"
#include "ui_texts.h"

#include <QByteArray>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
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
              ui::Text(ui::texts::MisreadAdvice).arg(shop::PieceLength));
}

} // namespace

MainWindow::MainWindow(const std::string &sourcePath, QWidget *parent)
    : MainWindow(shop::ProgramSource{sourcePath, std::nullopt}, parent) {}

MainWindow::MainWindow(const shop::ProgramSource &source, QWidget *parent)
    : MainWindow(source, shop::Format::Native, {}, parent) {}

MainWindow::MainWindow(const shop::ProgramSource &source, shop::Format format,
                       shop::ReadOptions options, QWidget *parent)
    : QWidget(parent), Doc(source, format, std::move(options)),
      Known(Doc.Model()), View(new ChartView(Doc.Model(), this)), Fit(this) {
  View->Describe(&Doc.Unread(), &Known);
  setWindowTitle(ui::Text(ui::texts::MainCaption));
  // What the task bar shows for the window.
  setWindowIconText(ui::Text(ui::texts::ApplicationName));
  Fit.Place(ui::design::Position, ui::design::ClientSize);

  connect(&Doc, &Document::LoadFailed, this, &MainWindow::ShowLoadError);
  connect(&Doc, &Document::NumbersMisread, this, &WarnOfMisreadNumbers);
  IsLoaded = Doc.Load();
  if (IsLoaded) {
    Menu = new ChartMenu(ChartKind::Rule, View);
    Commands = new ChartCommands(View);
    Commands->Serve(*Menu);
    Commands->FollowUnread(Doc.Unread());
    Editor = new ChartEditor(View, Doc.Model(), Commands, this, Known);
    View->Describe(&Doc.Unread(), Editor);
    Editor->Serve(*Menu);
    connect(Editor, &ChartEditor::Changed, this, [this] {
      Known.Measure(Editor->Plan());
      DrawChart();
    });
    // Data the user asks for drop a plan changed by hand: first asked
    // whether to save it, as at the close; cancelled, nothing changes.
    connect(Menu, &ChartMenu::OpenAsked, this, [this] {
      if (const std::optional<ChartCommands::DataFileChoice> file =
              Commands->AskDataFile();
          file && Editor->MayClose()) {
        Doc.Open(file->Path, file->Format);
      }
    });
    connect(Menu, &ChartMenu::PasteAsked, this, [this] {
      if (Editor->MayClose()) {
        Doc.Paste(QGuiApplication::clipboard()->text().toStdString());
      }
    });
    const auto open = [this](const std::string &path) {
      if (Editor->MayClose()) {
        Doc.Open(path);
      }
    };
    connect(Menu, &ChartMenu::RecentAsked, this, open);
    connect(Menu, &ChartMenu::ExampleAsked, this, open);
    connect(Menu, &ChartMenu::ReloadAsked, this, [this] {
      if (Editor->MayClose()) {
        Doc.Reload();
      }
    });
    connect(Menu, &ChartMenu::StepsAsked, this, &MainWindow::OpenSteps);
    // The steps window shows the dispatch in the main chart's view.
    connect(Menu, &ChartMenu::ReadableAsked, this, [this](bool readable) {
      if (Steps) {
        Steps->SetReadable(readable);
      }
    });
    connect(&Doc, &Document::UnreadChanged, View, &ChartView::Redraw);
    connect(Menu, &ChartMenu::QualityAsked, this, &MainWindow::OpenQuality);
    connect(Menu, &ChartMenu::CriticalPathShown, this, [this](bool shown) {
      CriticalPathShown = shown;
      DrawChart();
    });
    const auto enableReload = [this] {
      Menu->EnableReload(Doc.Source().CanReadAgain());
    };
    enableReload();
    connect(&Doc, &Document::SourceChanged, this, enableReload);
    connect(&Doc, &Document::Changed, this, [this] {
      Known.Forget();
      ChooseView();
      // Drops a plan changed by hand, and draws the chart anew.
      Editor->Forget();
    });
    ChooseView();
    connect(
        &Doc, &Document::FollowFailed, this,
        [](const shop::DataError &error, const shop::ProgramSource &unread) {
          std::fputs(shop::ForTerminal(
                         shop::messages::ErrorLines(unread.Where(), error))
                         .c_str(),
                     stderr);
        });
    Signals.Watch(this);
    setAcceptDrops(true);
    // A signal while the box on numbers misread was open: the data loaded,
    // so the program closes as the window's close would.
    if (Signals.Asked()) {
      close();
    }
  }
}

void MainWindow::ShowDataError(const QString &text, const QString &detail) {
  ShowWarning(ui::Text(ui::texts::DataErrorCaption), text, detail);
}

void MainWindow::ShowLoadError(const shop::DataError &error,
                               const shop::ProgramSource &source) {
  ShowDataError(QString::fromStdString(error.Text),
                QString::fromStdString(
                    shop::messages::ErrorDetail(source.Where(), error)));
}

void MainWindow::ChooseView() {
  // Before its own DrawChart: drawn once, in the view chosen.
  const bool readable = ViewChoice::Readable(Doc.Model());
  View->SetReadable(readable);
  Menu->ShowReadable(readable);
  if (Steps) {
    Steps->SetReadable(readable);
  }
}

StepsWindow *MainWindow::OpenSteps() {
  if (!Steps) {
    Steps = new StepsWindow(Doc.Model(), this);
    Steps->SetReadable(View->Readable());
    connect(&Doc, &Document::Changed, Steps, &StepsWindow::Retrace);
  }
  Steps->show();
  Steps->raise();
  Steps->activateWindow();
  return Steps;
}

QualityWindow *MainWindow::OpenQuality() {
  if (!Quality) {
    Quality = new QualityWindow(Doc.Model(), Doc.ShownBytes(), Known, this);
    connect(&Doc, &Document::Changed, Quality, &QualityWindow::ModelChanged);
  }
  Quality->Open();
  return Quality;
}

void MainWindow::DrawChart() {
  ChartOptions options;
  if (CriticalPathShown) {
    options.Emphasised = CriticalOperations(View->Model());
  }
  if (Editor) {
    Editor->Decorate(options);
  }
  View->SetOptions(std::move(options));
}

void MainWindow::SaveResult() {
  // A program renamed Optim_5 and started from its own folder would read
  // and write the same file (as would `algorithm5 - < Optim_5.txt`): its
  // data must not be lost.
  const std::error_code failed =
      shop::WriteResultFile(Doc.Model(), Doc.Source().DataFilePath());
  if (!failed) {
    return;
  }
  ResultLost = true;
  std::error_code noWorkingDirectory;
  const std::filesystem::path here =
      std::filesystem::current_path(noWorkingDirectory);
  const std::string name = shop::ResultFileName;
  const WriteFailure why = WhyNotWritten(
      failed, ui::PathText(noWorkingDirectory ? name : (here / name).native()));
  ReportResultError(why.Text, why.Detail);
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

void MainWindow::resizeEvent(QResizeEvent *event) {
  // The chart fills the client area whatever its size, but for the line of
  // a plan changed by hand.
  if (Editor) {
    Editor->Lay(rect());
  } else {
    View->setGeometry(rect());
  }
  QWidget::resizeEvent(event);
}

void MainWindow::showEvent(QShowEvent *event) {
  // Made by now, and not yet mapped: the window manager finds it set.
  SetX11IconName(*this, windowIconText());
  QWidget::showEvent(event);
}

void MainWindow::closeEvent(QCloseEvent *event) {
  // A plan changed by hand is not the result file's: the user is asked
  // whether to keep it, but not after a signal, which waits for no one.
  if (!Closing && Editor && !Signals.Asked() && !Editor->MayClose()) {
    event->ignore();
    return;
  }
  Closing = true;
  // Its search ends, and its figures are of the lists released here.
  if (Quality) {
    Quality->close();
  }
  // The chart stays as last drawn from here on: there is nothing left to
  // draw it from, and while a box about the close is open the window may
  // still be resized.
  View->Freeze();
  Doc.Close();
  SaveResult();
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
      this,
      [this, file = *path] {
        if (Editor->MayClose()) {
          Doc.Open(file, std::nullopt);
        }
      },
      Qt::QueuedConnection);
}
