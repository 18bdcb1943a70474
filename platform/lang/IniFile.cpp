/*
 * Parses INI text into an ordered list of sections, each holding its key/value pairs in file
 * order, and answers every lookup by a linear, case-insensitive search through find, which returns
 * the first section with a matching name. ParseValid does the parsing and collects a description
 * of each refused line. Parse wraps it and turns a refusal into an exception.
 */
#include "platform/lang/IniFile.h"

#include <QStringList>
#include <stdexcept>

namespace lang {

IniFile IniFile::Parse(const QByteArray& content) {
  QStringList skipped;
  IniFile file = ParseValid(content, skipped);
  // Parsing has already gone through every line, but only the first refused line's description is
  // thrown.
  if (!skipped.isEmpty()) throw std::runtime_error(skipped.first().toStdString());
  return file;
}

IniFile IniFile::ParseValid(const QByteArray& content, QStringList& skipped) {
  QByteArray bytes = content;
  // The byte order mark is cut before decoding; otherwise it would stay in front of the first
  // line, and a first line "[x]" would not start with '['.
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  // Splitting on '\n' leaves the '\r' of CRLF line ends, which the trimmed() below removes.
  const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
  IniFile file;
  qsizetype current = -1;
  for (int number = 0; number < lines.size(); ++number) {
    const QString line = lines[number].trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) continue;
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      const QString name = line.mid(1, line.size() - 2).trimmed();
      // A section written twice continues the first.
      current = -1;
      // A section is appended only when no earlier one matches, so at most one index can match
      // here.
      for (qsizetype i = 0; i < file.sections_.size(); ++i) {
        if (file.sections_[i].name.compare(name, Qt::CaseInsensitive) == 0) current = i;
      }
      if (current < 0) {
        file.sections_.append({name, {}});
        current = file.sections_.size() - 1;
      }
      continue;
    }
    const auto equals = line.indexOf(QLatin1Char('='));
    // No '=' gives -1 and a leading '=' gives 0, so an empty key is refused like a line before any
    // section. For example, "=x" on the third line adds "linha 3 inválida: '=x'".
    if (equals <= 0 || current < 0) {
      skipped << QStringLiteral("linha %1 inválida: '%2'").arg(number + 1).arg(line);
      continue;
    }
    const QString key = line.left(equals).trimmed();
    const QString value = line.mid(equals + 1).trimmed();
    // Repeated keys are all kept, in order.
    file.sections_[current].entries.append({key, value});
  }
  return file;
}

const IniFile::Section* IniFile::find(const QString& section) const {
  for (const Section& candidate : sections_) {
    if (candidate.name.compare(section, Qt::CaseInsensitive) == 0) return &candidate;
  }
  return nullptr;
}

bool IniFile::HasSection(const QString& section) const { return find(section) != nullptr; }

bool IniFile::HasKey(const QString& section, const QString& key) const {
  const Section* found = find(section);
  if (!found) return false;
  for (const Entry& entry : found->entries) {
    if (entry.first.compare(key, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

QString IniFile::Value(const QString& section, const QString& key, const QString& fallback) const {
  const Section* found = find(section);
  if (!found) return fallback;
  QString value = fallback;
  for (const Entry& entry : found->entries) {
    // The loop does not stop at a match, so the last entry with the key wins.
    if (entry.first.compare(key, Qt::CaseInsensitive) == 0) value = entry.second;
  }
  return value;
}

QList<IniFile::Entry> IniFile::Entries(const QString& section) const {
  const Section* found = find(section);
  return found ? found->entries : QList<Entry>{};
}

}  // namespace lang
