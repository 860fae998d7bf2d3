// DrawChart of the largest instance at the window's size, full HD and 4K,
// each beside a bare fill of a bitmap of the same size: the least any chart
// drawing has to do, since it paints every pixel of its background. Then
// the readable view's 4K frames: of 2,000 bars, and of 200,000 at the whole
// span and zoomed in, and a step of zoom.
#include "comparison.h"
#include "full_instance.h"

#include "chart/chart_image.h"
#include "chart/chart_view.h"
#include "desktop/message_box.h"
#include "dispatch.h"
#include "form_design.h"
#include "main_window.h"
#include "random_instance.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <random>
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

// parts parts on machines machines, each visiting every machine once,
// scheduled by the rule, in the readable view of a 4K window.
class ReadableShown {
public:
  ReadableShown(std::int32_t parts, std::int32_t machines) {
    std::mt19937 random(27);
    Model.Shop = support::RandomShop(random, parts, machines, 99);
    Scheduled = !shop::Schedule(Model);
    View.SetReadable(true);
    View.resize(3840, 2160);
    View.show();
    QApplication::processEvents();
  }
  // Null when the instance did not schedule.
  ChartView *Shown() { return Scheduled ? &View : nullptr; }

private:
  shop::ShopModel Model;
  ChartView View{Model, nullptr};
  bool Scheduled = false;
};

// A frame at zoom times the whole span, about the middle.
void ReadableViewFrame(benchmark::State &state, ReadableShown *shown,
                       double zoom) {
  ChartView *view = shown->Shown();
  if (!view) {
    state.SkipWithError("the instance did not schedule");
    return;
  }
  view->FitToWindow();
  view->ZoomAbout(zoom, view->width() / 2);
  for (auto _ : state) {
    view->Redraw();
    benchmark::DoNotOptimize(view->Picture().constBits());
  }
}

// One step of Ctrl+wheel, in and out in turn: each a frame of its own.
void ZoomStep(benchmark::State &state, ReadableShown *shown) {
  ChartView *view = shown->Shown();
  if (!view) {
    state.SkipWithError("the instance did not schedule");
    return;
  }
  view->FitToWindow();
  view->ZoomAbout(8, view->width() / 3);
  bool in = true;
  for (auto _ : state) {
    view->ZoomAbout(in ? 1.25 : 0.8, view->width() / 3);
    in = !in;
    benchmark::DoNotOptimize(view->Picture().constBits());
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

  const std::string fill4K = "Fill/" + SizeName(Sizes[2]);
  ReadableShown textbook(100, 20);
  ReadableShown large(2'000, 100);
  bench::Repeated(benchmark::RegisterBenchmark(
      "Readable/2000ops/3840x2160", ReadableViewFrame, &textbook, 1.0));
  pairings.push_back({"Readable/2000ops/3840x2160", fill4K,
                      bench::Goal{bench::Goal::RatioAtMost, 3}});
  for (const double zoom : {1.0, 30.0, 1000.0}) {
    const std::string name = "Readable/200000ops/3840x2160/zoom" +
                             std::to_string(static_cast<int>(zoom));
    bench::Repeated(benchmark::RegisterBenchmark(
        name.c_str(), ReadableViewFrame, &large, zoom));
    pairings.push_back(
        {name, fill4K, bench::Goal{bench::Goal::RatioAtMost, 5}});
  }
  bench::Repeated(benchmark::RegisterBenchmark(
      "Readable/200000ops/3840x2160/zoomstep", ZoomStep, &large));
  pairings.push_back({"Readable/200000ops/3840x2160/zoomstep", fill4K,
                      bench::Goal{bench::Goal::RatioAtMost, 5}});
  return bench::RunBenchmarks(argc, argv, pairings);
}
