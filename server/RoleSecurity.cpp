#include "server/RoleSecurity.h"

#include "platform/db/DatabaseError.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <array>

namespace server {
namespace {

constexpr int kRounds = 100000;
constexpr int kSaltBytes = 16;

QByteArray RandomBytes(int count) {
  QByteArray bytes(count, Qt::Uninitialized);
  QRandomGenerator* generator = QRandomGenerator::system();
  for (char& byte : bytes) byte = char(generator->bounded(256));
  return bytes;
}

QByteArray Derive(const QString& password, const QByteArray& salt, int rounds) {
  const QByteArray secret = password.toUtf8();
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(salt);
  hash.addData(secret);
  QByteArray digest = hash.result();
  for (int round = 1; round < rounds; ++round) {
    hash.reset();
    hash.addData(digest);
    hash.addData(salt);
    digest = hash.result();
  }
  return digest;
}

bool ConstantTimeEquals(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (qsizetype i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

std::optional<QString> ReadSetting(ServerSession& session, const QString& name) {
  StatementRun run(session.roleStatement);
  run.bindText(1, name);
  if (!run.step() || run.isNull(0)) return std::nullopt;
  return run.columnText(0);
}

}  // namespace

RoleSecret MakeRoleSecret(const QString& password) {
  const QByteArray salt = RandomBytes(kSaltBytes);
  const QByteArray digest = Derive(password, salt, kRounds);
  return {QString::fromLatin1(salt.toHex()),
          QStringLiteral("%1$%2").arg(kRounds).arg(QString::fromLatin1(digest.toHex()))};
}

bool RolePasswordMatches(const QString& password, const RoleSecret& stored) {
  const qsizetype separator = stored.hash.indexOf(QLatin1Char('$'));
  bool roundsOk = false;
  const int rounds = stored.hash.left(separator).toInt(&roundsOk);
  if (separator < 0 || !roundsOk || rounds < 1) return false;
  const QByteArray salt = QByteArray::fromHex(stored.salt.toLatin1());
  const QByteArray expected = QByteArray::fromHex(stored.hash.mid(separator + 1).toLatin1());
  return ConstantTimeEquals(Derive(password, salt, rounds), expected);
}

QString RoleSaltSetting(const QString& role) { return QStringLiteral("ROLE.%1.SALT").arg(role.toUpper()); }

QString RoleHashSetting(const QString& role) { return QStringLiteral("ROLE.%1.HASH").arg(role.toUpper()); }

QString RandomRolePassword() { return QString::fromLatin1(RandomBytes(32).toBase64()); }

void EnableRole(ServerSession& session, const QString& role, const QString& password) {
  const QString name = role.toUpper();
  const std::optional<QString> salt = ReadSetting(session, RoleSaltSetting(name));
  const std::optional<QString> hash = ReadSetting(session, RoleHashSetting(name));
  if (!salt || !hash)
    throw db::EDatabaseError(QStringLiteral("ORA-01919: role '%1' does not exist").arg(name));
  if (!RolePasswordMatches(password, RoleSecret{*salt, *hash})) {
    throw db::EDatabaseError(
        QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(name));
  }
  session.enabledRoles.insert(name);
}

}  // namespace server
