// Photographs the real window, frame included, for the README:
//   algorithm5_screenshot <program> <data file> <output.png>
#include "temp_dir.h"
#include "ui_texts.h"
#include "x11_session.h"

#include <QColor>
#include <QImage>

#include <chrono>
#include <exception>
#include <filesystem>
#include <iostream>

int main(int argc, char *argv[]) {
  if (argc != 4) {
    std::cerr << "usage: " << argv[0]
              << " <program> <data file> <output.png>\n";
    return 2;
  }
  namespace fs = std::filesystem;
  using namespace std::chrono_literals;
  try {
    const TempDir dir;
    fs::copy_file(argv[1], dir / "algorithm5");
    fs::copy_file(argv[2], dir / "algorithm5.txt");
    const x11::X11Session display;
    auto program =
        display.Start({(dir / "algorithm5").string()}, dir.Path().string());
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
    const QImage shot = display.FramedScreenshot(*window);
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
