#include "size_dialog.h"

#include "ui_texts.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QFontMetrics>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>

namespace {

// A title bar's icon, its three buttons and the space between them, each
// about as wide as the bar is high.
constexpr int TitleBarButtons = 5;

QSpinBox *PixelBox(QWidget *parent, int value) {
  auto *box = new QSpinBox(parent);
  box->setRange(1, SizeDialog::Largest);
  box->setValue(value);
  box->setSuffix(ui::Text(ui::texts::PixelsSuffix));
  return box;
}

} // namespace

SizeDialog::SizeDialog(QWidget *parent, QSize initial)
    : QDialog(parent), Width(PixelBox(this, initial.width())),
      Height(PixelBox(this, initial.height())) {
  setWindowTitle(ui::Text(ui::texts::SizeDialogCaption));
  auto *layout = new QFormLayout(this);
  layout->addRow(ui::Text(ui::texts::SizeWidth), Width);
  layout->addRow(ui::Text(ui::texts::SizeHeight), Height);
  auto *buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(ui::Text(ui::texts::DialogOk));
  buttons->button(QDialogButtonBox::Cancel)
      ->setText(ui::Text(ui::texts::DialogCancel));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addRow(buttons);
  // Room for the whole caption in the title bar: its text in bold, as
  // window managers draw it, beside the frame's icon and three buttons.
  QFont bold = font();
  bold.setBold(true);
  setMinimumWidth(QFontMetrics(bold).horizontalAdvance(windowTitle()) +
                  TitleBarButtons *
                      style()->pixelMetric(QStyle::PM_TitleBarHeight));
}

QSize SizeDialog::Chosen() const { return {Width->value(), Height->value()}; }

std::optional<QSize> SizeDialog::Ask(QWidget *parent, QSize initial) {
  SizeDialog dialog(parent, initial);
  if (dialog.exec() != QDialog::Accepted) {
    return std::nullopt;
  }
  return dialog.Chosen();
}
