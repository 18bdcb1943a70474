/*
 * A QLineEdit with a dd/mm/yyyy input mask and a trailing drop-down action; it holds a date as a
 * day count in date_, with 0 meaning empty. parsedText reads the typed text on each user edit, and
 * only a whole valid date or fully blank text updates date_. showDate writes the text back from
 * date_. The calendar popup is built on the first DropDown and reused; each of its choices hides
 * it and passes the day to chooseDate. OnChange runs through Dispatch for the user's changes and
 * directly from SetDate. AcceptExit keeps the focus while the text parses to nothing.
 */
#include "platform/ui/DateEdit.h"

#include "platform/ui/Messages.h"
#include "platform/ui/ResourceStrings.h"

#include <QAction>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

namespace ui {

namespace {

// Eight digit slots with '_' as the blank character. The slashes are literals, so displayText
// holds only digits, '_' and '/'.
const QString kMask = QStringLiteral("99/99/9999;_");

// Pads to two, two and four digits: day 5, month 3, year 2024 gives 05/03/2024.
QString formatDate(sys::TDateTime date) {
  const sys::DateParts parts = sys::DecodeDate(date);
  return QStringLiteral("%1/%2/%3")
      .arg(parts.day, 2, 10, QLatin1Char('0'))
      .arg(parts.month, 2, 10, QLatin1Char('0'))
      .arg(parts.year, 4, 10, QLatin1Char('0'));
}

QDate toQDate(sys::TDateTime date) {
  const sys::DateParts parts = sys::DecodeDate(date);
  return QDate(parts.year, parts.month, parts.day);
}

}  // namespace

TDateEdit::TDateEdit(QWidget* parent) : TWidgetControl<QLineEdit>(parent) {
  setInputMask(kMask);
  QAction* drop = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
  connect(drop, &QAction::triggered, this, [this] { DropDown(); });
  // textEdited comes only from typing, not from setText, so the text that showDate writes never
  // lands here.
  connect(this, &QLineEdit::textEdited, this, [this] {
    const auto typed = parsedText();
    // Incomplete or invalid text leaves date_ as it was. Blank text parses to 0 and empties the
    // date.
    if (typed && *typed != date_) {
      date_ = *typed;
      if (OnChange) {
        const TNotifyEvent handler = OnChange;
        Dispatch([&] { handler(this); });
      }
    }
  });
}

TDateEdit::~TDateEdit() = default;

// Only the digits count: '05/03/2024' gives 05032024, read as day 5, month 3 and year 2024. A
// blank mask has no digits and gives 0. Any count other than eight, such as '05/03/20__', gives
// nullopt.
std::optional<sys::TDateTime> TDateEdit::parsedText() const {
  const QString shown = displayText();
  QString digits;
  for (QChar c : shown) {
    if (c.isDigit()) digits += c;
  }
  if (digits.isEmpty()) return 0.0;
  if (digits.size() != 8) return std::nullopt;
  const int day = digits.left(2).toInt();
  const int month = digits.mid(2, 2).toInt();
  const int year = digits.mid(4).toInt();
  // Text such as 31/02/2024 has eight digits but fails here.
  if (!sys::IsValidDate(year, month, day)) return std::nullopt;
  return sys::EncodeDate(year, month, day);
}

void TDateEdit::showDate() {
  const QSignalBlocker quiet(this);
  // Blocked signals keep textChanged listeners from seeing the text being rewritten from date_.
  setText(date_ == 0 ? QString() : formatDate(date_));
}

// Built from date_, not from the shown text, so text that is still being typed and is not yet
// valid is never returned.
QString TDateEdit::Text() const { return date_ == 0 ? QString() : formatDate(date_); }

void TDateEdit::SetDate(sys::TDateTime date) {
  const sys::TDateTime day = date == 0 ? 0 : sys::DateOf(date);
  // A date that cannot be shown fails here, before anything changes.
  if (day != 0) formatDate(day);
  // The comparison comes after the time is dropped, so setting the same day at another hour runs
  // no OnChange.
  const bool changed = day != date_;
  date_ = day;
  showDate();
  if (changed && OnChange) {
    const TNotifyEvent handler = OnChange;
    // Called directly, not through Dispatch as chooseDate does.
    handler(this);
  }
}

// The same update as SetDate for a user's pick, without the format check and with OnChange run
// through Dispatch.
void TDateEdit::chooseDate(sys::TDateTime date) {
  const sys::TDateTime day = date == 0 ? 0 : sys::DateOf(date);
  const bool changed = day != date_;
  date_ = day;
  showDate();
  if (changed && OnChange) {
    const TNotifyEvent handler = OnChange;
    Dispatch([&] { handler(this); });
  }
}

bool TDateEdit::AcceptExit() {
  // A valid date and blank text both pass; only partial or impossible text is refused.
  if (parsedText()) return true;
  // Back here before the box shows, so that the box hands the focus back to this edit.
  setFocus(Qt::OtherFocusReason);
  QString typed = displayText();
  // The mask's blank characters are removed from the quoted text, so '12/__/____' shows as '12//'.
  typed.remove(QLatin1Char('_'));
  MessageDlg(QStringLiteral("'%1' não é uma data válida").arg(typed), mtWarning, mbOK);
  // The text is selected so the user can type over it.
  selectAll();
  return false;
}

void TDateEdit::keyPressEvent(QKeyEvent* event) {
  // F4 and Alt+Down open the calendar and are not passed on to the line edit.
  const bool opens = event->key() == Qt::Key_F4 ||
                     (event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier));
  if (opens) {
    DropDown();
    return;
  }
  // Esc gives up text that is not a date: the date's own text comes back.
  if (event->key() == Qt::Key_Escape && !parsedText()) {
    showDate();
    return;
  }
  TWidgetControl<QLineEdit>::keyPressEvent(event);
}

