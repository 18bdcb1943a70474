#pragma once
// A long action's progress over a window: a window-modal dialog with a text, a bar of
// `steps` steps and a cancel button, shown at once. The action holds the GUI thread, so
// each step paints the dialog and lets the user's clicks through; the action asks
// Cancelled() between its steps and stops there.
#include <QPointer>
#include <QProgressDialog>
#include <QString>

class QWidget;

namespace ui {

class TProgressDialog {
 public:
  TProgressDialog(QWidget& owner, const QString& caption, int steps);
  ~TProgressDialog();
  TProgressDialog(const TProgressDialog&) = delete;
  TProgressDialog& operator=(const TProgressDialog&) = delete;

  // Shows `text` for the step about to run, with `done` steps behind it, and handles the
  // events waiting (a click on the cancel button among them).
  void Step(int done, const QString& text);
  // Counts `done` steps behind, handling the events waiting.
  void Advance(int done);
  bool Cancelled() const { return dialog_ && dialog_->wasCanceled(); }

 private:
  QPointer<QProgressDialog> dialog_;  // owned by the window, deleted with this object
};

}  // namespace ui
