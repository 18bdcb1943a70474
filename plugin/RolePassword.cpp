/*
 * Gets the password of the NORVA_USER role and checks it, then builds the SET ROLE statement. The
 * password comes from the file named by one variable when that is set, else from another variable.
 */
#include "plugin/RolePassword.h"

#include <QtGlobal>

namespace plugin {

namespace {

// Literal views only at namespace scope: the library starts before dynamic initialisers
// are guaranteed to have run.
constexpr QLatin1String kRoleName("NORVA_USER");

QString fileDescription() { return QStringLiteral("da senha do papel %1").arg(kRoleName); }

// Whitespace-only is refused. A double quote or a NUL is refused because the password sits between
// double quotes in the statement. An accepted password is returned untrimmed.
QString checked(QString password) {
  if (password.trimmed().isEmpty())
    throw ESettingError(QStringLiteral("A senha do papel %1 está vazia ou só tem espaços").arg(kRoleName));
  if (password.contains(QLatin1Char('"')) || password.contains(QChar(u'\0'))) {
    throw ESettingError(
        QStringLiteral("A senha do papel %1 contém aspas duplas (\") ou o caractere nulo, que "
                       "o comando SET ROLE não aceita")
            .arg(kRoleName));
  }
  return password;
}

}  // namespace

QString ReadRolePasswordFile(const QString& path) { return checked(ReadSecretLine(path, fileDescription())); }

QString RolePassword() {
  const QString path = qEnvironmentVariable(kRolePasswordFileVariable);
  // A set file variable wins, and any failure reading that file is thrown rather than answered by
  // NORVA_ROLE_PASSWORD.
  if (!path.isEmpty()) return ReadRolePasswordFile(path);
  QString password = qEnvironmentVariable(kRolePasswordVariable);
  if (password.isEmpty()) {
    throw ESettingError(
        QStringLiteral("A senha do papel %1 não está configurada: defina %2 (um arquivo legível "
                       "só pelo dono) ou %3 no ambiente do programa")
            .arg(kRoleName, QLatin1String(kRolePasswordFileVariable), QLatin1String(kRolePasswordVariable)));
  }
  return checked(password);
}

// Nothing is checked here. The password is expected to come from RolePassword or
// ReadRolePasswordFile.
QString SetRoleStatement(const QString& password) {
  return QStringLiteral("SET ROLE %1 IDENTIFIED BY \"%2\"").arg(kRoleName, password);
}

}  // namespace plugin
