/*
 * Runs the module's small database tasks, each on a query that lives only for the call. The alias
 * is fixed in one place. Text-matching helpers sit in an unnamed namespace. These are the
 * upper-casing helper for company names and the type-to-column mapping that InsereClausulaIn uses
 * before it sends a list element to the server.
 */
#include "plugin/DBRoutines.h"

#include "platform/db/Query.h"
#include "platform/sys/Format.h"
#include "platform/ui/Control.h"
#include "platform/ui/Messages.h"

#include <stdexcept>

namespace {

constexpr QLatin1String kAlias("Data_Base");

// Only a to z: accented letters stay as the server stores them.
QString asciiUpper(QString text) {
  for (QChar& character : text) {
    const char16_t code = character.unicode();
    // Shifts only code units in a..z. For example, "ação ltda" becomes "AçãO LTDA".
    if (code >= u'a' && code <= u'z') character = QChar(static_cast<char16_t>(code - u'a' + u'A'));
  }
  return text;
}

enum class ListColumn { Numero, Data, Caracter, Invalid };

ListColumn columnFor(const sys::Variant& value) {
  // An array or a by-reference variant never maps to a column, whatever its base type, so it goes
  // to Invalid.
  if (value.isArray() || value.isByRef()) return ListColumn::Invalid;
  switch (value.baseType()) {
    case sys::varSmallint:
    case sys::varInteger:
    case sys::varSingle:
    case sys::varDouble:
    case sys::varCurrency:
    case sys::varByte:
      return ListColumn::Numero;
    case sys::varDate:
      return ListColumn::Data;
    case sys::varString:
    case sys::varUString:
      return ListColumn::Caracter;
    default:
      return ListColumn::Invalid;
  }
}

}  // namespace

