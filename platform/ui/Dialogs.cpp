/*
 * Runs the printer dialog through one process-wide presenter. Execute calls the installed function
 * when one is set; otherwise it shows a modal QPrintDialog on the component's own QPrinter, with
 * its option bits mapped onto Qt's. SetProperty turns a description's option names into the bit
 * set that is read there.
 */
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QJsonArray>
#include <QPrintDialog>
#include <utility>

namespace ui {

namespace {

// A function-local static created on first use. It stays empty until Install sets it, and every
// TPrintDialog shares it.
TPrintDialog::Presenter& installed() {
  static TPrintDialog::Presenter presenter;
  return presenter;
}

bool showPrintDialog(TPrintDialog& component) {
  // Parented to whichever window is active, if any.
  QPrintDialog dialog(&component.Printer(), QApplication::activeWindow());
  const TPrintDialogOptions options = component.Options();
  dialog.setOption(QAbstractPrintDialog::PrintToFile, (options & poPrintToFile) != 0);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, (options & poPageNums) != 0);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, (options & poSelection) != 0);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace

TPrintDialog::TPrintDialog(QObject* parent) : QObject(parent), TComponent(static_cast<QObject&>(*this)) {}

bool TPrintDialog::Execute() {
  const Presenter& presenter = installed();
  return presenter ? presenter(*this) : showPrintDialog(*this);
}

void TPrintDialog::SetProperty(const QString& name, const QJsonValue& value) {
  if (name != QLatin1String("Options")) {
    TComponent::SetProperty(name, value);
    return;
  }
  // The value must be an array, and each element must be one of the three names; anything else
  // goes to badValue.
  if (!value.isArray()) badValue(name, value);
  // Built in a local and stored only at the end: ["poPageNums","poSelection"] gives 0x2|0x4 = 6.
  TPrintDialogOptions options = 0;
  for (const QJsonValue& option : value.toArray()) {
    const QString text = option.toString();
    if (text == QLatin1String("poPrintToFile")) {
      options |= poPrintToFile;
    } else if (text == QLatin1String("poPageNums")) {
      options |= poPageNums;
    } else if (text == QLatin1String("poSelection")) {
      options |= poSelection;
    } else {
      badValue(name, value);
    }
  }
  options_ = options;
}

TPrintDialog::Presenter TPrintDialog::Install(Presenter presenter) {
  // std::exchange hands back the old presenter, so a test can put it back afterwards.
  return std::exchange(installed(), std::move(presenter));
}

}  // namespace ui
