// DrawChart of the largest instance at the window's size, full HD and 4K,
// each beside a bare fill of a bitmap of the same size: the least any chart
// drawing has to do, since it paints every pixel of its background.
#include "comparison.h"
#include "full_instance.h"

#include "chart/chart_image.h"
#include "desktop/message_box.h"
#include "form_design.h"
#include "main_window.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct Size {
  int Width;
  int Height;
};
constexpr Size Sizes[] = {
    {ui::design::ClientSize.width(), ui::design::ClientSize.height()},
    {1920, 1080},
    {3840, 2160}};

std::string SizeName(const Size &size) {
  return std::to_string(size.Width) + "x" + std::to_string(size.Height);
}

// The real window with the instance loaded and computed, shown offscreen.
class ShownForm {
public:
  ShownForm() {
    QFile file(Folder.filePath("algorithm5.txt"));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bench::FullInstance.data(),
                   static_cast<qint64>(bench::FullInstance.size())) !=
            static_cast<qint64>(bench::FullInstance.size())) {
      return;
    }
    file.close();
    Form = std::make_unique<MainWindow>(
        QFile::encodeName(file.fileName()).toStdString());
    Form->show();
  }

  // Null when the instance did not load.
  MainWindow *At(const Size &size) {
    if (!Form || !Form->Loaded()) {
      return nullptr;
    }
    Form->resize(size.Width, size.Height);
    QApplication::processEvents();
    return Form->Chart()->size() == QSize(size.Width, size.Height) ? Form.get()
                                                                   : nullptr;
  }

private:
  QTemporaryDir Folder;
  std::unique_ptr<MainWindow> Form;
};

void DrawChart(benchmark::State &state, ShownForm *shown, Size size) {
  MainWindow *form = shown->At(size);
  if (!form) {
    state.SkipWithError("the window did not take the instance at this size");
    return;
  }
  for (auto _ : state) {
    form->DrawChart();
    benchmark::DoNotOptimize(form->Chart()->Picture().constBits());
  }
}

void Fill(benchmark::State &state, Size size) {
  QImage bitmap(size.Width, size.Height, QImage::Format_RGB32);
  const QColor purple(128, 0, 128);
  for (auto _ : state) {
    bitmap.fill(purple);
    benchmark::DoNotOptimize(bitmap.constBits());
  }
}

} // namespace

int main(int argc, char **argv) {
  // No display needed, and none of its costs measured.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  // A data error would otherwise wait for someone to press OK.
  SetMessageBoxFunction([](const MessageBoxRequest &request) {
    std::fprintf(stderr, "%s\n", qPrintable(request.Text));
    return true;
  });
  ShownForm shown;

  std::vector<bench::Pairing> pairings;
  for (const Size &size : Sizes) {
    const std::string figure = "DrawChart/" + SizeName(size);
    const std::string floor = "Fill/" + SizeName(size);
    bench::Repeated(
        benchmark::RegisterBenchmark(figure.c_str(), DrawChart, &shown, size));
    bench::Repeated(benchmark::RegisterBenchmark(floor.c_str(), Fill, size));
    pairings.push_back({figure, floor, std::nullopt});
  }
  // Resizing a maximised window is where smoothness matters.
  pairings.back().Target = bench::Goal{bench::Goal::RatioAtMost, 1.3};
  return bench::RunBenchmarks(argc, argv, pairings);
}
