/*
 * Runs a caller's paint function on an SVG generator that writes into memory or on a printer, so
 * one drawing routine serves both. The exported function makes the one module object on its first
 * call and returns the same static entry each time, which is how the printer in it carries over
 * from one print to the next.
 */
#include "paper_module.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QRect>
#include <QSvgGenerator>

namespace {

// CSS pixels: an SVG viewer shows the chart at the size it was drawn for.
constexpr int SvgResolution = 96;

} // namespace

// Defined here, where QPrinter is a complete type: the unique_ptr in the header could not delete
// it otherwise.
PaperModule::PaperModule() = default;
PaperModule::~PaperModule() = default;

QByteArray PaperModule::Svg(QSize size, const QString &title,
                            const QString &description,
                            const ChartPainter &paint) {
  QByteArray content;
  QBuffer buffer(&content);
  buffer.open(QIODevice::WriteOnly);
  {
    // The block ends the generator's life before content is returned, while the buffer it writes
    // to still exists.
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setTitle(title);
    svg.setDescription(description);
    svg.setResolution(SvgResolution);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    paint(svg);
  }
  return content;
}

void PaperModule::Print(QWidget *parent, const QString &caption,
                        const QString &document, QWidget *options,
                        const ChartPainter &paint) {
  if (!Printer) {
    Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    Printer->setPageOrientation(QPageLayout::Landscape);
  }
  Printer->setDocName(document);
  QPrintDialog dialog(Printer.get(), parent);
  dialog.setWindowTitle(caption);
  // The dialog takes ownership of options, which is deleted with it even when the user cancels;
  // paint runs before that.
  dialog.setOptionTabs({options});
  if (dialog.exec() == QDialog::Accepted) {
    paint(*Printer);
  }
}

extern "C" const shop::ModuleEntry *algorithm5_chart_paper() {
  // Never unloaded, never deleted: the printer keeps the user's choices
  // for the program's life.
  static ChartPaper *const paper = new PaperModule;
  static const shop::ModuleEntry entry =
      shop::EntryOf(ChartPaperInterface, paper);
  return &entry;
}
