#pragma once
// The printer set-up dialog as a component of a window. Execute goes through one
// replaceable presenter, as message boxes do, so tests answer it without a real dialog.
#include "platform/ui/Component.h"

#include <QObject>
#include <QPrinter>
#include <functional>

namespace ui {

enum TPrintDialogOption : unsigned { poPrintToFile = 0x1, poPageNums = 0x2, poSelection = 0x4 };
using TPrintDialogOptions = unsigned;  // an or-ed set of TPrintDialogOption

class TPrintDialog : public QObject, public TComponent {
  Q_OBJECT
 public:
  explicit TPrintDialog(QObject* parent = nullptr);

  TPrintDialogOptions Options() const { return options_; }
  void SetOptions(TPrintDialogOptions options) { options_ = options; }
  // The printer the dialog sets up; it keeps the user's choices between runs.
  QPrinter& Printer() { return printer_; }

  // Shows the dialog modally; true when the user confirms.
  bool Execute();

  // Options: an array of option names ("poPageNums", ...).
  void SetProperty(const QString& name, const QJsonValue& value) override;

  // Replaces how the dialog is shown (an empty function: the real dialog); returns the
  // previous one. Tests install a function that answers and records.
  using Presenter = std::function<bool(TPrintDialog&)>;
  static Presenter Install(Presenter presenter);

 private:
  TPrintDialogOptions options_ = 0;
  QPrinter printer_;
};

}  // namespace ui
