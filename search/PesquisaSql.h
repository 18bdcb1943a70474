#pragma once
// The statement text of the search dialogs and what a search or a title click does to
// it. The caller's statement is wrapped as a subquery, followed by a WHERE marker line
// and an ORDER BY marker line; a search replaces the WHERE section (the WHERE marker up
// to the ORDER BY marker), a title click the ORDER BY section (the ORDER BY marker to
// the end), and neither touches the other. The search word reaches the text only as a
// string literal with its quotes doubled, so whatever the user types is compared as
// text and the statement keeps its structure. Shared by every search dialog.
#include "platform/db/Query.h"
#include "platform/db/SqlLines.h"
#include "platform/sys/Variant.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace pesquisa {

// The first and third lines around the caller's statement.
struct Envoltorio {
  QString abre;
  QString fecha;
};
// "SELECT * FROM (" ... ")": the single- and multiple-selection dialogs.
Envoltorio EnvoltorioSimples();

// Clears the text and writes: the opening line, the caller's statement as one line
// (line breaks and all), the closing line, the WHERE marker, the ORDER BY marker and,
// when `orderField` is not empty, 'ORDER BY "field"' (trimmed; not quoted further).
void MontaConsulta(db::SqlLines& sql, const QString& statement, const QString& orderField,
                   const Envoltorio& envoltorio = EnvoltorioSimples());

// The index of the last line that is a marker line, -1 when none. A line is a marker
// only when it is the marker and nothing else: a WHERE line whose literal holds the
// marker's text is not one.
int LinhaDoMarcador(const db::SqlLines& sql, const QString& marker);

// The case mode of a search: both sides upper-cased, both lower-cased, or as typed.
enum class ModoCaixa { Maiusculas, Minusculas, Identico };

// The comparison part of a WHERE line: "LIKE '%v%' " for "Contendo", "LIKE 'v%' " for
// "Iniciado", "LIKE '%v' " for "Finalizado", otherwise the operator item itself, a
// blank, the literal and a blank. `valor` is trimmed and written as a literal with its
// quotes doubled. When a LIKE value holds % or _, they are escaped with a backslash and
// the predicate ends in "ESCAPE '\' ", so they match themselves.
QString Predicado(const QString& operador, const QString& valor);

// "WHERE " + the column expression (the column name quoted, inside Upper or Lower by
// the case mode) + " " + the predicate of the word, upper- or lower-cased as the mode
// says.
QString LinhaWhere(const QString& coluna, const QString& operador, const QString& palavra, ModoCaixa modo);

// The search's rewrite: drops the WHERE section's lines up to the ORDER BY marker and
// writes the WHERE marker and `linhaWhere` in their place. Without the two markers in
// order -> std::logic_error.
void SubstituiWhere(db::SqlLines& sql, const QString& linhaWhere);

// The title click's rewrite: the ORDER BY section becomes the marker and
// 'ORDER BY "field"' (a double quote inside the name doubled). Without the marker the
// section is appended.
void SubstituiOrderBy(db::SqlLines& sql, const QString& fieldName);

// What the single-row check found. Many: the query is back on its first row.
enum class Linhas { Nenhuma, Uma, Varias };
// Walks from the first row and stops at the second.
Linhas ContaLinhas(db::Query& query);
// How every search ends: none found, nothing more; exactly one, `confirma` (which
// presses OK); several, back on the first row and the silent abort.
void ConfirmaLinhaUnica(db::Query& query, const std::function<void()>& confirma);

// The result's field names, in field order.
QStringList NomesDosCampos(const db::Query& query);
// The position of the last name that is "ROWID" in upper case, -1 when none.
int PosicaoRowId(const QStringList& names);

// The field at a 1-based position; outside the result -> EInvalidOperation.
db::Field& CampoNaPosicao(const db::Query& query, int position);

}  // namespace pesquisa
