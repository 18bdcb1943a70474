#pragma once
// Which database users may see which companies (NORVA.USUARIO_EMPRESA, read by the server's
// NORVA.PERMISSAO_EMPRESA): the administrator's `erpdb grant` and `erpdb revoke`, the grant a
// new demo database gives the user who creates it, and the listing of who sees what.
//
// User names are kept as the ERP logs in with them: trimmed and in upper case, so
// "fulano" and "FULANO" are one user.
#include <QString>
#include <QStringList>

#include <iosfwd>

namespace erpdb {

// `erpdb grant ARQUIVO USUARIO EMPRESA[,EMPRESA...]` (`revoke` = false) or `erpdb revoke ...`
// (`revoke` = true), given the arguments after the command. Prints what changed and what the
// user may see afterwards on `out` and returns 0. A wrong command line (argument count, an
// empty user name, a bad company list) is told on `err` with the command's usage; returns 2.
// Everything else (a missing file, an unknown company, revoking what was never granted)
// throws std::runtime_error in Portuguese. Nothing changes unless everything asked is valid.
int ChangeCompanyAccess(bool revoke, const QStringList& args, std::ostream& out, std::ostream& err);

// A new demo database is of use to whoever created it: `user` is given every company,
// unless the demo already names that user (its administrator sees every company, its
// branch clerk only the branch, and so they stay). `path` is the database being built.
void GrantDemoCompaniesToCreator(const QString& path, const QString& user);

// The companies of the database at `path` and, for each user with a grant, the companies
// that user may see: lines to print, ending with how to give access to someone else.
QStringList CompanyAccessLines(const QString& path);

}  // namespace erpdb
