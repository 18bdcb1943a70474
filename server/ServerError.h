#pragma once
// How the server's C++ functions report failures: an exception carrying the full Oracle
// text ("ORA-20001: ..."), turned into an SQL error at the boundary with SQLite.
#include "platform/db/DatabaseError.h"

#include <sqlite3.h>

#include <new>

namespace server {

// The same error the engine reports, so a failure inside a handler called by the
// connection (SET ROLE) needs no translation.
using ServerError = db::EDatabaseError;

// Runs a function body; an exception becomes the SQL error of the calling statement, so
// the caller sees the text unchanged.
template <typename Body>
void ReportErrors(sqlite3_context* context, Body&& body) {
  try {
    body();
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(context);
  } catch (const std::exception& e) {
    sqlite3_result_error(context, e.what(), -1);
  }
}

}  // namespace server
