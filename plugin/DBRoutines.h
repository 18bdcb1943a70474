#pragma once
// Small database tasks every window of the module uses. Each routine runs its own
// temporary query on the alias "Data_Base" and frees it on every path; none keeps state
// between calls. Database errors go on to the caller unchanged, except in
// LogotipoEmpresa, which never raises.
//
// The keyed list table NORVA.CLAUSULA_IN carries lists chosen on screen into SQL: one
// row per element under a numeric key, read back by the statements as
//   <column> in (select numero from norva.clausula_in c where c.chave = <key>)
// Keys of this module: 1 warehouses to count, 2 accounts to leave out, 3 groups to
// leave out, 4 purchase categories (empty = all).
#include "platform/sys/DateTime.h"
#include "platform/sys/Variant.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>

namespace ui {
class TControl;
}

// The company's name with a to z in capitals (accented letters as stored); "<Todas>"
// for a code of 0 or less, without asking the server; "" for a code without a company.
QString NomeEmpresa(double codigoEmpresa);

// The current company's logo (BMP as the ERP stores it, or any format Qt reads), owned
// by the caller; null when there is none or it cannot be read. Never raises.
std::unique_ptr<QImage> LogotipoEmpresa() noexcept;

// The connected database user.
QString UsuarioBanco();

// The session's current company: a variant holding a 32-bit integer.
sys::Variant EmpresaAtual();

// The server's clock.
sys::TDateTime DataServidor();

// Empties one list of NORVA.CLAUSULA_IN.
void LimpaClausulaIn(std::int32_t chave);

// Adds one element to a list of NORVA.CLAUSULA_IN: numbers (16/32-bit integers, single,
// double, currency, byte) go to NUMERO, dates to DATA, text to CARACTER, always sent as
// text in the module's formats. Any other variant type raises "Tipo de dado inválido!"
// before anything reaches the server.
void InsereClausulaIn(std::int32_t chave, const sys::Variant& valor);

// Reads the connection parameters the host left in NORVA.NORVA_SESSION (rows named
// "*BDE*<parameter>", in n_value order), deletes those rows, and returns them as
// "name=value" lines, each ended by CR LF.
QString LeParametrosSessao();

// Checks a period: both dates given (greater than 0) and the end not before the start.
// A failure shows a warning, focuses the control concerned (when given) and returns
// false.
bool ValidaPeriodo(ui::TControl* dataInicialControl, ui::TControl* dataFinalControl,
                   sys::TDateTime dataInicial, sys::TDateTime dataFinal);
