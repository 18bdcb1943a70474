#pragma once
// The host's own connection to the ERP database, set up as an ERP host sets up its
// session before it hands the connection to a plug-in.
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

namespace host {

struct SessionSettings {
  QString databaseFile;
  QString userName;
  int language = 1;
  int company = 1;
};

class HostSession {
 public:
  // The host's alias; the plug-in has its own ("Data_Base").
  static constexpr char kAlias[] = "ERP_Host";

  // Logs in through the "ORACLE" driver (registered here), sets the national-language
  // settings and the current company. A missing file or a server error -> exception.
  explicit HostSession(const SessionSettings& settings);
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // The connection handle handed to the plug-in's DBSync.
  db::DriverConnection* Handle() const { return database_.Handle(); }
  const QStringList& ConnectionParams() const { return database_.Params(); }

  // Writes the connection parameters (without any password) into NORVA.NORVA_SESSION
  // as rows "*BDE*<name>", c_value the value, n_value their order from 1, replacing
  // rows an earlier hand-over left.
  void WriteSessionParameters();

 private:
  db::Database database_{QLatin1String(kAlias)};
};

// Creates the demo database at `path` (schema and demo data) when no file is there; the
// system user running the host may see its companies. Returns true when it created one.
bool EnsureDemoDatabase(const QString& path);

}  // namespace host
