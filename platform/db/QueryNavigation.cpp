// Moving over the fetched rows, finding a row and bookmarks.
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/sys/Format.h"

namespace db {

namespace {

// Locate compares a text key with this text; a double in a DateTime field becomes date text, so a
// date column matches a key written the way DateTimeToStr writes it.
QString cellText(const db::Value& cell, FieldType type) {
  if (auto s = std::get_if<QString>(&cell)) return *s;
  if (auto d = std::get_if<double>(&cell))
    return type == FieldType::DateTime ? sys::DateTimeToStr(*d) : sys::FloatToStr(*d);
  if (auto i = std::get_if<qint64>(&cell)) return sys::IntToStr(*i);
  if (auto b = std::get_if<QByteArray>(&cell)) return QString::fromUtf8(*b);
  return {};
}

// Text cells count as numbers only when TryStrToFloat accepts them; bytes and null give no number.
std::optional<double> cellNumber(const db::Value& cell) {
  if (auto d = std::get_if<double>(&cell)) return *d;
  if (auto i = std::get_if<qint64>(&cell)) return static_cast<double>(*i);
  if (auto s = std::get_if<QString>(&cell)) return sys::TryStrToFloat(*s);
  return std::nullopt;
}

bool matches(const db::Value& cell, const db::Value& key, FieldType type, int options) {
  // Null matches only null: a null key never matches a value, and a value key never matches a null
  // cell.
  if (isNull(key) || isNull(cell)) return isNull(key) && isNull(cell);
  if (auto bytes = std::get_if<QByteArray>(&key)) {
    auto cellBytes = std::get_if<QByteArray>(&cell);
    return cellBytes && *cellBytes == *bytes;
  }
  if (auto text = std::get_if<QString>(&key)) {
    const QString value = cellText(cell, type);
    const auto cs = options & loCaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    return options & loPartialKey ? value.startsWith(*text, cs) : value.compare(*text, cs) == 0;
  }
  // Number keys compare as doubles, so qint64 2 matches a double 2.0 or a text cell that parses as
  // 2.
  const auto a = cellNumber(cell), b = cellNumber(key);
  return a && b && *a == *b;
}

}  // namespace

void Query::First() {
  checkActive();
  checkBrowseMode();
  // On an empty result First leaves no current row with Bof and Eof both up, and still runs
  // scrolled.
  current_ = rows_.empty() ? -1 : 0;
  bof_ = true;
  eof_ = rows_.empty();
  scrolled();
}

void Query::Last() {
  checkActive();
  checkBrowseMode();
  current_ = static_cast<int>(rows_.size()) - 1;
  eof_ = true;
  bof_ = rows_.empty();
  scrolled();
}

// Moving past either end clamps to it and raises the flag of that end; a move towards an
// end whose flag is already up does nothing (and runs no AfterScroll).
int Query::MoveBy(int distance) {
  checkActive();
  checkBrowseMode();
  // Example: on index 1 of 4 rows, MoveBy(5) aims at 6, clamps to index 3, sets Eof and returns 2;
  // a further MoveBy(1) returns 0. An empty result has both flags up and never moves.
  if (distance == 0 || (distance > 0 && eof_) || (distance < 0 && bof_)) return 0;
  bof_ = eof_ = false;
  const int last = static_cast<int>(rows_.size()) - 1;
  int target = current_ + distance;
  if (target > last) {
    target = last;
    eof_ = true;
  } else if (target < 0) {
    target = 0;
    bof_ = true;
  }
  const int moved = target - current_;
  current_ = target;
  scrolled();
  return moved;
}

// current_ is -1 when closed or empty, giving 0.
int Query::RecNo() const { return current_ + 1; }

void Query::SetRecNo(int recNo) {
  checkActive();
  // Asking for the current row does nothing, so no AfterScroll runs.
  if (recNo < 1 || recNo > RecordCount() || recNo == RecNo()) return;
  moveTo(recNo - 1);
}

int Query::RecordCount() const { return static_cast<int>(rows_.size()); }

bool Query::Locate(const QString& fieldName, const db::Value& value, int options) {
  checkActive();
  checkBrowseMode();
  const Field& field = fields_.FieldByName(fieldName);
  for (int row = 0; row < RecordCount(); ++row) {
    // Rows are scanned from the first by the field's column index and data type; the first match
    // wins.
    if (matches(rows_[row][field.Index()], value, field.DataType(), options)) {
      moveTo(row);
      return true;
    }
  }
  return false;
}

Bookmark Query::GetBookmark() const {
  if (current_ < 0) return {};
  return {openId_, current_};
}

bool Query::BookmarkValid(const Bookmark& bookmark) const {
  // The open id check rejects a bookmark from an earlier open even when its row number would still
  // fit.
  return !bookmark.IsNull() && Active() && bookmark.openId == openId_ && bookmark.row >= 0 &&
         bookmark.row < RecordCount();
}

void Query::GotoBookmark(const Bookmark& bookmark) {
  if (bookmark.IsNull()) return;
  checkActive();
  // Validity is checked before a pending edit is posted, so a bad bookmark leaves the edit open.
  if (!BookmarkValid(bookmark)) throw EDatabaseError(QStringLiteral("Registro não encontrado"));
  checkBrowseMode();
  moveTo(bookmark.row);
}

void Query::moveTo(int row) {
  current_ = row;
  // A move to a real row clears both flags even on the first or last row, unlike First and Last.
  bof_ = eof_ = false;
  scrolled();
}

void Query::scrolled() {
  notify(DataNotice::Scrolled);
  if (AfterScroll) AfterScroll(*this);
}

}  // namespace db
