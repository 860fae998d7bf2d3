// Qt's own words in Russian, from Qt's translations, while one of these
// lives: the buttons and columns of its standard dialogs, the question
// before a file is replaced, the command line parser's help and errors.
// Only then: the message boxes stay as they have always been.
#pragma once

#include <QTranslator>

class QtInRussian {
public:
  // Needs an application object; without Qt's translations installed,
  // Qt's words stay English.
  QtInRussian();
  ~QtInRussian();
  QtInRussian(const QtInRussian &) = delete;
  QtInRussian &operator=(const QtInRussian &) = delete;

private:
  QTranslator Translator;
  bool Installed;
};
