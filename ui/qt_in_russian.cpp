/*
 * Shows Qt's own texts in Russian for as long as the object lives.
 */
#include "qt_in_russian.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

QtInRussian::QtInRussian()
    : Installed(
          Translator.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
          QCoreApplication::installTranslator(&Translator)) {}

QtInRussian::~QtInRussian() {
  // Installed is true only when both loading and installing succeeded.
  if (Installed) {
    QCoreApplication::removeTranslator(&Translator);
  }
}