QString NomeEmpresa(double codigoEmpresa) {
  // Returns before the query is built, so a code of 0 or below needs no connection.
  if (codigoEmpresa <= 0) return QStringLiteral("<Todas>");
  db::Query query(kAlias);
  query.SQL().Add(
      QStringLiteral("select RAZAO_SOCIAL NOME from NORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
  // The code is bound as a float because the caller passes a double.
  query.ParamByName(QStringLiteral("empresa")).SetAsFloat(codigoEmpresa);
  query.Open();
  return asciiUpper(query.FieldByName(QStringLiteral("NOME")).AsString());
}

std::unique_ptr<QImage> LogotipoEmpresa() noexcept {
  try {
    db::Query query(kAlias);
    query.SQL().Add(QStringLiteral("SELECT LOGOTIPO FROM NORVA_FIS.EMPRESA"));
    query.SQL().Add(QStringLiteral(" WHERE CODIGO_EMPRESA = NORVA.PKG_NORVA.GET_EMPRESA"));
    query.Open();
    // Checked before FieldByName, so a session company without a row returns null rather than
    // reading a field of an empty result.
    if (query.IsEmpty()) return nullptr;
    const db::Field& logo = query.FieldByName(QStringLiteral("LOGOTIPO"));
    if (logo.IsNull()) return nullptr;
    auto image = std::make_unique<QImage>();
    // loadFromData works out the image format from the bytes. Data Qt cannot read gives null
    // rather than an empty image.
    if (!image->loadFromData(logo.AsBlob())) return nullptr;
    return image;
  } catch (...) {
    // A company without a usable logo prints without one; nothing to tell the user.
    return nullptr;
  }
}

QString UsuarioBanco() {
  db::Query query(kAlias);
  // The alias is quoted so the result column keeps exactly the name that FieldByName looks up.
  query.SQL().Add(QStringLiteral("select user \"USER\" from dual"));
  query.Open();
  return query.FieldByName(QStringLiteral("USER")).AsString();
}

sys::Variant EmpresaAtual() {
  db::Query query(kAlias);
  query.SQL().Add(QStringLiteral("select NORVA.PKG_NORVA.Get_Empresa EMPRESA from dual"));
  query.Open();
  // Narrowed to 32 bits before it is wrapped, so the variant always holds an integer variant type,
  // whatever type AsInteger returns.
  return sys::Variant::fromInteger(
      static_cast<std::int32_t>(query.FieldByName(QStringLiteral("EMPRESA")).AsInteger()));
}

sys::TDateTime DataServidor() {
  db::Query query(kAlias);
  // Quoted so the column keeps the mixed-case name "Data" used below instead of being upper-cased
  // by the server.
  query.SQL().Add(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
  query.Open();
  return query.FieldByName(QStringLiteral("Data")).AsDateTime();
}

void LimpaClausulaIn(std::int32_t chave) {
  db::Query query(kAlias);
  query.SQL().Add(QStringLiteral("DELETE NORVA.CLAUSULA_IN WHERE CHAVE = :Chave"));
  query.ParamByName(QStringLiteral("Chave")).SetAsInteger(chave);
  query.ExecSQL();
}

void InsereClausulaIn(std::int32_t chave, const sys::Variant& valor) {
  const sys::Variant value = valor;
  QString column;
  // The column piece also closes the column list. For a date, the three SQL lines read "INSERT
  // INTO NORVA.CLAUSULA_IN ( CHAVE , DATA ) VALUES ( :CHAVE , :DADOS )".
  switch (columnFor(value)) {
    case ListColumn::Numero:
      column = QStringLiteral("NUMERO ) ");
      break;
    case ListColumn::Data:
      column = QStringLiteral("DATA )");
      break;
    case ListColumn::Caracter:
      column = QStringLiteral("CARACTER ) ");
      break;
    case ListColumn::Invalid:
      // Thrown before any query exists, so nothing is sent for a rejected type.
      throw std::runtime_error("Tipo de dado inválido!");
  }
  db::Query query(kAlias);
  query.SQL().Add(QStringLiteral("INSERT INTO NORVA.CLAUSULA_IN ( CHAVE , "));
  query.SQL().Add(column);
  query.SQL().Add(QStringLiteral("VALUES ( :CHAVE , :DADOS )"));
  query.ParamByName(QStringLiteral("CHAVE")).SetAsInteger(chave);
  // Numbers and dates travel as text in the module's formats; the session's national
  // settings on the server read them back.
  query.ParamByName(QStringLiteral("DADOS")).SetAsString(sys::VarToStr(value));
  query.ExecSQL();
}

QString LeParametrosSessao() {
  db::Query query(QStringLiteral("data_base"));
  query.SQL().Add(
      QStringLiteral("select * from norva.norva_session where name like '*BDE*%' order by n_value"));
  query.Open();
  QString text;
  for (; !query.Eof(); query.Next()) {
    QString name = query.FieldByName(QStringLiteral("name")).AsString();
    // Strips the prefix. The row "*BDE*LANGUAGE" with c_value "2" yields the line
    // "LANGUAGE=2\r\n".
    name.remove(QStringLiteral("*BDE*"), Qt::CaseSensitive);
    text += name + QLatin1Char('=') + query.FieldByName(QStringLiteral("c_value")).AsString() +
            QStringLiteral("\r\n");
  }
  // The same query object is reused for the delete. It is closed and its SQL cleared first so the
  // delete replaces the select rather than being appended to it.
  query.Close();
  query.SQL().Clear();
  // The host's parameters may include its password: they do not stay on the server.
  query.SQL().Add(QStringLiteral("delete norva.norva_session where name like '*BDE*%'"));
  query.ExecSQL();
  return text;
}

bool ValidaPeriodo(ui::TControl* dataInicialControl, ui::TControl* dataFinalControl,
                   sys::TDateTime dataInicial, sys::TDateTime dataFinal) {
  const auto refuse = [](const QString& message, ui::TControl* control) {
    ui::MessageDlg(message, ui::mtWarning, ui::mbOK);
    if (control) control->SetFocus();
    return false;
  };
  // A date of 0 or less counts as not given.
  if (dataInicial <= 0)
    return refuse(QStringLiteral("ATENÇÃO: É necessário informar a data inicial."), dataInicialControl);
  if (dataFinal <= 0)
    return refuse(QStringLiteral("ATENÇÃO: É necessário informar a data final."), dataFinalControl);
  // Equal dates pass. A reversed period focuses the start date's control, not the end date's.
  if (dataFinal < dataInicial)
    return refuse(QStringLiteral("ATENÇÃO: A data final deve ser maior ou igual a data inicial."),
                  dataInicialControl);
  return true;
}
