#pragma once
// What SQLite would run but Oracle refuses or reads otherwise. The adapter asks here
// about every token of a level before rewriting it, so a statement that works on the
// embedded server also works on Oracle: refused tokens fail with Oracle's error, and
// SQLite-only keywords become plain identifiers, which is what Oracle takes them for.
#include "platform/db/sqlite/SqlTree.h"

namespace db::sqlite {

// Checks seq[i], a significant token. Throws EDatabaseError for what Oracle refuses
// ($name, ==, x'41', IS 1, IN (), INSERT without INTO, ...). Returns true when seq[i]
// became final text (a SQLite keyword turned identifier, a number split from the word
// written against it) and needs no further rewriting.
bool AdaptOracleToken(Nodes& seq, int i);

// A call of a function that SQLite has built in and Oracle lacks (printf, zeroblob,
// json, sqlite_version, ...), or that Oracle takes with other arguments (MIN/MAX with
// two). Throws EDatabaseError as Oracle would; `args` is the Parens node of the call.
void RejectSqliteOnlyCall(const Nodes& seq, int name, int args);

}  // namespace db::sqlite
