#pragma once
// The SQL text of a query as a list of lines. Every change is reported to the owner
// (the query closes itself and re-reads its parameters), once per change, or once per
// BeginUpdate/EndUpdate block.
#include <QString>
#include <QStringList>
#include <functional>

namespace db {

class SqlLines {
 public:
  SqlLines() = default;
  SqlLines(const SqlLines&) = delete;
  SqlLines& operator=(const SqlLines&) = delete;

  // The owner's hook; runs after each change.
  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

  int Count() const { return static_cast<int>(lines_.size()); }
  // Index out of range throws std::out_of_range.
  const QString& operator[](int index) const { return Strings(index); }
  const QString& Strings(int index) const;
  void SetStrings(int index, const QString& line);

  int Add(const QString& line);                 // returns the new line's index
  void Insert(int index, const QString& line);  // index == Count() appends
  void Delete(int index);
  void Clear();
  // Lines compared without regard to case, as the VCL string lists do; -1 when absent.
  int IndexOf(const QString& line) const;

  // Every line followed by "\n".
  QString Text() const;
  // Splits on "\r\n", "\n" or "\r"; a final line break does not add an empty line.
  void SetText(const QString& text);
  void Assign(const QStringList& lines);
  const QStringList& Lines() const { return lines_; }

  void BeginUpdate();
  void EndUpdate();

 private:
  void changed();
  void checkIndex(int index, int count) const;

  QStringList lines_;
  std::function<void()> onChange_;
  int updateDepth_ = 0;
  bool pendingChange_ = false;
};

}  // namespace db
