/*
 * Keeps the captions, values and chosen index as the model, and builds one QRadioButton per
 * caption whenever the count or the columns change. User choices arrive from the button group,
 * update itemIndex_ and run OnClick through the dispatch point. SetItemIndex marks the buttons
 * quietly and runs OnClick at once. The tab stop follows the chosen item, and key presses on the
 * buttons go through the group's own key route.
 */
#include "platform/ui/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>
#include <stdexcept>

namespace ui {

TRadioGroup::TRadioGroup(QWidget* parent) : TWidgetControl<QGroupBox>(parent), grid_(new QGridLayout(this)) {
  grid_->setContentsMargins(4, 2, 4, 2);
  grid_->setSpacing(2);
  connect(&group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    // Unchecks, and a re-check of the item already chosen, are ignored, so each new choice runs
    // OnClick once.
    if (!checked || id == itemIndex_) return;
    itemIndex_ = id;
    updateTabStop();
    if (OnClick) {
      // The handler is called through a copy, so a handler that assigns OnClick does not change
      // the one that is running.
      const TNotifyEvent handler = OnClick;
      Dispatch([&] { handler(this); });
    }
  });
}

void TRadioGroup::SetItems(const QStringList& captions, const QStringList& values) {
  if (!values.isEmpty() || captions.size() != captions_.size()) values_ = values;
  const bool sameCount = captions.size() == captions_.size();
  captions_ = captions;
  if (itemIndex_ >= Count()) itemIndex_ = -1;
  if (!sameCount || buttons_.size() != static_cast<std::size_t>(Count())) {
    rebuild();
    return;
  }
  // New texts only (a translation): the buttons, their state and the focus stay.
  for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setText(captions_[static_cast<int>(i)]);
}

void TRadioGroup::rebuild() {
  // Destroying the old buttons takes them out of the group before the new ones take the same ids
  // 0..count-1.
  buttons_.clear();
  const int count = Count();
  // Items fill the columns from top to bottom: 5 items in 2 columns give 3 per column, items 0-2
  // in column 0 and items 3-4 in column 1.
  const int perColumn = (count + columns_ - 1) / std::max(columns_, 1);
  for (int i = 0; i < count; ++i) {
    auto button = std::make_unique<QRadioButton>(captions_[i], this);
    button->installEventFilter(this);
    group_.addButton(button.get(), i);
    grid_->addWidget(button.get(), perColumn ? i % perColumn : 0, perColumn ? i / perColumn : 0);
    buttons_.push_back(std::move(button));
  }
  showIndex(itemIndex_);
}

void TRadioGroup::showIndex(int index) {
  const QSignalBlocker quiet(&group_);
  // An exclusive group will not uncheck its checked button, so exclusivity is lifted while index
  // -1 clears every button.
  group_.setExclusive(false);
  for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setChecked(static_cast<int>(i) == index);
  group_.setExclusive(true);
  updateTabStop();
}

void TRadioGroup::updateTabStop() {
  // Tab enters the group on its chosen item (the first when none is chosen) and leaves it
  // from there; the arrow keys move between the items.
  const int target = itemIndex_ >= 0 ? itemIndex_ : 0;
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    buttons_[i]->setFocusPolicy(static_cast<int>(i) == target ? Qt::StrongFocus : Qt::ClickFocus);
}

void TRadioGroup::SetItemIndex(int index) {
  if (index < -1 || index >= Count()) {
    throw std::out_of_range(
        QStringLiteral("Índice fora dos limites (%1) em '%2'").arg(index).arg(Name()).toStdString());
  }
  if (index == itemIndex_) return;
  itemIndex_ = index;
  showIndex(index);
  // The index was changed by code, so OnClick runs directly and its exceptions reach the caller
  // instead of the dispatch point.
  if (OnClick) {
    const TNotifyEvent handler = OnClick;
    handler(this);
  }
}

QString TRadioGroup::Value() const {
  // values_ may be shorter than the items, so an index beyond its end gives "".
  if (itemIndex_ < 0 || itemIndex_ >= values_.size()) return {};
  return values_[itemIndex_];
}

bool TRadioGroup::SetValue(const QString& value) {
  const int index = static_cast<int>(values_.indexOf(value));
  // values_ may be longer than the captions; a match past the last item counts as not found.
  if (index < 0 || index >= Count()) return false;
  SetItemIndex(index);
  return true;
}

void TRadioGroup::SetColumns(int columns) {
  columns_ = std::max(columns, 1);
  rebuild();
}

void TRadioGroup::SetShowFrame(bool show) {
  setFlat(!show);
  setStyleSheet(show ? QString() : QStringLiteral("QGroupBox { border: 0; }"));
}

bool TRadioGroup::eventFilter(QObject* watched, QEvent* event) {
  // The buttons are parts of the group: their keys go through the group's route.
  const bool isButton = std::any_of(buttons_.begin(), buttons_.end(),
                                    [watched](const auto& button) { return button.get() == watched; });
  if (event->type() == QEvent::KeyPress && isButton) {
    QChar replacement;
    // Keys the route consumes are swallowed; all other keys reach the button itself.
    return routeKeyPress(*static_cast<QKeyEvent*>(event), &replacement) == KeyRoute::Consumed;
  }
  return TWidgetControl<QGroupBox>::eventFilter(watched, event);
}

void TRadioGroup::SetProperty(const QString& name, const QJsonValue& value) {
  if (name == QLatin1String("Caption")) {
    SetCaption(stringValue(name, value));
  } else if (name == QLatin1String("Items")) {
    if (!value.isArray()) {
      SetItems(linesValue(name, value));
      return;
    }
    QStringList captions;
    QStringList values;
    bool withValues = false;
    for (const QJsonValue& item : value.toArray()) {
      if (item.isObject()) {
        const QJsonObject object = item.toObject();
        captions << stringValue(name, object.value(QLatin1String("Caption")));
        // Values are kept as text: the number 3 becomes "3".
        values << object.value(QLatin1String("Value")).toVariant().toString();
        withValues = true;
      } else {
        captions << stringValue(name, item);
        // A plain entry among objects gets an empty value, so values_ stays aligned with the
        // captions.
        values << QString();
      }
    }
    // With no object items, no values are passed, so a list of the same length keeps the earlier
    // values.
    SetItems(captions, withValues ? values : QStringList());
  } else if (name == QLatin1String("Values")) {
    values_ = linesValue(name, value);
  } else if (name == QLatin1String("ItemIndex")) {
    SetItemIndex(intValue(name, value));
  } else if (name == QLatin1String("Columns")) {
    SetColumns(intValue(name, value));
  } else if (name == QLatin1String("ShowFrame")) {
    SetShowFrame(boolValue(name, value));
  } else if (name == QLatin1String("Transparent")) {
    boolValue(name, value);
  } else {
    TControl::SetProperty(name, value);
  }
}

TEventRef TRadioGroup::EventByName(const QString& name) {
  if (name == QLatin1String("OnClick")) return &OnClick;
  return TControl::EventByName(name);
}

}  // namespace ui