void TDateEdit::DropDown() {
  // Built once and kept; each later opening only refreshes the texts, the date and the position.
  if (!popup_) {
    popup_ = std::make_unique<QFrame>(this, Qt::Popup);
    popup_->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* layout = new QVBoxLayout(popup_.get());  // owned by the popup
    calendar_ = new QCalendarWidget(popup_.get());
    calendar_->setGridVisible(true);
    layout->addWidget(calendar_);
    auto* buttons = new QHBoxLayout;  // owned by the popup's layout
    auto* today = new QPushButton(popup_.get());
    // These object names are how the buttons are found below, and how callers of Popup() find
    // them.
    today->setObjectName(QStringLiteral("TodayButton"));
    auto* clear = new QPushButton(popup_.get());
    clear->setObjectName(QStringLiteral("ClearButton"));
    buttons->addWidget(today);
    buttons->addWidget(clear);
    layout->addLayout(buttons);
    connect(calendar_, &QCalendarWidget::clicked, this, [this](const QDate& date) {
      // Each choice hides the popup before chooseDate, so OnChange runs with the calendar closed.
      CloseUp();
      chooseDate(sys::EncodeDate(date.year(), date.month(), date.day()));
    });
    connect(today, &QPushButton::clicked, this, [this] {
      CloseUp();
      chooseDate(sys::Date());
    });
    connect(clear, &QPushButton::clicked, this, [this] {
      CloseUp();
      // Clear chooses 0, which empties the date.
      chooseDate(0);
    });
  }
  // Texts read at every opening, so a localizer switched on later is seen.
  popup_->findChild<QPushButton*>(QStringLiteral("TodayButton"))
      ->setText(ResourceStrings::Get(QString::fromLatin1(texts::DateEditToday)));
  popup_->findChild<QPushButton*>(QStringLiteral("ClearButton"))
      ->setText(ResourceStrings::Get(QString::fromLatin1(texts::DateEditClear)));
  // An empty edit opens the calendar on today's date; otherwise it opens on the held date.
  calendar_->setSelectedDate(date_ == 0 ? QDate::currentDate() : toQDate(date_));
  popup_->adjustSize();
  // Placed just under the edit's bottom-left corner, in global coordinates.
  popup_->move(mapToGlobal(QPoint(0, height())));
  popup_->show();
}

void TDateEdit::CloseUp() {
  if (popup_) popup_->hide();
}

// Null when the popup was never built or is hidden.
QFrame* TDateEdit::Popup() const { return popup_ && popup_->isVisible() ? popup_.get() : nullptr; }

void TDateEdit::SetProperty(const QString& name, const QJsonValue& value) {
  // The order is day/month/year: '05/03/2024' splits into 5, 3 and 2024 and is passed as year
  // 2024, month 3, day 5.
  if (name == QLatin1String("Date")) {
    const QString text = stringValue(name, value);
    if (text.isEmpty()) {
      SetDate(0);
      return;
    }
    const QStringList parts = text.split(QLatin1Char('/'));
    // Anything other than three parts, or a part that is not a number, reaches badValue.
    bool ok = parts.size() == 3;
    int numbers[3] = {0, 0, 0};
    for (int i = 0; ok && i < 3; ++i) numbers[i] = parts[i].toInt(&ok);
    if (!ok || !sys::IsValidDate(numbers[2], numbers[1], numbers[0])) badValue(name, value);
    SetDate(sys::EncodeDate(numbers[2], numbers[1], numbers[0]));
  } else if (name == QLatin1String("InputKind") || name == QLatin1String("Style")) {
    // Looks only.
  } else if (name == QLatin1String("Properties")) {
    // Properties only has to be an object; its content is not read.
    if (!value.isObject()) badValue(name, value);
  } else {
    TControl::SetProperty(name, value);
  }
}

TEventRef TDateEdit::EventByName(const QString& name) {
  if (name == QLatin1String("OnChange")) return &OnChange;
  return TControl::EventByName(name);
}

}  // namespace ui
