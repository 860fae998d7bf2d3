#include "tform1.h"

#include "chart.h"
#include "dispatch.h"
#include "message_box.h"
#include "messages.h"
#include "result_file.h"
#include "source_loader.h"
#include "tcanvas.h"
#include "timage.h"
#include "ui_texts.h"

#include <QByteArray>
#include <QCloseEvent>
#include <QFile>
#include <QResizeEvent>
#include <QSaveFile>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

void ShowResultError(const QString &text, const QString &detail) {
  ShowMessageBox({QMessageBox::Warning,
                  QString::fromUtf8(ui::texts::ResultErrorCaption), text,
                  detail});
}

} // namespace

TForm1::TForm1(const QString &sourcePath, QWidget *parent)
    : QWidget(parent), SourcePath(sourcePath), Image(new TImage(this)) {
  setWindowTitle(QString::fromUtf8(ui::texts::MainCaption));
  move(253, 192);
  resize(858, 464);

  // The model starts with one machine and a makespan of 1, so that a chart
  // asked for before the schedule exists has something to scale by.
  IsLoaded = LoadSourceData();
  if (IsLoaded) {
    shop::Schedule(ShopModel);
  }
}

bool TForm1::LoadSourceData() {
  const shop::LoadResult error = shop::LoadSourceData(
      ShopModel, QFile::encodeName(SourcePath).toStdString());
  if (!error) {
    // The format's own rules, worth a word but no box.
    for (const shop::ReadingNote &note : ShopModel.Notes) {
      std::fprintf(stderr, "%s\n", shop::messages::NoteText(note).c_str());
    }
    return true;
  }
  QString detail = SourcePath;
  if (error->Line != 0) {
    detail += QString::fromUtf8(ui::texts::OnLine).arg(error->Line);
  }
  if (!error->Reason.empty()) {
    detail += u'\n' + QString::fromStdString(error->Reason);
  }
  ShowMessageBox({QMessageBox::Warning,
                  QString::fromUtf8(ui::texts::DataErrorCaption),
                  QString::fromStdString(error->Text), detail});
  return false;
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
  TCanvas canvas(bitmap);
  PaintChart(canvas, ShopModel, bitmap.width(), bitmap.height());
  Image->update();
}

void TForm1::SaveResult() {
  const QString name = QString::fromUtf8(ui::texts::ResultFileName);
  std::error_code noWorkingDirectory;
  const std::filesystem::path here =
      std::filesystem::current_path(noWorkingDirectory);
  const QString path =
      noWorkingDirectory
          ? name
          : QFile::decodeName((here / ui::texts::ResultFileName).c_str());

  // A program renamed Optim_5 and started from its own folder would read
  // and write the same file: its data must not be lost.
  std::error_code ignored;
  if (std::filesystem::equivalent(ui::texts::ResultFileName,
                                  QFile::encodeName(SourcePath).toStdString(),
                                  ignored)) {
    ShowResultError(QString::fromUtf8(ui::texts::ResultIsSource), path);
    return;
  }

  // Written aside and renamed over the old file only when complete, so that
  // a failure keeps the previous result whole. Unbuffered: Qt 6.4's commit()
  // misses a write error that only its final flush meets (a full disk), and
  // would put the truncated file in place.
  QSaveFile file(name);
  const QByteArray bytes =
      QByteArray::fromStdString(shop::ResultText(ShopModel));
  if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
      file.write(bytes) == bytes.size() && file.commit()) {
    return;
  }
  // In a removed working directory the temporary file's creation fails with
  // a reason that would only mislead.
  const QString reason =
      noWorkingDirectory ? QString::fromStdString(noWorkingDirectory.message())
                         : file.errorString();
  ShowResultError(QString::fromUtf8(ui::texts::ResultNotWritten),
                  path + u'\n' + reason);
}

void TForm1::FormResize() { DrawChart(); }

void TForm1::FormClose() {
  ClearLists();
  SaveResult();
}

void TForm1::resizeEvent(QResizeEvent *event) {
  // The image fills the client area whatever its size.
  Image->setGeometry(rect());
  FormResize();
  QWidget::resizeEvent(event);
}

void TForm1::closeEvent(QCloseEvent *event) {
  FormClose();
  QWidget::closeEvent(event);
}
