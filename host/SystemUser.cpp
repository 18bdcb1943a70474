#include "host/SystemUser.h"

#include "platform/db/sqlite/FileName.h"

#include <pwd.h>
#include <unistd.h>
#include <QtGlobal>
#include <cerrno>
#include <stdexcept>
#include <vector>

namespace host {

namespace {

// The name of the account the process runs as, or the empty text when the account
// database has no entry for it.
QString accountName() {
  const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  while (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE)
    buffer.resize(buffer.size() * 2);
  if (!found || !found->pw_name) return QString();
  return db::sqlite::DecodeFileName(QByteArray(found->pw_name));
}

}  // namespace

QString SystemUserName() {
  QString user = qEnvironmentVariable("USER").trimmed();
  if (user.isEmpty()) user = accountName().trimmed();
  if (user.isEmpty()) {
    throw std::runtime_error(
        QStringLiteral("Não foi possível saber o usuário do sistema: a variável USER está vazia e a conta %1 "
                       "não tem nome. Defina USER com o nome do usuário do ERP.")
            .arg(::geteuid())
            .toStdString());
  }
  return user.toUpper();
}

}  // namespace host
