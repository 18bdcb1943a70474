#pragma once
// Role passwords: stored as an Argon2id hash (libsodium) in "SYS$SETTINGS"
// ('ROLE.<NAME>.HASH'), never in clear; checked by SET ROLE. Hashes written by earlier
// versions (salted, iterated SHA-256 with the salt in 'ROLE.<NAME>.SALT') still verify.
#include "server/ServerSession.h"

#include <QString>

namespace server {

// What the settings hold for one role. Argon2id: the hash is libsodium's self-describing
// string "$argon2id$v=19$m=...,t=...,p=...$<salt>$<hash>" and the salt is empty.
// Earlier versions: the salt in hex and "<rounds>$<hash in hex>".
struct RoleSecret {
  QString salt;
  QString hash;
};

// The Argon2id hash of the password under a fresh random salt.
RoleSecret MakeRoleSecret(const QString& password);

// Compares in constant time; a malformed stored hash never matches.
bool RolePasswordMatches(const QString& password, const RoleSecret& stored);

// Throws std::runtime_error (in Portuguese) for a password Oracle cannot take in
// IDENTIFIED BY "...": empty, blanks only, or holding a double quote or a NUL.
void CheckRolePassword(const QString& password);

QString RoleSaltSetting(const QString& role);  // "ROLE.<NAME>.SALT"
QString RoleHashSetting(const QString& role);  // "ROLE.<NAME>.HASH"

// A long random password, for a role whose password nobody is meant to know yet.
QString RandomRolePassword();

// SET ROLE <role> IDENTIFIED BY <password>: enables the role on the session, or throws
// db::EDatabaseError with ORA-01919 (unknown role) or ORA-01979 (wrong password).
void EnableRole(ServerSession& session, const QString& role, const QString& password);

}  // namespace server
