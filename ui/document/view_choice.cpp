#include "document/view_choice.h"

#include "sys/file_reader.h"
#include "sys/file_writer.h"
#include "ui_texts.h"

#include <QFile>
#include <QSettings>
#include <QString>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// A file of its own beside the recent files' (view.conf), in QSettings'
// INI form, written as every file of the program is.
const std::string_view Section = "[General]";
const std::string_view Key = "ReadableView=";

std::string ChoicePath() {
  const QString name = ui::Text(ui::texts::DesktopFileName);
  return QFile::encodeName(QSettings(QSettings::NativeFormat,
                                     QSettings::UserScope, name,
                                     QStringLiteral("view"))
                               .fileName())
      .toStdString();
}

} // namespace

std::optional<bool> ViewChoice::Kept() {
  std::string text;
  // None yet, or none readable: no choice made.
  (void)shop::ReadFileChunks(ChoicePath(), shop::Pipes::Refused,
                             [&text](std::string_view chunk) {
                               text += chunk;
                               return text.size() < 4096;
                             });
  const std::size_t at = text.find(Key);
  if (at == std::string::npos) {
    return std::nullopt;
  }
  const std::string_view value =
      std::string_view(text).substr(at + Key.size(), 5);
  if (value.starts_with("true")) {
    return true;
  }
  if (value.starts_with("false")) {
    return false;
  }
  return std::nullopt;
}

void ViewChoice::Keep(bool readable) {
  const std::string bytes = std::string(Section) + '\n' + std::string(Key) +
                            (readable ? "true" : "false") + '\n';
  const std::string file = ChoicePath();
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(),
                                      ignored);
  // A convenience: where it cannot be written, the next start chooses by
  // the data again, and no box interrupts the user for it.
  (void)shop::WriteWholeFile(shop::PlanWholeFile(file), bytes);
}

bool ViewChoice::Readable(const shop::ShopModel &model) {
  if (const std::optional<bool> kept = Kept()) {
    return *kept;
  }
  // The bundled format's reader holds every instance to its caps: any
  // beyond came in another format.
  return model.SourceFormat != shop::Format{};
}
