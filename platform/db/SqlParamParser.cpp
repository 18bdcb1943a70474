// Finds the ":name" parameters of an SQL text with the server's own tokenizer, so the
// client and the server agree on what is a literal (q'[...]' included), a quoted
// identifier or a comment.
#include "platform/db/Params.h"
#include "platform/db/sqlite/Tokenizer.h"

namespace db {

QStringList ParseSqlParamNames(const QString& sql) {
  QStringList names;
  for (const sqlite::Token& token : sqlite::TokenizeLenient(sql)) {
    if (token.kind != sqlite::TokenKind::Bind) continue;
    const QString name = token.text.mid(1);
    if (!names.contains(name, Qt::CaseInsensitive)) names.append(name);
  }
  return names;
}

}  // namespace db
