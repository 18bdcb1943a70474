/*
 * Stores and checks role passwords. MakeRoleSecret produces a libsodium Argon2id string.
 * RolePasswordMatches chooses how to verify by the stored hash's prefix: Argon2id strings go to
 * crypto_pwhash_str_verify, and everything else is parsed as "<rounds>$<hex>" iterated SHA-256
 * with a hex salt. EnableRole reads both settings through the session's roleStatement, verifies
 * the password, and only then adds the role to enabledRoles.
 */
#include "server/RoleSecurity.h"

#include "platform/db/DatabaseError.h"

#include <sodium.h>
#include <QCryptographicHash>

#include <stdexcept>

namespace server {
namespace {

// libsodium's interactive limits: about a tenth of a second and 64 MiB per check.
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

void InitSodium() {
  if (sodium_init() < 0)
    throw std::runtime_error("Falha ao iniciar a biblioteca de criptografia (libsodium).");
}

QByteArray RandomBytes(int count) {
  InitSodium();
  QByteArray bytes(count, Qt::Uninitialized);
  randombytes_buf(bytes.data(), size_t(bytes.size()));
  return bytes;
}

// Lengths are compared first, and differing lengths fail at once; sodium_memcmp then compares
// equal-length buffers in constant time.
bool ConstantTimeEquals(const QByteArray& a, const QByteArray& b) {
  return a.size() == b.size() && sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

// The hash of earlier versions: SHA-256 of salt and password, iterated.
QByteArray DeriveLegacy(const QString& password, const QByteArray& salt, int rounds) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(salt);
  hash.addData(password.toUtf8());
  QByteArray digest = hash.result();
  // The first hash covers salt and password, and each further round hashes the previous digest
  // with the salt, so rounds = 3 means three SHA-256 passes.
  for (int round = 1; round < rounds; ++round) {
    hash.reset();
    hash.addData(digest);
    hash.addData(salt);
    digest = hash.result();
  }
  return digest;
}

bool LegacyMatches(const QString& password, const RoleSecret& stored) {
  constexpr int kMostRounds = 10000000;  // a corrupted count must not hang the session
  // For "1000$ab12", separator is 4 and rounds is 1000. A separator below 1 rejects both a missing
  // '$' (-1) and an empty count (0).
  const qsizetype separator = stored.hash.indexOf(QLatin1Char('$'));
  bool roundsOk = false;
  const int rounds = stored.hash.left(separator).toInt(&roundsOk);
  if (separator < 1 || !roundsOk || rounds < 1 || rounds > kMostRounds) return false;
  const QByteArray salt = QByteArray::fromHex(stored.salt.toLatin1());
  const QByteArray expected = QByteArray::fromHex(stored.hash.mid(separator + 1).toLatin1());
  return ConstantTimeEquals(DeriveLegacy(password, salt, rounds), expected);
}

std::optional<QString> ReadSetting(ServerSession& session, const QString& name) {
  // Binds the setting name to parameter 1 of the session's prepared statement; no row and a NULL
  // value both give nullopt.
  StatementRun run(session.roleStatement);
  run.bindText(1, name);
  if (!run.step() || run.isNull(0)) return std::nullopt;
  return run.columnText(0);
}

}  // namespace

RoleSecret MakeRoleSecret(const QString& password) {
  InitSodium();
  const QByteArray secret = password.toUtf8();
  // crypto_pwhash_str draws its own random salt and writes it into the self-describing string, so
  // the returned salt field stays empty.
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, secret.constData(), size_t(secret.size()), kOpsLimit, kMemLimit) != 0)
    throw std::runtime_error("Memória insuficiente para calcular o hash da senha do papel.");
  return {QString(), QString::fromLatin1(hash)};
}

bool RolePasswordMatches(const QString& password, const RoleSecret& stored) {
  // Any hash without the Argon2 prefix goes to the legacy parser, which returns false for a
  // malformed value.
  if (stored.hash.startsWith(QLatin1String("$argon2"))) {
    InitSodium();
    const QByteArray secret = password.toUtf8();
    return crypto_pwhash_str_verify(stored.hash.toLatin1().constData(), secret.constData(),
                                    size_t(secret.size())) == 0;
  }
  return LegacyMatches(password, stored);
}

void CheckRolePassword(const QString& password) {
  // trimmed() makes a password of only spaces count as empty.
  if (password.trimmed().isEmpty())
    throw std::runtime_error("A senha do papel não pode ser vazia nem conter só espaços.");
  if (password.contains(QLatin1Char('"')))
    throw std::runtime_error("A senha do papel não pode conter aspas duplas (\").");
  if (password.contains(QChar(u'\0')))
    throw std::runtime_error("A senha do papel não pode conter o caractere nulo.");
}

// The role is upper-cased, so "norva_user" and "NORVA_USER" share "ROLE.NORVA_USER.SALT".
QString RoleSaltSetting(const QString& role) { return QStringLiteral("ROLE.%1.SALT").arg(role.toUpper()); }

QString RoleHashSetting(const QString& role) { return QStringLiteral("ROLE.%1.HASH").arg(role.toUpper()); }

// 32 random bytes give 44 base64 characters, drawn only from letters, digits, '+', '/' and '=', so
// the result passes CheckRolePassword.
QString RandomRolePassword() { return QString::fromLatin1(RandomBytes(32).toBase64()); }

void EnableRole(ServerSession& session, const QString& role, const QString& password) {
  const QString name = role.toUpper();
  // A missing hash means the role does not exist; a missing salt defaults to empty, the value
  // Argon2id records hold.
  const std::optional<QString> hash = ReadSetting(session, RoleHashSetting(name));
  if (!hash) throw db::EDatabaseError(QStringLiteral("ORA-01919: role '%1' does not exist").arg(name));
  const QString salt = ReadSetting(session, RoleSaltSetting(name)).value_or(QString());
  if (!RolePasswordMatches(password, RoleSecret{salt, *hash})) {
    throw db::EDatabaseError(
        QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(name));
  }
  session.enabledRoles.insert(name);
}

}  // namespace server
