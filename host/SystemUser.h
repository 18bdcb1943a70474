#pragma once
// The ERP user a session connects as: the system user running the program. $USER names
// it; when $USER is unset or empty (cron, a bare `env -i`, a service) the account itself
// does, so a run never falls back to a name that sees more than its user may.
#include <QString>

namespace host {

// The user name in upper case. Throws std::runtime_error (in Portuguese) when neither
// $USER nor the account database gives a name.
QString SystemUserName();

}  // namespace host
