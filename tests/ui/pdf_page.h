// A PDF file's first page as a picture, through poppler's pdftoppm.
#pragma once

#include "child_process.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <chrono>
#include <string>

// The page at 72 dots per inch: one pixel per point. Its picture is left
// in dir.
inline QImage PdfPage(const TempDir &dir, const std::string &path) {
  const std::string prefix = (dir / "page").string();
  const support::Outcome run = support::RunToEnd(
      {"pdftoppm", "-r", "72", "-png", "-singlefile", path, prefix},
      {support::InheritedEnvironment(), {}}, std::chrono::seconds(60));
  EXPECT_EQ(run.Status, 0) << run.Stderr;
  return QImage(QString::fromStdString(prefix + ".png"));
}
