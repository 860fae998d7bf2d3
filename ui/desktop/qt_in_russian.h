// Qt's own words in Russian, from Qt's translations, while one of these
// lives: the buttons and columns of its standard dialogs, the question
// before a file is replaced, the command line parser's help and errors.
// Only then: the message boxes stay as they have always been. Qt's file
// dialogs shown meanwhile (ours, and the print dialog's) also get sizes in
// Russian units and columns as wide as their Russian texts.
#pragma once

#include <QObject>
#include <QString>
#include <QTranslator>

class QEvent;

class QtInRussian {
public:
  // Needs an application object; without Qt's translations installed,
  // Qt's words stay English.
  QtInRussian();
  ~QtInRussian();
  QtInRussian(const QtInRussian &) = delete;
  QtInRussian &operator=(const QtInRussian &) = delete;

private:
  // Qt's file dialog as a Russian reader needs it, beyond Qt's words: the
  // sizes in Russian units (Qt writes "KiB" whatever the language), and
  // the columns of sizes, types and dates as wide as their texts (Qt sizes
  // them for English ones). Each as it is shown.
  class FileDialogFitter : public QObject {
  public:
    FileDialogFitter();
    ~FileDialogFitter() override;
    FileDialogFitter(const FileDialogFitter &) = delete;
    FileDialogFitter &operator=(const FileDialogFitter &) = delete;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
  };

  // The words that Qt's own translation lacks (Qt 6.4's has no
  // QAbstractFileIconProvider: "Folder" in a file dialog's type column).
  class MissingWords : public QTranslator {
  public:
    [[nodiscard]] bool isEmpty() const override { return false; }
    [[nodiscard]] QString translate(const char *context, const char *sourceText,
                                    const char *disambiguation,
                                    int n) const override;
  };

  QTranslator Translator;
  MissingWords Missing;
  bool Installed;
  FileDialogFitter Fitter;
};
