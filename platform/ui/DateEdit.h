#pragma once
// A date edit: the text is typed through the mask "dd/mm/yyyy" (digits only, the
// slashes are fixed); a drop-down calendar with the buttons "Hoje" and "Limpar" (texts
// from ResourceStrings, so the localizer translates them) picks a date. Date is a
// TDateTime day count, 0 meaning empty. Text that is not a whole valid date does not
// change Date, and the window does not let the focus leave it: a warning names the text
// and the focus stays, so that the user corrects it (Esc puts Date's text back).
#include "platform/sys/DateTime.h"
#include "platform/ui/Control.h"

#include <QFrame>
#include <QLineEdit>
#include <memory>
#include <optional>

class QCalendarWidget;

namespace ui {

class TDateEdit : public TWidgetControl<QLineEdit> {
  Q_OBJECT
 public:
  explicit TDateEdit(QWidget* parent = nullptr);
  ~TDateEdit() override;

  // The date without its time of day; 0 when empty.
  sys::TDateTime Date() const { return date_; }
  // Drops the time of day; 0 empties the edit. Runs OnChange when the date changes.
  void SetDate(sys::TDateTime date);
  bool IsEmpty() const { return date_ == 0; }
  void Clear() { SetDate(0); }
  // "dd/mm/yyyy", or "" when empty.
  QString Text() const;

  // Opens the calendar under the edit (also F4 and Alt+Down).
  void DropDown();
  void CloseUp();
  // The open calendar's frame, or null: it holds a QCalendarWidget and the buttons
  // named "TodayButton" and "ClearButton".
  QFrame* Popup() const;

  TNotifyEvent OnChange;

  // Also: Date ("dd/mm/yyyy" or ""). InputKind, Properties and Style are accepted for
  // looks only.
  void SetProperty(const QString& name, const QJsonValue& value) override;
  TEventRef EventByName(const QString& name) override;

  // Refuses text that is not a whole valid date (a warning, the focus kept).
  bool AcceptExit() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // A date chosen by the user: OnChange runs through the dispatch point.
  void chooseDate(sys::TDateTime date);
  // The date the text stands for: a day count, 0 for empty text, nullopt for text that
  // is not a whole valid date.
  std::optional<sys::TDateTime> parsedText() const;
  void showDate();

  sys::TDateTime date_ = 0;
  std::unique_ptr<QFrame> popup_;
  QCalendarWidget* calendar_ = nullptr;  // inside popup_
};

}  // namespace ui
