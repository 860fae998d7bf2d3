// The module behind ChartPaper, with Qt's SVG generator and printer.
#pragma once

#include "chart/chart_paper.h"

#include <memory>

class QPrinter;

class PaperModule final : public ChartPaper {
public:
  PaperModule();
  ~PaperModule() override;

  QByteArray Svg(QSize size, const QString &title, const QString &description,
                 const ChartPainter &paint) override;
  void Print(QWidget *parent, const QString &caption, const QString &document,
             QWidget *options, const ChartPainter &paint) override;

private:
  std::unique_ptr<QPrinter> Printer; // made at the first print
};
