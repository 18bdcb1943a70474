#pragma once
// Shares one copy of each short text among the pages. Numbers, dates and codes repeat all
// down a long report, and each copy would otherwise be a heap block of its own; QString's
// implicit sharing lets every run hold the pooled copy. Long texts are mostly unique, so
// they are left alone, and the pool stops growing at a fixed size.
#include <QSet>
#include <QString>

namespace report {

class TextPool {
 public:
  static constexpr qsizetype kMaxLength = 24;
  static constexpr qsizetype kMaxEntries = 1 << 16;

  // Makes text share the pooled copy of an equal text, pooling it when new.
  void Share(QString& text);

 private:
  QSet<QString> texts_;
};

}  // namespace report
