#include "desktop/qt_in_russian.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>

namespace {

// A change of translators is told to every window by a posted event. Told
// at once, it reaches only what is there now; left for later, it would
// reach a dialog made after it and set the words of its standard buttons
// anew from whatever translators are there then, over the words we gave
// them ("Cancel" in place of "Отмена" after a file dialog).
void TellTheWindowsNow() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

} // namespace

QtInRussian::QtInRussian()
    : Installed(
          Translator.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
          QCoreApplication::installTranslator(&Translator)) {
  TellTheWindowsNow();
}

QtInRussian::~QtInRussian() {
  if (Installed) {
    QCoreApplication::removeTranslator(&Translator);
    TellTheWindowsNow();
  }
}
