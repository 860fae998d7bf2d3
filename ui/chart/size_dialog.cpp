#include "size_dialog.h"

#include "ui_texts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

namespace {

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
}

QSize SizeDialog::Chosen() const { return {Width->value(), Height->value()}; }

std::optional<QSize> SizeDialog::Ask(QWidget *parent, QSize initial) {
  SizeDialog dialog(parent, initial);
  if (dialog.exec() != QDialog::Accepted) {
    return std::nullopt;
  }
  return dialog.Chosen();
}
