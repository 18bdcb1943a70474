#pragma once
// A drop-down list over a query (through a data source): it lists ListField of every
// row and stands for the KeyField value of the chosen row. Setting KeyValue moves the
// query to the row with that key and shows its list text; a key that is not in the list
// leaves the query where it is, shows no text and is still the KeyValue. Choosing an
// item moves the query to its row too. The list is read again whenever the query opens
// or its rows change, and the key is then looked up again.
#include "platform/db/DataSource.h"
#include "platform/sys/Variant.h"
#include "platform/ui/Control.h"

#include <QComboBox>
#include <vector>

namespace ui {

class TDBLookupComboBox : public TWidgetControl<QComboBox> {
  Q_OBJECT
 public:
  explicit TDBLookupComboBox(QWidget* parent = nullptr);

  db::DataSource* ListSource() const { return link_.GetDataSource(); }
  void SetListSource(db::DataSource* source);
  QString KeyField() const { return keyField_; }
  void SetKeyField(const QString& field);
  QString ListField() const { return listField_; }
  void SetListField(const QString& field);

  sys::Variant KeyValue() const { return keyValue_; }
  void SetKeyValue(const sys::Variant& value);
  // The list text shown ("" when the key is not in the list).
  QString Text() const { return currentText(); }

  TNotifyEvent OnClick;  // the user chose an item
  // The drop-down list closed, with or without a choice; after OnClick when the user
  // chose an item, so that it sees the chosen key. Without a choice it runs once the
  // events pending when the list closed have been handled.
  TNotifyEvent OnCloseUp;

  // Also: KeyField, ListField, ListSource (a data source registered with the form),
  // KeyValue (a number or a string); DropDownRows is accepted for looks only.
  void SetProperty(const QString& name, const QJsonValue& value) override;
  TEventRef EventByName(const QString& name) override;

  void hidePopup() override;

 private:
  class ListLink : public db::DataLink {
   public:
    explicit ListLink(TDBLookupComboBox& owner) : owner_(owner) {}

   protected:
    void ActiveChanged() override { owner_.reload(); }
    void DataSetChanged() override { owner_.reload(); }

   private:
    TDBLookupComboBox& owner_;
  };

  void reload();
  // Selects the item of the key and moves the query to its row, when both exist.
  void locateKey();
  void chooseItem(int index);
  void runCloseUp();

  ListLink link_;
  QString keyField_;
  QString listField_;
  sys::Variant keyValue_;
  std::vector<sys::Variant> keys_;  // one per item
  bool reading_ = false;
  bool closeUpPending_ = false;
};

// Key comparison of the lookup: numbers by value, text by text, null only with null.
bool SameKey(const sys::Variant& a, const sys::Variant& b);

}  // namespace ui
