#include "desktop/qt_in_russian.h"

#include "ui_texts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <cstring>
#include <iterator>

namespace {

// A change of translators is told to every window by a posted event. Told
// at once, it reaches only what is there now; left for later, it would
// reach a dialog made after it and set the words of its standard buttons
// anew from whatever translators are there then, over the words we gave
// them ("Cancel" in place of "Отмена" after a file dialog).
void TellTheWindowsNow() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

// The file list's columns, as QFileSystemModel has them.
enum Column { Name, Size, Type, Modified };

// Sizes as Qt writes them (two decimals, powers of 1024), in Russian units.
class RussianSizes : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

protected:
  void initStyleOption(QStyleOptionViewItem *option,
                       const QModelIndex &index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const auto *files = qobject_cast<const QFileSystemModel *>(index.model());
    if (index.column() == Size && files && !files->isDir(index)) {
      option->text = SizeText(files->size(index));
    }
  }

private:
  static QString SizeText(qint64 bytes) {
    static const char *const Units[] = {
        ui::texts::KibiBytes, ui::texts::MebiBytes, ui::texts::GibiBytes,
        ui::texts::TebiBytes, ui::texts::PebiBytes, ui::texts::ExbiBytes};
    if (bytes < 1024) {
      return ui::Text(ui::texts::Bytes).arg(bytes);
    }
    auto value = static_cast<double>(bytes) / 1024;
    std::size_t unit = 0;
    for (; value >= 1024 && unit + 1 < std::size(Units); ++unit) {
      value /= 1024;
    }
    return ui::Text(Units[unit])
        .arg(QLocale(QLocale::Russian).toString(value, 'f', 2));
  }
};

} // namespace

QtInRussian::QtInRussian()
    : Installed(
          Translator.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
          QCoreApplication::installTranslator(&Translator)) {
  QCoreApplication::installTranslator(&Missing);
  TellTheWindowsNow();
}

QtInRussian::~QtInRussian() {
  QCoreApplication::removeTranslator(&Missing);
  if (Installed) {
    QCoreApplication::removeTranslator(&Translator);
  }
  TellTheWindowsNow();
}

QString QtInRussian::MissingWords::translate(const char *context,
                                             const char *sourceText,
                                             const char * /*disambiguation*/,
                                             int /*n*/) const {
  static constexpr struct {
    const char *Context;
    const char *Source;
    const char *Russian;
  } Words[] = {
      {"QAbstractFileIconProvider", "Folder", ui::texts::QtFolder},
      {"QAbstractFileIconProvider", "Drive", ui::texts::QtDrive},
      {"QAbstractFileIconProvider", "Unknown", ui::texts::QtUnknown},
  };
  for (const auto &word : Words) {
    if (std::strcmp(context, word.Context) == 0 &&
        std::strcmp(sourceText, word.Source) == 0) {
      return ui::Text(word.Russian);
    }
  }
  return {};
}

QtInRussian::FileDialogFitter::FileDialogFitter() {
  QCoreApplication::instance()->installEventFilter(this);
}

QtInRussian::FileDialogFitter::~FileDialogFitter() {
  QCoreApplication::instance()->removeEventFilter(this);
}

bool QtInRussian::FileDialogFitter::eventFilter(QObject *watched,
                                                QEvent *event) {
  auto *dialog = qobject_cast<QFileDialog *>(watched);
  // None in the desktop's own dialog, which speaks the desktop's language.
  auto *list = dialog && event->type() == QEvent::Show
                   ? dialog->findChild<QTreeView *>(QStringLiteral("treeView"))
                   : nullptr;
  // Qt gives no column a delegate of its own: one there is ours, shown
  // before.
  if (!list || list->itemDelegateForColumn(Size)) {
    return false;
  }
  list->setItemDelegateForColumn(Size, new RussianSizes(list));
  // The names take what the others leave.
  QHeaderView *header = list->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(Name, QHeaderView::Stretch);
  for (const int column : {Size, Type, Modified}) {
    header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
  return false;
}
