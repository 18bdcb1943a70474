// Finds the ":name" parameters of an SQL text, skipping what the server does not read
// as SQL: literals, quoted identifiers and comments.
#include "platform/db/Params.h"

namespace db {

namespace {

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; }

// Index just past a run closed by `close`, where a doubled `close` is an escaped one.
qsizetype skipQuoted(const QString& sql, qsizetype open, QChar close) {
  qsizetype i = open + 1;
  while (i < sql.size()) {
    if (sql[i] == close) {
      if (i + 1 < sql.size() && sql[i + 1] == close) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return sql.size();
}

}  // namespace

QStringList ParseSqlParamNames(const QString& sql) {
  QStringList names;
  const qsizetype n = sql.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = sql[i];
    const QChar next = i + 1 < n ? sql[i + 1] : QChar();
    if (c == u'\'' || c == u'"') {
      i = skipQuoted(sql, i, c);
    } else if (c == u'-' && next == u'-') {
      const qsizetype end = sql.indexOf(u'\n', i);
      i = end < 0 ? n : end + 1;
    } else if (c == u'/' && next == u'*') {
      const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
      i = end < 0 ? n : end + 2;
    } else if (c == u':' && (next == u':' || next == u'=')) {
      i += 2;
    } else if (c == u':' && isNameChar(next)) {
      qsizetype end = i + 1;
      while (end < n && isNameChar(sql[end])) ++end;
      const QString name = sql.mid(i + 1, end - i - 1);
      if (!names.contains(name, Qt::CaseInsensitive)) names.append(name);
      i = end;
    } else {
      ++i;
    }
  }
  return names;
}

}  // namespace db
