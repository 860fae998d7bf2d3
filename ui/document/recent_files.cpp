#include "document/recent_files.h"

#include "sys/file_reader.h"
#include "sys/file_writer.h"
#include "ui_texts.h"

#include <QByteArray>
#include <QChar>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

// The settings are QSettings' INI file, read and written here: written as
// every file of the program is (no other user's link followed), and read
// afresh each time, which QSettings' cache of the file would not do after
// a write of its own size within its clock's tick.
const std::string_view Section = "[General]";
const std::string_view Key = "RecentFiles=";

// ~/.config/algorithm5/algorithm5.conf, or under $XDG_CONFIG_HOME (or
// where QSettings::setPath says).
std::string SettingsPath() {
  const QString name = ui::Text(ui::texts::DesktopFileName);
  return QFile::encodeName(QSettings(QSettings::NativeFormat,
                                     QSettings::UserScope, name, name)
                               .fileName())
      .toStdString();
}

// A digit's value in base (8 or 16); -1 for none.
int DigitValue(char16_t c, int base) {
  const int value = c >= u'0' && c <= u'9'   ? c - u'0'
                    : c >= u'a' && c <= u'f' ? c - u'a' + 10
                    : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                             : -1;
  return value < base ? value : -1;
}

bool IsHexDigit(char16_t c) { return DigitValue(c, 16) >= 0; }

// A value of QSettings' INI form as QSettings reads it: strings apart at
// commas outside quotes, escapes undone, spaces around an unquoted one
// dropped, "@@" for a leading "@"; a value of another type ("@Invalid()")
// is none.
QStringList ReadValues(std::string_view text) {
  static constexpr std::pair<char, char16_t> Escapes[] = {
      {'a', u'\a'}, {'b', u'\b'},  {'f', u'\f'}, {'n', u'\n'},
      {'r', u'\r'}, {'t', u'\t'},  {'v', u'\v'}, {'"', u'"'},
      {'?', u'?'},  {'\'', u'\''}, {'\\', u'\\'}};
  QStringList values;
  QString value;
  bool quoted = false;   // this value had quotes
  bool inQuotes = false; // within them now
  qsizetype kept = 0;    // what trailing spaces may not be dropped from
  std::size_t i = 0;
  auto skipSpaces = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
      ++i;
    }
  };
  auto finish = [&] {
    if (!quoted) {
      while (value.size() > kept && value.back() == u' ') {
        value.chop(1);
      }
    }
    if (value.startsWith(QStringLiteral("@@"))) {
      values << value.mid(1);
    } else if (!value.startsWith(u'@')) {
      values << value;
    }
    value.clear();
    quoted = false;
    kept = 0;
  };
  skipSpaces();
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      const char escaped = text[i + 1];
      i += 2;
      const auto *named =
          std::find_if(std::begin(Escapes), std::end(Escapes),
                       [escaped](const auto &e) { return e.first == escaped; });
      if (named != std::end(Escapes)) {
        value += QChar(named->second);
      } else if (escaped == 'x' || (escaped >= '0' && escaped <= '7')) {
        // As many digits as follow, one UTF-16 unit.
        const int base = escaped == 'x' ? 16 : 8;
        int code = escaped == 'x' ? 0 : escaped - '0';
        for (int digit = 0;
             i < text.size() &&
             (digit = DigitValue(static_cast<unsigned char>(text[i]), base)) >=
                 0;
             ++i) {
          code = (code * base + digit) & 0xFFFF;
        }
        value += QChar(static_cast<char16_t>(code));
      }
      kept = value.size();
    } else if (c == '"') {
      ++i;
      quoted = true;
      inQuotes = !inQuotes;
      if (!inQuotes) {
        skipSpaces();
      }
    } else if (c == ',' && !inQuotes) {
      ++i;
      finish();
      skipSpaces();
    } else {
      std::size_t end = i + 1;
      while (end < text.size() && text[end] != '\\' && text[end] != '"' &&
             text[end] != ',') {
        ++end;
      }
      value +=
          QString::fromUtf8(text.data() + i, static_cast<qsizetype>(end - i));
      i = end;
    }
  }
  finish();
  return values;
}

// A string in QSettings' INI form, quoted whole, escaped as it escapes.
QString WrittenValue(const QString &value) {
  QString text = QStringLiteral("\"");
  if (value.startsWith(u'@')) {
    text += u'@';
  }
  bool afterHex = false; // a hex digit here would extend the escape
  for (const QChar c : value) {
    const char16_t u = c.unicode();
    if (u == u'\\' || u == u'"') {
      text += u'\\';
      text += c;
      afterHex = false;
    } else if (u < 0x20 || u == 0x7F || (afterHex && IsHexDigit(u))) {
      text += QStringLiteral("\\x%1").arg(u, 0, 16);
      afterHex = true;
    } else {
      text += c;
      afterHex = false;
    }
  }
  return text + u'"';
}

} // namespace

std::vector<std::string> RecentFiles::List() {
  std::string text;
  // None yet, or none readable: no recent files.
  (void)shop::ReadFileChunks(SettingsPath(), shop::Pipes::Refused,
                             [&text](std::string_view chunk) {
                               text += chunk;
                               return true;
                             });
  std::vector<std::string> paths;
  bool general = false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end;
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    if (line.starts_with('[')) {
      general = line == Section;
    } else if (general && line.starts_with(Key)) {
      line.remove_prefix(Key.size());
      for (const QString &name : ReadValues(line)) {
        if (!name.isEmpty() && paths.size() < MostFiles) {
          paths.push_back(QFile::encodeName(name).toStdString());
        }
      }
    }
  }
  return paths;
}

void RecentFiles::Add(const std::string &path) {
  std::vector<std::string> paths = List();
  std::erase(paths, path);
  paths.insert(paths.begin(), path);
  paths.resize(std::min(paths.size(), MostFiles));
  QStringList values;
  for (const std::string &each : paths) {
    values << WrittenValue(QFile::decodeName(QByteArray::fromStdString(each)));
  }
  const std::string bytes = std::string(Section) + '\n' + std::string(Key) +
                            values.join(QStringLiteral(", ")).toStdString() +
                            '\n';
  const std::string file = SettingsPath();
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(),
                                      ignored);
  // A convenience: where the list cannot be written it stays as it was,
  // and no box interrupts the file's opening for it.
  (void)shop::WriteWholeFile(shop::PlanWholeFile(file), bytes);
}
