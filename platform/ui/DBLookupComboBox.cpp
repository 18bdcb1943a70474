/*
 * Fills a non-editable combo box from the rows of the linked query. reload walks the query from
 * first to last row, adding each row's list-field text as an item and keeping its key-field value
 * in keys_ at the same index, then returns the query to where it was. locateKey matches keyValue_
 * against keys_ with SameKey, selects that item silently and, when it is found, moves the query to
 * the key's row. A user's choice arrives through activated into chooseItem, which stores the
 * item's key, locates it and runs OnClick. hidePopup arms OnCloseUp, and chooseItem or a queued
 * call runs it once, whichever comes first.
 */
#include "platform/ui/DBLookupComboBox.h"

#include "platform/db/Fields.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QScopedValueRollback>
#include <QSignalBlocker>

namespace ui {

namespace {

// Dates count as numbers here too, so date keys compare and are located by their numeric value;
// every other base type falls to text.
bool isNumeric(const sys::Variant& value) {
  switch (value.baseType()) {
    case sys::varSmallint:
    case sys::varInteger:
    case sys::varSingle:
    case sys::varDouble:
    case sys::varCurrency:
    case sys::varDate:
    case sys::varShortInt:
    case sys::varByte:
    case sys::varWord:
    case sys::varLongWord:
    case sys::varInt64:
    case sys::varUInt64:
      return true;
    default:
      return false;
  }
}

// Converts a key for Query::Locate: null or empty becomes an empty db::Value, a numeric kind
// becomes a double (an integer key 42 is searched as 42.0), and anything else becomes its string.
db::Value toDbValue(const sys::Variant& value) {
  if (value.isNull() || value.isEmpty()) return db::Value();
  if (isNumeric(value)) return value.toDouble();
  return value.toString();
}

}  // namespace

// A null or empty key matches only another null or empty key. Two numeric keys compare as doubles,
// so an integer 7 matches a currency 7.0. A number against a string compares their string forms.
bool SameKey(const sys::Variant& a, const sys::Variant& b) {
  const bool aNull = a.isNull() || a.isEmpty();
  const bool bNull = b.isNull() || b.isEmpty();
  if (aNull || bNull) return aNull && bNull;
  if (isNumeric(a) && isNumeric(b)) return a.toDouble() == b.toDouble();
  return a.toString() == b.toString();
}

// The list cannot be typed into. activated fires only for a user's choice, not for
// setCurrentIndex, so only real choices reach chooseItem.
TDBLookupComboBox::TDBLookupComboBox(QWidget* parent) : TWidgetControl<QComboBox>(parent), link_(*this) {
  setEditable(false);
  connect(this, &QComboBox::activated, this, [this](int index) { chooseItem(index); });
}

// Each of the three setters reloads at once. The list stays empty until the source, the key field
// and the list field are all set and the query is active.
void TDBLookupComboBox::SetListSource(db::DataSource* source) {
  link_.SetDataSource(source);
  reload();
}

void TDBLookupComboBox::SetKeyField(const QString& field) {
  keyField_ = field;
  reload();
}

void TDBLookupComboBox::SetListField(const QString& field) {
  listField_ = field;
  reload();
}

// The key is kept even when no item has it, so a later reload can still find it.
void TDBLookupComboBox::SetKeyValue(const sys::Variant& value) {
  keyValue_ = value;
  locateKey();
}

void TDBLookupComboBox::reload() {
  // Reading moves the query and its EnableControls reports a change: not a new list.
  if (reading_) return;
  // reading_ stays set for the whole reload. The rollback resets it on every exit, including the
  // early return and a rethrown exception.
  QScopedValueRollback<bool> busy(reading_, true);
  const QSignalBlocker quiet(this);
  // The items are emptied before the checks below, so a closed query or an unset field leaves no
  // stale items.
  clear();
  keys_.clear();
  db::Query* query = link_.DataSet();
  if (!query || !link_.Active() || keyField_.isEmpty() || listField_.isEmpty()) return;
  const db::Field& key = query->FieldByName(keyField_);
  const db::Field& text = query->FieldByName(listField_);
  // The bookmark is taken before First and Next move the query, so the row it stood on comes back
  // after the walk.
  const db::Bookmark position = query->GetBookmark();
  // Other controls on the query do not follow each row of the walk.
  query->DisableControls();
  try {
    for (query->First(); !query->Eof(); query->Next()) {
      addItem(text.DisplayText());
      keys_.push_back(db::VariantOf(key));
    }
    query->GotoBookmark(position);
  } catch (...) {
    // Controls on the query must not stay disabled when reading fails, so they are enabled before
    // the exception goes on.
    query->EnableControls();
    throw;
  }
  query->EnableControls();
  // The items are new, so the kept key is looked up again. This happens after the bookmark is
  // restored, and locating a listed key moves the query to its row.
  locateKey();
}

void TDBLookupComboBox::locateKey() {
  // found stays -1 when no key matches, and setCurrentIndex(-1) then shows no text.
  int found = -1;
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    if (SameKey(keys_[i], keyValue_)) {
      found = static_cast<int>(i);
      break;
    }
  }
  {
    const QSignalBlocker quiet(this);
    setCurrentIndex(found);
  }
  db::Query* query = link_.DataSet();
  // Locate runs only for a key that is in the list, so an unknown key leaves the query on its row.
  // It searches keyField_ for the key converted by toDbValue.
  if (found >= 0 && query && link_.Active()) query->Locate(keyField_, toDbValue(keyValue_));
}

