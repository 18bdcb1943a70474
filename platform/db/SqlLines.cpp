/*
 * Keeps the SQL text as a QStringList and routes every change through changed, which runs the
 * owner's hook at once or, inside a BeginUpdate/EndUpdate block, once when the outermost block
 * ends.
 */
#include "platform/db/SqlLines.h"

#include <QRegularExpression>
#include <stdexcept>

namespace db {

void SqlLines::checkIndex(int index, int count) const {
  if (index < 0 || index >= count)
    throw std::out_of_range(QStringLiteral("Índice de lista fora dos limites (%1)").arg(index).toStdString());
}

const QString& SqlLines::Strings(int index) const {
  checkIndex(index, Count());
  return lines_[index];
}

void SqlLines::SetStrings(int index, const QString& line) {
  checkIndex(index, Count());
  lines_[index] = line;
  changed();
}

int SqlLines::Add(const QString& line) {
  lines_.append(line);
  changed();
  return Count() - 1;
}

void SqlLines::Insert(int index, const QString& line) {
  // The bound is Count() + 1 so that an index equal to Count() appends.
  checkIndex(index, Count() + 1);
  lines_.insert(index, line);
  changed();
}

void SqlLines::Delete(int index) {
  checkIndex(index, Count());
  lines_.removeAt(index);
  changed();
}

void SqlLines::Clear() {
  lines_.clear();
  changed();
}

int SqlLines::IndexOf(const QString& line) const {
  for (int i = 0; i < Count(); ++i)
    if (lines_[i].compare(line, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString SqlLines::Text() const {
  QString text;
  // Example: lines "a" and "b" give "a\nb\n".
  for (const QString& line : lines_) text += line + QLatin1Char('\n');
  return text;
}

void SqlLines::SetText(const QString& text) {
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
  QStringList lines = text.split(lineBreak);
  // Example: "a\r\nb\n" splits into "a", "b" and "", and the empty last part is dropped; an empty
  // text gives no lines.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  Assign(lines);
}

void SqlLines::Assign(const QStringList& lines) {
  lines_ = lines;
  changed();
}

void SqlLines::BeginUpdate() { ++updateDepth_; }

void SqlLines::EndUpdate() {
  // An unmatched EndUpdate is ignored; changes made inside the block fire the hook once, when the
  // depth returns to zero.
  if (updateDepth_ == 0) return;
  if (--updateDepth_ == 0 && pendingChange_) {
    pendingChange_ = false;
    if (onChange_) onChange_();
  }
}

void SqlLines::changed() {
  if (updateDepth_ > 0) {
    pendingChange_ = true;
    return;
  }
  if (onChange_) onChange_();
}

}  // namespace db
