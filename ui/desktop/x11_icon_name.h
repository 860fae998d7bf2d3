// The window's icon name in the property older window managers and pagers
// read, WM_ICON_NAME: Qt sets only _NET_WM_ICON_NAME.
#pragma once

class QString;
class QWidget;

// Sets WM_ICON_NAME of window, a top-level widget with its native window
// made, to text, as Qt sets WM_NAME (a STRING or a COMPOUND_TEXT); nothing
// on other platforms than X11.
void SetX11IconName(QWidget &window, const QString &text);
