#pragma once
// A group of radio buttons laid out in columns, each item with a caption and a value
// (the value is what a window hands to its queries). Tab enters the group on the chosen
// item and leaves it from there; the arrow keys move between the items.
#include "platform/ui/Control.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>
#include <memory>
#include <vector>

class QGridLayout;

namespace ui {

class TRadioGroup : public TWidgetControl<QGroupBox> {
  Q_OBJECT
 public:
  explicit TRadioGroup(QWidget* parent = nullptr);

  QString Caption() const { return title(); }
  void SetCaption(const QString& caption) { setTitle(caption); }

  QStringList Items() const { return captions_; }
  // New captions. Values are kept when given none and the count is unchanged (a
  // translation); otherwise they are replaced. ItemIndex becomes -1 when out of range.
  void SetItems(const QStringList& captions, const QStringList& values = {});
  QStringList Values() const { return values_; }
  int Count() const { return static_cast<int>(captions_.size()); }

  // -1: no item chosen. Outside -1..Count()-1 -> std::out_of_range. A change runs
  // OnClick.
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);
  // The chosen item's value ("" when none is chosen or the item has no value).
  QString Value() const;
  // Chooses the first item with this value; false (nothing changes) when none has it.
  bool SetValue(const QString& value);

  int Columns() const { return columns_; }
  void SetColumns(int columns);
  void SetShowFrame(bool show);

  TNotifyEvent OnClick;

  // Also: Caption, Items (a list of captions or of {"Caption", "Value"}), Values,
  // ItemIndex, Columns, ShowFrame; Transparent is accepted for looks only.
  void SetProperty(const QString& name, const QJsonValue& value) override;
  TEventRef EventByName(const QString& name) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void rebuild();
  void showIndex(int index);
  void updateTabStop();

  QStringList captions_;
  QStringList values_;
  int itemIndex_ = -1;
  int columns_ = 1;
  QGridLayout* grid_;  // the widget's layout, owned by the widget
  QButtonGroup group_;
  std::vector<std::unique_ptr<QRadioButton>> buttons_;
};

}  // namespace ui