void TDBLookupComboBox::chooseItem(int index) {
  // An index outside keys_, such as -1, chooses nothing but still ends a pending close-up.
  if (index >= 0 && index < static_cast<int>(keys_.size())) {
    Dispatch([&] {
      // keyValue_ is set before locateKey runs, so OnClick sees the new key and the query on its
      // row.
      keyValue_ = keys_[index];
      locateKey();
      if (OnClick) {
        // The handler is copied before the call, so a handler that reassigns OnClick does not
        // destroy the function while it runs.
        const TNotifyEvent handler = OnClick;
        handler(this);
      }
    });
  }
  // The list closed with this choice: OnCloseUp sees the chosen key.
  runCloseUp();
}

void TDBLookupComboBox::hidePopup() {
  TWidgetControl<QComboBox>::hidePopup();
  // Qt hides the list before it reports the item chosen in it; OnCloseUp waits for that
  // report (chooseItem), or for the next pass of the event loop when nothing was chosen.
  closeUpPending_ = true;
  // The queued call runs after the pending events. If chooseItem has already run the close-up, the
  // flag is clear and this call does nothing.
  QMetaObject::invokeMethod(
      this, [this] { runCloseUp(); }, Qt::QueuedConnection);
}

void TDBLookupComboBox::runCloseUp() {
  // The close-up runs at most once per closing: whichever of chooseItem and the queued call comes
  // first clears the flag.
  if (!closeUpPending_) return;
  closeUpPending_ = false;
  if (OnCloseUp) {
    const TNotifyEvent handler = OnCloseUp;
    Dispatch([&] { handler(this); });
  }
}

void TDBLookupComboBox::SetProperty(const QString& name, const QJsonValue& value) {
  if (name == QLatin1String("KeyField")) {
    SetKeyField(stringValue(name, value));
  } else if (name == QLatin1String("ListField")) {
    SetListField(stringValue(name, value));
  } else if (name == QLatin1String("ListSource")) {
    SetListSource(dataSourceValue(name, value));
  } else if (name == QLatin1String("KeyValue")) {
    // A JSON number becomes a double key, a string stays a string and null clears the key.
    // Booleans, arrays and objects go to badValue.
    if (value.isDouble()) {
      SetKeyValue(sys::Variant::fromDouble(value.toDouble()));
    } else if (value.isString()) {
      SetKeyValue(sys::Variant::fromString(value.toString()));
    } else if (value.isNull()) {
      SetKeyValue(sys::Variant::Null());
    } else {
      badValue(name, value);
    }
  } else if (name == QLatin1String("DropDownRows")) {
    setMaxVisibleItems(intValue(name, value));
  } else {
    TControl::SetProperty(name, value);
  }
}

TEventRef TDBLookupComboBox::EventByName(const QString& name) {
  if (name == QLatin1String("OnClick")) return &OnClick;
  if (name == QLatin1String("OnCloseUp")) return &OnCloseUp;
  return TControl::EventByName(name);
}

}  // namespace ui
