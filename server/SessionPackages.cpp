// NORVA.SET_NLS_PARAMETERS, NORVA.PKG_NORVA, NORVA.PERMISSAO_EMPRESA, NORVA.PKG_ERRO,
// NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL, NORVA_FIS.PKG_CONTA_CONTABIL and SYSDATE.
#include "platform/sys/DateTime.h"
#include "server/FunctionArguments.h"
#include "server/ServerError.h"
#include "server/ServerFunctions.h"

#include <QRegularExpression>
#include <optional>

#include <cmath>

namespace server::functions {
namespace {

// The user data is the pointer bound when the function was registered, so every function here
// reads and changes its own connection's ServerSession.
ServerSession& SessionOf(sqlite3_context* context) {
  return *static_cast<ServerSession*>(sqlite3_user_data(context));
}

// An integer code prints as its digits; anything else goes through its double value with up to 15
// significant digits, so 5.5 prints as "5.5".
QString CodeText(sqlite3_value* value) {
  if (sqlite3_value_type(value) == SQLITE_INTEGER) return QString::number(sqlite3_value_int64(value));
  const double number = sqlite3_value_double(value);
  return QString::number(number, 'g', 15);
}

void ResultText(sqlite3_context* context, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed on
  // return.
  sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// An error raised by the application (ORA-20000 .. ORA-20999) is already written for the
// user: its own text, up to the end of its line, is the message.
QString UserDefinedMessage(const QString& raw, qsizetype afterCode) {
  // afterCode is just past the code: for "ORA-20001: Empresa 7 não cadastrada.\nORA-06512: ..."
  // the colon and space are skipped and the text stops at the newline, giving "Empresa 7 não
  // cadastrada.".
  qsizetype start = afterCode;
  if (start < raw.size() && raw.at(start) == QLatin1Char(':')) ++start;
  while (start < raw.size() && raw.at(start) == QLatin1Char(' ')) ++start;
  qsizetype end = raw.indexOf(QLatin1Char('\n'), start);
  if (end < 0) end = raw.size();
  // Drops the '\r' of a CRLF line end, which would otherwise stay in the message.
  if (end > start && raw.at(end - 1) == QLatin1Char('\r')) --end;
  return raw.mid(start, end - start);
}

// The table a "does not exist" error names, whether raised by a statement (ORA-00942
// followed by the name) or inside a server function ("no such table: NAME").
std::optional<QString> MissingTable(const QString& raw) {
  static const QRegularExpression named(QStringLiteral(
      "ORA-00942: table or view does not exist \\(([^()\\r\\n]+)\\)|no such table: ([^\\s]+)"));
  const QRegularExpressionMatch match = named.match(raw);
  if (!match.hasMatch()) return std::nullopt;
  // An empty first group means the "no such table" form matched, and its name is in the second
  // group.
  return match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
}

// "Tabela ou visão inexistente no banco de dados." -> "...: NORVA_MAT.X."
QString NamingTable(const QString& text, const QString& table) {
  // The name goes before the final full stop; text without one gets ": NAME" appended.
  if (text.endsWith(QLatin1Char('.'))) return QStringLiteral("%1: %2.").arg(text.chopped(1), table);
  return QStringLiteral("%1: %2").arg(text, table);
}

}  // namespace

// These settings live in the OracleSession shared with the built-in conversions, so later date and
// number conversions on this connection follow them.
void SetNlsParameters(sqlite3_context* context, int, sqlite3_value**) {
  db::sqlite::NlsSettings& nls = SessionOf(context).oracle.nls;
  // The time part is optional on input, so both "31/01/2024" and "31/01/2024 10:30:00"
  // (what the module sends for a date with a time of day) convert.
  nls.dateFormat = QStringLiteral("DD/MM/YYYY HH24:MI:SS");
  nls.decimalSeparator = QLatin1Char(',');
  nls.groupSeparator = QLatin1Char('.');
  nls.acceptBothDecimalSeparators = true;  // the module writes numbers in the user's locale
  sqlite3_result_null(context);
}

// Only a company found in NORVA_FIS.EMPRESA is kept. Every failure throws before the assignment,
// so the previous company stays in place.
void SetEmpresa(sqlite3_context* context, int, sqlite3_value** argv) {
  ReportErrors(context, [&] {
    ServerSession& session = SessionOf(context);
    RequireNumber(argv[0]);
    if (IsNull(argv[0])) throw ServerError(QStringLiteral("ORA-20001: Empresa não informada."));
    StatementRun run(session.empresaStatement);
    run.bindValue(1, argv[0]);
    if (!run.step()) {
      throw ServerError(QStringLiteral("ORA-20001: Empresa %1 não cadastrada.").arg(CodeText(argv[0])));
    }
    // The value stored is the one read back from the row, not the argument.
    session.empresa = run.columnInt64(0);
    sqlite3_result_null(context);
  });
}

// Null until a SET_EMPRESA call has succeeded on this connection.
void GetEmpresa(sqlite3_context* context, int, sqlite3_value**) {
  const ServerSession& session = SessionOf(context);
  if (session.empresa) {
    sqlite3_result_int64(context, *session.empresa);
  } else {
    sqlite3_result_null(context);
  }
}

// Returns 1 when NORVA.USUARIO_EMPRESA pairs the session's Oracle user with the company, otherwise
// 0. A null company gives 0 without a query.
void PermissaoEmpresa(sqlite3_context* context, int, sqlite3_value** argv) {
  ReportErrors(context, [&] {
    ServerSession& session = SessionOf(context);
    RequireNumber(argv[0]);
    if (IsNull(argv[0])) {
      sqlite3_result_int(context, 0);
      return;
    }
    StatementRun run(session.permissaoStatement);
    run.bindText(1, session.oracle.user);
    run.bindValue(2, argv[0]);
    sqlite3_result_int(context, run.step() ? 1 : 0);
  });
}

void MensagemErro(sqlite3_context* context, int, sqlite3_value** argv) {
  ReportErrors(context, [&] {
    if (IsNull(argv[0])) {
      sqlite3_result_null(context);
      return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    // The byte count is read after the text, so it counts the UTF-8 form just produced.
    const QString raw = QString::fromUtf8(text, sqlite3_value_bytes(argv[0]));
    static const QRegularExpression oracleCode(QStringLiteral("ORA-(\\d{5})"));
    // Only the first ORA code found anywhere in the text decides the case.
    const QRegularExpressionMatch match = oracleCode.match(raw);
    if (!match.hasMatch()) {
      ResultText(context, raw);
      return;
    }
    const int code = match.captured(1).toInt();
    if (code >= 20000 && code <= 20999) {
      ResultText(context, UserDefinedMessage(raw, match.capturedEnd(0)));
      return;
    }
    const std::optional<QString> table = MissingTable(raw);
    StatementRun run(SessionOf(context).mensagemErroStatement);
    // When a table name is found, the lookup uses ORA-00942 whatever code came first. A text led
    // by another code but containing "no such table: X" still gets the missing-table message.
    run.bindText(1, table ? QStringLiteral("ORA-00942") : match.captured(0));
    // A code without a message row leaves the raw text unchanged.
    if (!run.step()) {
      ResultText(context, raw);
      return;
    }
    ResultText(context, table ? NamingTable(run.columnText(0), *table) : run.columnText(0));
  });
}

void GravaInconsistencia(sqlite3_context* context, int, sqlite3_value**) {
  ReportErrors(context, [&] {
    // Copies the whole pending list in sequence order and leaves the pending rows in place.
    StatementRun(SessionOf(context).gravaInconsistenciaStatement).execute();
    sqlite3_result_null(context);
  });
}

void ZeraInconsistencia(sqlite3_context* context, int, sqlite3_value**) {
  ReportErrors(context, [&] {
    // Deletes every pending row, whatever its company.
    StatementRun(SessionOf(context).zeraInconsistenciaStatement).execute();
    sqlite3_result_null(context);
  });
}

// Returns 1 when any account names this one as its parent; LIMIT 1 stops at the first child found.
// A null code gives 0.
void PossuiFilhos(sqlite3_context* context, int, sqlite3_value** argv) {
  ReportErrors(context, [&] {
    RequireNumber(argv[0]);
    if (IsNull(argv[0])) {
      sqlite3_result_int(context, 0);
      return;
    }
    StatementRun run(SessionOf(context).possuiFilhosStatement);
    run.bindValue(1, argv[0]);
    sqlite3_result_int(context, run.step() ? 1 : 0);
  });
}

void Sysdate(sqlite3_context* context, int, sqlite3_value**) {
  ReportErrors(context, [&] {
    // The offset is read on every call, so a change to CLOCK_OFFSET_DAYS moves SYSDATE at once; a
    // missing or null setting means no offset.
    double offsetDays = 0;
    {
      StatementRun run(SessionOf(context).clockStatement);
      run.bindText(1, QStringLiteral("CLOCK_OFFSET_DAYS"));
      if (run.step() && !run.isNull(0)) offsetDays = run.columnDouble(0);
    }
    // An Oracle DATE holds whole seconds.
    const double seconds = std::floor((sys::Now() + offsetDays) * 86400.0 + 1e-6);
    // The 1e-6 second nudge keeps a sum that should be a whole second, but lands just below it in
    // floating point, from dropping to the second before.
    sqlite3_result_double(context, seconds / 86400.0);
  });
}

}  // namespace server::functions
