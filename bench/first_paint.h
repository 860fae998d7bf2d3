// Ends a start-up benchmark program as soon as its window has been painted
// for the first time, so that its run measures start-up and nothing else.
#pragma once

#include <QString>

class QApplication;

// Exits with status 0 once the first paint of a window captioned caption is
// done, and with status 2 if some other window (a message box) is painted
// first. Exits at once, without tearing anything down: what the window would
// do at close is not start-up.
void EndAtFirstPaint(QApplication &application, const QString &caption);
