#pragma once
// Role passwords: stored as a salted, iterated SHA-256 hash in "SYS$SETTINGS"
// ('ROLE.<NAME>.SALT' and 'ROLE.<NAME>.HASH'), never in clear; checked by SET ROLE.
#include "server/ServerSession.h"

#include <QString>

namespace server {

// What the settings hold for one role: the salt in hex, and "<rounds>$<hash in hex>".
struct RoleSecret {
  QString salt;
  QString hash;
};

// A fresh random salt and the hash of the password under it.
RoleSecret MakeRoleSecret(const QString& password);

// Compares in constant time; a malformed stored hash never matches.
bool RolePasswordMatches(const QString& password, const RoleSecret& stored);

QString RoleSaltSetting(const QString& role);  // "ROLE.<NAME>.SALT"
QString RoleHashSetting(const QString& role);  // "ROLE.<NAME>.HASH"

// A long random password, for a role whose password nobody is meant to know yet.
QString RandomRolePassword();

// SET ROLE <role> IDENTIFIED BY <password>: enables the role on the session, or throws
// db::EDatabaseError with ORA-01919 (unknown role) or ORA-01979 (wrong password).
void EnableRole(ServerSession& session, const QString& role, const QString& password);

}  // namespace server
