#pragma once
// The password of the Oracle role the module enables when it connects by itself: a
// deployment setting, read only when needed and never shown, logged or kept.
//
//   NORVA_ROLE_PASSWORD_FILE  a file holding the password (one line), readable by its
//                             owner only; read when the variable is set
//   NORVA_ROLE_PASSWORD       the password itself, otherwise
#include <QString>
#include <stdexcept>

namespace plugin {

inline constexpr char kRolePasswordVariable[] = "NORVA_ROLE_PASSWORD";
inline constexpr char kRolePasswordFileVariable[] = "NORVA_ROLE_PASSWORD_FILE";

// A deployment setting that is missing or unusable. The text never holds the secret.
class ESettingError : public std::runtime_error {
 public:
  explicit ESettingError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The password, without a final line break. Throws ESettingError (in Portuguese) when
// neither variable is set, when the file cannot be read, is empty, or can be read by
// its group or by others.
QString RolePassword();

// Reads the password from a file with the checks above.
QString ReadRolePasswordFile(const QString& path);

}  // namespace plugin
