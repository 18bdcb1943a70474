#pragma once
// The password of the Oracle role the module enables when it connects by itself: a
// deployment setting, read only when needed and never shown, logged or kept.
//
//   NORVA_ROLE_PASSWORD_FILE  a file holding the password (one line), under the rules of
//                             plugin/SecretFile.h; read when the variable is set
//   NORVA_ROLE_PASSWORD       the password itself, otherwise
#include "plugin/SecretFile.h"

#include <QString>

namespace plugin {

inline constexpr char kRolePasswordVariable[] = "NORVA_ROLE_PASSWORD";
inline constexpr char kRolePasswordFileVariable[] = "NORVA_ROLE_PASSWORD_FILE";

// The password, without a final line break. Throws ESettingError (in Portuguese) when
// neither variable is set, when the file breaks the secret-file rules or is empty, or
// when the password is one Oracle cannot take in IDENTIFIED BY "..." (blanks only, a
// double quote, a NUL).
QString RolePassword();

// Reads the password from a file with the checks above.
QString ReadRolePasswordFile(const QString& path);

// SET ROLE NORVA_USER IDENTIFIED BY "<password>": the password as an Oracle quoted
// identifier, so any other character goes through as written.
QString SetRoleStatement(const QString& password);

}  // namespace plugin
