// Asks for the size a chart is laid out at, in pixels, the window's own
// size offered first.
#pragma once

#include <QDialog>
#include <QSize>

#include <optional>

class QSpinBox;

class SizeDialog : public QDialog {
  Q_OBJECT

public:
  SizeDialog(QWidget *parent, QSize initial);

  [[nodiscard]] QSize Chosen() const;

  // The size the user confirms; none when they cancel.
  static std::optional<QSize> Ask(QWidget *parent, QSize initial);

  // Large enough for a poster, small enough for a bitmap to be made.
  static constexpr int Largest = 8192;

private:
  QSpinBox *Width;
  QSpinBox *Height;
};
