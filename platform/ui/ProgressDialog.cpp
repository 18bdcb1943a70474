/*
 * Wraps a QProgressDialog parented to the owner window and drives it by hand from a long action on
 * the GUI thread. Step and Advance set the bar and pump the pending events, so a click on cancel
 * is registered between steps.
 */
#include "platform/ui/ProgressDialog.h"

#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QWidget>

namespace ui {

TProgressDialog::TProgressDialog(QWidget& owner, const QString& caption, int steps)
    : dialog_(new QProgressDialog(&owner)) {
  dialog_->setWindowTitle(caption);
  dialog_->setWindowModality(Qt::WindowModal);
  dialog_->setCancelButtonText(Messages::ButtonText(mbCancel));
  dialog_->setRange(0, steps);
  // The action decides when it is over: the dialog neither closes nor rewinds by itself.
  dialog_->setAutoClose(false);
  dialog_->setAutoReset(false);
  dialog_->setMinimumDuration(0);
}

TProgressDialog::~TProgressDialog() { delete dialog_.data(); }

void TProgressDialog::Step(int done, const QString& text) {
  // The window may already have deleted the dialog; the QPointer is then null and the call does
  // nothing.
  if (!dialog_) return;
  dialog_->setLabelText(text);
  if (!dialog_->isVisible()) dialog_->show();
  Advance(done);
}

void TProgressDialog::Advance(int done) {
  if (!dialog_) return;
  dialog_->setValue(done);
  QCoreApplication::processEvents();
}

}  // namespace ui
