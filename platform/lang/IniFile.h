#pragma once
// A small INI reader: "[Section]" lines, "key=value" lines (blanks around both are
// trimmed), comments on lines starting with ';' or '#'. Sections and keys are found
// without regard to case. Text is UTF-8; a byte order mark is skipped.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace lang {

class IniFile {
 public:
  using Entry = QPair<QString, QString>;

  // Throws std::runtime_error naming the line for a line that is neither a section,
  // an entry, a comment nor blank, or for an entry before any section.
  static IniFile Parse(const QByteArray& content);
  // The same, keeping what is valid: a line Parse would refuse is left out and described
  // in `skipped` ("linha N inválida: '...'").
  static IniFile ParseValid(const QByteArray& content, QStringList& skipped);

  bool HasSection(const QString& section) const;
  bool HasKey(const QString& section, const QString& key) const;
  QString Value(const QString& section, const QString& key, const QString& fallback = {}) const;
  // The section's entries in file order (a key written twice: both, the later wins in
  // Value).
  QList<Entry> Entries(const QString& section) const;

 private:
  struct Section {
    QString name;
    QList<Entry> entries;
  };
  const Section* find(const QString& section) const;

  QList<Section> sections_;
};

}  // namespace lang
