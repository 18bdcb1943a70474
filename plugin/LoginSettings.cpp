/*
 * Completes a database parameter list with server, user and password. For each of the three
 * settings, a value already in the list is kept; otherwise the login file named by
 * kLoginFileVariable is searched, then that setting's own environment variable. Settings found
 * nowhere are collected, and all of them are reported together in one ESettingError after the
 * three have been tried.
 */
#include "plugin/LoginSettings.h"

#include "plugin/SecretFile.h"

#include <QtGlobal>
#include <algorithm>

namespace plugin {

namespace {

struct Setting {
  const char* param;
  const char* variable;
  const char* description;
};

constexpr Setting kSettings[] = {
    {"SERVER NAME", kServerNameVariable, "servidor"},
    {"USER NAME", kUserNameVariable, "usuário"},
    {"PASSWORD", kPasswordVariable, "senha"},
};

// Returns the trimmed text after the first '=' of the first line whose name before it matches
// case-insensitively, so " password = x " gives "x". A line with no '=', or starting with one, is
// skipped. An empty result means missing to the caller.
QString valueIn(const QStringList& lines, const QString& name) {
  for (const QString& line : lines) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq > 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
      return line.mid(eq + 1).trimmed();
  }
  return QString();
}

// An unset variable gives an empty list, so only the environment is tried. A set variable whose
// file cannot be read or breaks the rules throws instead of falling back.
QStringList fileLines() {
  const QString path = qEnvironmentVariable(kLoginFileVariable);
  if (path.isEmpty()) return {};
  QByteArray content = ReadSecretFile(path, QStringLiteral("de acesso ao banco de dados"));
  const QStringList lines = QString::fromUtf8(content).split(QLatin1Char('\n'));
  Wipe(content);
  return lines;
}

}  // namespace

QStringList LoginParams(const QStringList& params) {
  const QStringList file = fileLines();
  QStringList login = params;
  QStringList missing;
  for (const Setting& setting : kSettings) {
    const QString name = QLatin1String(setting.param);
    if (!valueIn(params, name).isEmpty()) continue;
    QString value = valueIn(file, name);
    if (value.isEmpty()) value = qEnvironmentVariable(setting.variable).trimmed();
    if (value.isEmpty()) {
      missing << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(setting.description),
                                               QLatin1String(setting.variable));
      continue;
    }
    // Removes every earlier line with this name, such as "PASSWORD=" with an empty value, so the
    // result holds exactly one line for the setting.
    login.erase(
        std::remove_if(
            login.begin(), login.end(),
            [&](const QString& line) {
              return line.section(QLatin1Char('='), 0, 0).trimmed().compare(name, Qt::CaseInsensitive) == 0;
            }),
        login.end());
    login << name + QLatin1Char('=') + value;
  }
  if (!missing.isEmpty()) {
    throw ESettingError(
        QStringLiteral(
            "O módulo precisa entrar no banco de dados por conta própria, mas falta configurar: %1. "
            "Defina no ambiente do programa ou no arquivo indicado por %2 (legível só pelo dono, "
            "linhas \"SERVER NAME=\", \"USER NAME=\" e \"PASSWORD=\").")
            .arg(missing.join(QStringLiteral(", ")), QLatin1String(kLoginFileVariable)));
  }
  return login;
}

}  // namespace plugin
