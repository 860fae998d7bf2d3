// Photographs the real window, frame included, for the README:
//   algorithm5_screenshot <program> <data file> <output.png> [<x> <y>]
//   algorithm5_screenshot <program> <data file> <output.png> steps <n>
//   algorithm5_screenshot <program> <data file> <output.png> quality
//   algorithm5_screenshot <program> <data file> <output.png> readable
// With x and y, the pointer rests at that point of the chart first, and the
// picture shows the window with the tooltip that comes up there. With
// steps, it shows the step-by-step window instead, n steps on; with
// quality, the window of the schedule's quality once its search has ended;
// with readable, the window in the readable view.
#include "temp_dir.h"
#include "ui_texts.h"
#include "x11_session.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The window with the tooltip that comes up with the pointer resting at
// point, over a transparent background where the tooltip reaches out of it.
QImage WithTooltip(const x11::X11Session &display, const std::string &window,
                   QPoint point) {
  display.MovePointer(window, point);
  const std::optional<std::string> tooltip = display.WaitForTooltip(30s);
  if (!tooltip) {
    throw std::runtime_error("no tooltip came up");
  }
  // Painted by now: it is mapped only once its content is there.
  const QRect frame = display.FrameGeometry(window);
  const QRect tip = display.Geometry(*tooltip);
  const QRect both = frame | tip;
  QImage shot(both.size(), QImage::Format_ARGB32);
  shot.fill(Qt::transparent);
  QPainter painter(&shot);
  painter.drawImage(frame.topLeft() - both.topLeft(),
                    display.FramedScreenshot(window));
  painter.drawImage(tip.topLeft() - both.topLeft(),
                    display.Screenshot(*tooltip));
  return shot;
}

// The step-by-step window, opened from window, steps steps on.
QImage Steps(const x11::X11Session &display, const std::string &window,
             int steps) {
  display.PressKey(window, "ctrl+t");
  const auto shown = display.WaitForWindow(ui::texts::StepsCaption, 60s);
  if (!shown) {
    throw std::runtime_error("the step-by-step window did not come up");
  }
  const QImage first = display.ScreenshotWhen(
      *shown,
      [](const QImage &image) {
        return image.pixelColor(image.width() / 2, 40) == QColor(128, 0, 128);
      },
      60s);
  for (int step = 0; step < steps; ++step) {
    display.PressKey(*shown, "Right");
  }
  (void)display.ScreenshotWhen(
      *shown,
      [&first, steps](const QImage &image) {
        return steps == 0 || image != first;
      },
      60s);
  const QImage shot = display.FramedScreenshot(*shown);
  display.Close(*shown);
  return shot;
}

// The window of the schedule's quality, opened by its keys, once the
// search of the sample has ended.
QImage Quality(const x11::X11Session &display, const std::string &window) {
  display.PressKey(window, "ctrl+i");
  const auto figures = display.WaitForWindow(ui::texts::QualityCaption, 60s);
  if (!figures) {
    throw std::runtime_error("the window of the quality did not come up");
  }
  // The search of the sample takes a few milliseconds, its process more.
  std::this_thread::sleep_for(3s);
  return display.FramedScreenshot(*figures);
}

// The window switched to the readable view by its key.
QImage Readable(const x11::X11Session &display, const std::string &window) {
  display.PressKey(window, "ctrl+g");
  (void)display.ScreenshotWhen(
      window,
      [](const QImage &image) {
        return image.pixelColor(1, 1) == QColor(Qt::white);
      },
      60s);
  return display.FramedScreenshot(window);
}

} // namespace

int main(int argc, char *argv[]) {
  const bool quality = argc == 5 && std::string(argv[4]) == "quality";
  const bool readable = argc == 5 && std::string(argv[4]) == "readable";
  if (argc != 4 && argc != 6 && !quality && !readable) {
    std::cerr << "usage: " << argv[0]
              << " <program> <data file> <output.png> [<x> <y> | steps <n> | "
                 "quality | readable]\n";
    return 2;
  }
  namespace fs = std::filesystem;
  try {
    const TempDir dir;
    fs::copy_file(argv[1], dir / "algorithm5");
    fs::copy_file(argv[2], dir / "algorithm5.txt");
    const fs::path solver =
        fs::path(argv[1]).parent_path() / "libalgorithm5_solver.so";
    if (quality) {
      fs::copy_file(solver, dir / solver.filename());
    }
    const x11::X11Session display;
    // Settings of its own: the view chosen is kept there, not in the
    // user's.
    auto program =
        display.Start({(dir / "algorithm5").string()}, dir.Path().string(),
                      {"XDG_CONFIG_HOME=" + (dir / "config").string()});
    const auto window = display.WaitForWindow(ui::texts::MainCaption, 60s);
    if (!window) {
      std::cerr << "the window did not come up\n";
      return 1;
    }
    (void)display.ScreenshotWhen(
        *window,
        [](const QImage &image) {
          return image.pixelColor(0, 0) == QColor(128, 0, 128);
        },
        60s);
    const bool steps = argc == 6 && std::string_view(argv[4]) == "steps";
    const QImage shot =
        quality     ? Quality(display, *window)
        : readable  ? Readable(display, *window)
        : steps     ? Steps(display, *window, std::atoi(argv[5]))
        : argc == 6 ? WithTooltip(display, *window,
                                  {std::atoi(argv[4]), std::atoi(argv[5])})
                    : display.FramedScreenshot(*window);
    display.Close(*window);
    if (program->WaitForExit(60s) != 0) {
      std::cerr << "the program did not end cleanly\n";
      return 1;
    }
    if (!shot.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
      std::cerr << "cannot write " << argv[3] << '\n';
      return 1;
    }
  } catch (const std::exception &error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
  return 0;
}
