#include "document/recent_files.h"

#include "ui_texts.h"

#include <QFile>
#include <QSettings>
#include <QStringList>

#include <algorithm>

namespace {

const QString Key = QStringLiteral("RecentFiles");

// ~/.config/algorithm5/algorithm5.conf, or under $XDG_CONFIG_HOME.
QSettings Settings() {
  const QString name = ui::Text(ui::texts::DesktopFileName);
  return {QSettings::NativeFormat, QSettings::UserScope, name, name};
}

} // namespace

std::vector<std::string> RecentFiles::List() {
  std::vector<std::string> paths;
  for (const QString &name : Settings().value(Key).toStringList()) {
    if (!name.isEmpty() && paths.size() < MostFiles) {
      paths.push_back(QFile::encodeName(name).toStdString());
    }
  }
  return paths;
}

void RecentFiles::Add(const std::string &path) {
  std::vector<std::string> paths = List();
  std::erase(paths, path);
  paths.insert(paths.begin(), path);
  paths.resize(std::min(paths.size(), MostFiles));
  QStringList names;
  for (const std::string &each : paths) {
    names << QFile::decodeName(QByteArray::fromStdString(each));
  }
  Settings().setValue(Key, names);
}
