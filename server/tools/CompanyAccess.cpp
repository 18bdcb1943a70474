/*
 * Grants and revokes a user's right to see companies in an ERP database file, and lists who may
 * see what. Command arguments become an AccessChange holding the path, the upper-cased user and
 * the sorted distinct company codes. A bad command line throws EAccessUsage, which only
 * ChangeCompanyAccess catches, printing the usage and returning 2; every other failure is a plain
 * runtime_error left to the caller. AccessTable opens the file as the administrator and reads and
 * writes norva.usuario_empresa against norva_fis.empresa. Grant and Revoke check the whole request
 * before writing anything, then report each company and the user's resulting set.
 */
#include "server/tools/CompanyAccess.h"

#include "platform/db/sqlite/FileName.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "server/ErpServer.h"

#include <sys/stat.h>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace erpdb {

namespace {

// Exit status for a wrong command line; a completed change returns 0.
constexpr int kUsageError = 2;

// The administrator's own connection; grants are no business of a report's user.
constexpr char kAdministrator[] = "NORVA";

// A wrong command line: told with the command's usage, nothing opened.
class EAccessUsage : public std::runtime_error {
 public:
  explicit EAccessUsage(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Plain runtime_error, not EAccessUsage, so these failures pass through ChangeCompanyAccess's
// catch without the usage text being printed.
[[noreturn]] void Fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

struct Company {
  int code = 0;
  QString name;
};

struct AccessChange {
  QString path;
  QString user;
  QList<int> companies;  // ascending, each once
};

// The usage line names the subcommand, so a failed revoke shows the revoke form.
QString UsageOf(bool revoke) {
  return QStringLiteral("uso: erpdb %1 ARQUIVO USUARIO EMPRESA[,EMPRESA...]")
      .arg(revoke ? QLatin1String("revoke") : QLatin1String("grant"));
}

QString CodeList(const QList<int>& codes) {
  QStringList texts;
  for (const int code : codes) texts << QString::number(code);
  return texts.join(QLatin1String(", "));
}

// "a empresa 3" or "as empresas 1, 3", for the messages.
QString CompaniesPhrase(const QList<int>& codes) {
  return codes.size() == 1 ? QStringLiteral("a empresa %1").arg(codes.front())
                           : QStringLiteral("as empresas %1").arg(CodeList(codes));
}

// The user as the ERP logs in with it. An empty name, or one no login could carry, would
// be a grant nobody ever uses.
QString UserName(const QString& given) {
  // Trimmed and upper-cased, so " fulano " and "Fulano" both reach the same rows as FULANO.
  const QString user = given.trimmed().toUpper();
  if (user.isEmpty()) {
    throw EAccessUsage(
        QStringLiteral("o nome do usuário está vazio; informe o usuário do ERP, o mesmo "
                       "nome com que ele entra no sistema (por exemplo FULANO)"));
  }
  // Control characters are replaced with '?' in the message so the rejected name can still be
  // printed.
  static const QRegularExpression control(QStringLiteral("[\\x00-\\x1f\\x7f]"));
  if (user.contains(control)) {
    throw EAccessUsage(
        QStringLiteral("o nome do usuário '%1' tem caracteres de controle; informe o nome com que ele entra "
                       "no sistema")
            .arg(QString(user).replace(control, QStringLiteral("?"))));
  }
  return user;
}

// "1,2,3": positive whole codes separated by commas (blanks around a code are allowed).
QList<int> CompanyCodes(const QString& list) {
  const QString rule =
      QStringLiteral("use códigos de empresa inteiros e positivos separados por vírgula, por exemplo 1,2");
  if (list.trimmed().isEmpty()) throw EAccessUsage(QStringLiteral("a lista de empresas está vazia; ") + rule);
  // At most nine digits keeps toInt within int; a sign, a letter or an empty item fails the match
  // and leaves value at 0, the same as a literal 0.
  static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
  QList<int> codes;
  for (const QString& item : list.split(QLatin1Char(','))) {
    const QString code = item.trimmed();
    const int value = digits.match(code).hasMatch() ? code.toInt() : 0;
    // "1,,2" has an empty middle item and gets the missing-code wording; "1,x" names 'x' as not a
    // code.
    if (value <= 0) {
      throw EAccessUsage(QStringLiteral("a lista de empresas '%1' é inválida: %2; %3")
                             .arg(list,
                                  code.isEmpty()
                                      ? QStringLiteral("falta um código entre as vírgulas")
                                      : QStringLiteral("'%1' não é um código de empresa").arg(code),
                                  rule));
    }
    // Repeats are dropped and the list is then sorted, so "3, 1,3" becomes [1, 3].
    if (!codes.contains(value)) codes << value;
  }
  std::sort(codes.begin(), codes.end());
  return codes;
}

AccessChange ParseChange(const QStringList& args) {
  // The file, the user and the company list, in that order.
  if (args.size() != 3)
    throw EAccessUsage(QStringLiteral("o comando recebe três argumentos (recebeu %1)").arg(args.size()));
  return {args[0], UserName(args[1]), CompanyCodes(args[2])};
}

// The database must be there: opening never creates one, but its refusal would not say
// what to do.
void RequireDatabaseFile(const QString& path) {
  // stat on the encoded file name: a missing path gets the hint to create the database, and an
  // existing non-regular path such as a directory is refused.
  struct stat status {};
  if (::stat(db::sqlite::EncodeFileName(path).constData(), &status) != 0)
    Fail(QStringLiteral("o banco de dados '%1' não existe; crie-o com \"erpdb create\"").arg(path));
  if (!S_ISREG(status.st_mode)) Fail(QStringLiteral("'%1' não é um arquivo de banco de dados").arg(path));
}

class AccessTable {
 public:
  // Every query runs under the administrator's name with the server extension loaded.
  explicit AccessTable(const QString& path)
      : connection_(path, QLatin1String(kAdministrator), {server::ErpServerExtension()}) {}

  std::vector<Company> Companies() {
    std::vector<Company> companies;
    const db::ResultSet result = connection_.execute(
        QStringLiteral("select codigo_empresa, nvl(nome_fantasia, razao_social) nome from norva_fis.empresa "
                       "order by codigo_empresa"),
        {});
    for (const auto& row : result.rows)
      companies.push_back({Number(row[0]), row[1].index() == 0 ? QString() : std::get<QString>(row[1])});
    return companies;
  }

  QList<int> CompaniesOf(const QString& user) {
    const db::ResultSet result = connection_.execute(
        QStringLiteral("select codigo_empresa from norva.usuario_empresa where usuario = :usuario "
                       "order by codigo_empresa"),
        {UserParam(user)});
    QList<int> codes;
    for (const auto& row : result.rows) codes << Number(row[0]);
    return codes;
  }

  // Every user with a grant, with the companies that user may see.
  QMap<QString, QList<int>> Grants() {
    const db::ResultSet result =
        connection_.execute(QStringLiteral("select usuario, codigo_empresa from norva.usuario_empresa "
                                           "order by usuario, codigo_empresa"),
                            {});
    QMap<QString, QList<int>> grants;
    // The QMap keeps users in ascending order, and the query's order keeps each user's codes
    // ascending.
    for (const auto& row : result.rows) grants[std::get<QString>(row[0])] << Number(row[1]);
    return grants;
  }

  // One statement each, so a change is all done or not done at all.
  void Grant(const QString& user, const QList<int>& codes) {
    std::vector<db::BoundParam> params{UserParam(user)};
    // Only codes present in norva_fis.empresa and not already granted to this user are inserted,
    // so an unknown or repeated code adds no row.
    connection_.execute(QStringLiteral("insert into norva.usuario_empresa (usuario, codigo_empresa) "
                                       "select :usuario, e.codigo_empresa from norva_fis.empresa e "
                                       "where e.codigo_empresa in (%1) and not exists (select 1 from "
                                       "norva.usuario_empresa u where u.usuario = :usuario "
                                       "and u.codigo_empresa = e.codigo_empresa)")
                            .arg(CodeBinds(codes, params)),
                        params);
  }

  void Revoke(const QString& user, const QList<int>& codes) {
    std::vector<db::BoundParam> params{UserParam(user)};
    connection_.execute(
        QStringLiteral(
            "delete from norva.usuario_empresa where usuario = :usuario and codigo_empresa in (%1)")
            .arg(CodeBinds(codes, params)),
        params);
  }

 private:
  // Codes may come back as double or as a 64-bit integer; any other value, such as null, reads as
  // 0.
  static int Number(const db::Value& value) {
    if (const auto* real = std::get_if<double>(&value)) return static_cast<int>(*real);
    if (const auto* whole = std::get_if<qint64>(&value)) return static_cast<int>(*whole);
    return 0;
  }

  static db::BoundParam UserParam(const QString& user) {
    return {QStringLiteral("usuario"), db::FieldType::String, user};
  }

  // ":empresa1, :empresa2, ..." with the codes bound in `params`.
  static QString CodeBinds(const QList<int>& codes, std::vector<db::BoundParam>& params) {
    QStringList binds;
    for (const int code : codes) {
      // Bind names are numbered by position: codes [1, 3] give ":empresa1, :empresa2" with 1.0 and
      // 3.0 bound, so codes never enter the SQL text.
      const QString name = QStringLiteral("empresa%1").arg(binds.size() + 1);
      binds << QLatin1Char(':') + name;
      params.push_back({name, db::FieldType::Float, static_cast<double>(code)});
    }
    return binds.join(QLatin1String(", "));
  }

  db::sqlite::SqliteConnection connection_;
};

QString Seen(const QString& user, const QList<int>& codes) {
  return codes.isEmpty()
             ? QStringLiteral("O usuário %1 não pode ver nenhuma empresa.").arg(user)
             : QStringLiteral("Empresas que o usuário %1 pode ver: %2.").arg(user, CodeList(codes));
}

QString NameOf(const std::vector<Company>& companies, int code) {
  for (const Company& company : companies)
    if (company.code == code) return company.name;
  return {};
}

QStringList Grant(AccessTable& table, const AccessChange& change) {
  // Every requested code must be registered before anything is written; otherwise the message
  // lists the registered codes and nothing is inserted.
  const std::vector<Company> companies = table.Companies();
  QList<int> unknown;
  for (const int code : change.companies)
    if (std::none_of(companies.begin(), companies.end(), [code](const Company& c) { return c.code == code; }))
      unknown << code;
  if (!unknown.isEmpty()) {
    QList<int> known;
    for (const Company& company : companies) known << company.code;
    Fail(QStringLiteral("%1 em '%2'; %3. Nada foi alterado.")
             .arg(unknown.size() == 1
                      ? QStringLiteral("a empresa %1 não está cadastrada").arg(unknown.front())
                      : QStringLiteral("as empresas %1 não estão cadastradas").arg(CodeList(unknown)),
                  change.path,
                  known.isEmpty() ? QStringLiteral("o banco não tem empresas cadastradas")
                                  : QStringLiteral("as empresas cadastradas são %1").arg(CodeList(known))));
  }
  const QList<int> before = table.CompaniesOf(change.user);
  QList<int> added, kept;
  // Splits the request against the current grants: with before [1] and a request [1, 3], added is
  // [3] and kept is [1], and only 3 is inserted.
  for (const int code : change.companies) (before.contains(code) ? kept : added) << code;
  if (!added.isEmpty()) table.Grant(change.user, added);

  QStringList lines;
  for (const int code : added)
    lines << QStringLiteral("Acesso à empresa %1 (%2) concedido ao usuário %3.")
                 .arg(QString::number(code), NameOf(companies, code), change.user);
  if (!kept.isEmpty())
    lines << QStringLiteral("O usuário %1 já podia ver %2.").arg(change.user, CompaniesPhrase(kept));
  // Read again after the insert, so the last line reports what the table now holds.
  lines << Seen(change.user, table.CompaniesOf(change.user));
  return lines;
}

QStringList Revoke(AccessTable& table, const AccessChange& change) {
  // Every code being revoked must be granted now; one that is not fails the whole command, naming
  // what the user can currently see.
  const QList<int> before = table.CompaniesOf(change.user);
  QList<int> missing;
  for (const int code : change.companies)
    if (!before.contains(code)) missing << code;
  if (!missing.isEmpty()) {
    Fail(QStringLiteral("o usuário %1 não tem acesso %2 para retirar (%3). Nada foi alterado.")
             .arg(change.user,
                  missing.size() == 1 ? QStringLiteral("à empresa %1").arg(missing.front())
                                      : QStringLiteral("às empresas %1").arg(CodeList(missing)),
                  before.isEmpty() ? QStringLiteral("não pode ver nenhuma empresa")
                                   : QStringLiteral("pode ver %1").arg(CodeList(before))));
  }
  table.Revoke(change.user, change.companies);
  // Names are looked up only for the messages; a code with no company row prints an empty name.
  const std::vector<Company> companies = table.Companies();
  QStringList lines;
  for (const int code : change.companies)
    lines << QStringLiteral("Acesso à empresa %1 (%2) retirado do usuário %3.")
                 .arg(QString::number(code), NameOf(companies, code), change.user);
  lines << Seen(change.user, table.CompaniesOf(change.user));
  return lines;
}

}  // namespace

int ChangeCompanyAccess(bool revoke, const QStringList& args, std::ostream& out, std::ostream& err) {
  AccessChange change;
  try {
    // Only parsing errors are caught here; the file check and the change itself throw through to
    // the caller.
    change = ParseChange(args);
  } catch (const EAccessUsage& error) {
    err << "erpdb: " << error.what() << '\n' << UsageOf(revoke).toStdString() << '\n';
    return kUsageError;
  }
  RequireDatabaseFile(change.path);
  AccessTable table(change.path);
  // The lines come only after the change has completed, so a failure prints none of them.
  for (const QString& line : revoke ? Revoke(table, change) : Grant(table, change))
    out << line.toStdString() << '\n';
  return 0;
}

// A user who already sees any company is left as is; otherwise that user is granted every
// registered company, and nothing happens when there are none.
void GrantDemoCompaniesToCreator(const QString& path, const QString& user) {
  // The same rules as the command line apply, so an empty or control-character name throws
  // EAccessUsage here.
  const QString name = UserName(user);
  AccessTable table(path);
  if (!table.CompaniesOf(name).isEmpty()) return;
  QList<int> every;
  for (const Company& company : table.Companies()) every << company.code;
  if (!every.isEmpty()) table.Grant(name, every);
}

QStringList CompanyAccessLines(const QString& path) {
  AccessTable table(path);
  QStringList lines{QStringLiteral("Empresas:")};
  for (const Company& company : table.Companies())
    lines << QStringLiteral("  %1  %2").arg(company.code, 3).arg(company.name);
  lines << QStringLiteral("Usuários e as empresas que cada um pode ver:");
  const QMap<QString, QList<int>> grants = table.Grants();
  qsizetype width = 0;
  // The longest user name sets the column; a negative width left-aligns, so with ANA and FULANO
  // the width is 6 and ANA is padded to "ANA   ".
  for (const QString& user : grants.keys()) width = std::max(width, user.size());
  for (auto grant = grants.cbegin(); grant != grants.cend(); ++grant)
    lines << QStringLiteral("  %1  %2").arg(grant.key(), -int(width)).arg(CodeList(grant.value()));
  // The header is followed by "(nenhum)" when no user has any grant.
  if (grants.isEmpty()) lines << QStringLiteral("  (nenhum)");
  // The hint repeats the path it was given, so it can be copied as the next command.
  lines << QStringLiteral("Para dar acesso a outro usuário: erpdb grant %1 USUARIO EMPRESA[,EMPRESA...]")
               .arg(path);
  return lines;
}

}  // namespace erpdb
