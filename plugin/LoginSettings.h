#pragma once
// What the module logs in with when it connects by itself (no host connection to adopt):
// deployment settings, never the module's resource.
//
//   NORVA_LOGIN_FILE   a settings file under the rules of plugin/SecretFile.h, with lines
//                      "SERVER NAME=...", "USER NAME=...", "PASSWORD=..."
//   NORVA_SERVER_NAME, NORVA_USER_NAME, NORVA_PASSWORD   the same, one by one
//
// A value already in the database's parameter list (the host's session parameters) comes
// first, then the file, then the environment.
#include <QString>
#include <QStringList>

namespace plugin {

inline constexpr char kLoginFileVariable[] = "NORVA_LOGIN_FILE";
inline constexpr char kServerNameVariable[] = "NORVA_SERVER_NAME";
inline constexpr char kUserNameVariable[] = "NORVA_USER_NAME";
inline constexpr char kPasswordVariable[] = "NORVA_PASSWORD";

// `params` completed with SERVER NAME, USER NAME and PASSWORD. Throws ESettingError
// naming every setting that is still missing, or when the file breaks the rules.
QStringList LoginParams(const QStringList& params);

}  // namespace plugin
