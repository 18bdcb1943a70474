#pragma once
// A connection to the database under an alias ("Data_Base"). Queries name the alias;
// the database either adopts a connection owned by someone else (the host's handle) or
// logs in by itself from its parameter list through the named driver.
#include "platform/db/Driver.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace db {

class Query;

class Database {
 public:
  Database() = default;
  // Registers the alias; a name already taken -> EDatabaseError.
  explicit Database(const QString& databaseName);
  // Closes an owned connection and leaves the alias registry. Queries still open on it
  // keep their rows but forget the database.
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // The database registered under this alias (case-insensitive), or null.
  static Database* FindDatabase(const QString& alias);

  const QString& DatabaseName() const { return databaseName_; }
  // Moves the registration to the new alias. An alias held by another database ->
  // EDatabaseError "Nome de banco de dados duplicado 'X'".
  void SetDatabaseName(const QString& alias);

  const QString& DriverName() const { return driverName_; }
  void SetDriverName(const QString& name) { driverName_ = name; }

  // "NAME=value" lines handed to the driver at log-in.
  QStringList& Params() { return params_; }
  const QStringList& Params() const { return params_; }
  // Value of the first line whose name matches without regard to case; "" when absent.
  QString ParamValue(const QString& name) const;
  bool HasParam(const QString& name) const;

  bool LoginPrompt() const { return loginPrompt_; }
  void SetLoginPrompt(bool prompt) { loginPrompt_ = prompt; }  // kept for the forms; no dialog exists

  bool Connected() const { return connection_ != nullptr; }
  void SetConnected(bool connected);
  // Logs in: the driver named DriverName connects with Params (or with what LoginParams
  // gives, when set), the connection is owned,
  // then AfterConnect runs on the open database. A failure in the driver or in
  // AfterConnect leaves the database closed and propagates (unknown driver ->
  // EDatabaseError). Already connected: nothing happens.
  void Open();
  // Frees an owned connection; an adopted one is only let go.
  void Close();

  // Adopts a connection owned by someone else: never closed or freed here, and
  // AfterConnect does not run. An owned connection open at the time is closed first.
  // nullptr detaches.
  void SetHandle(DriverConnection* handle);
  DriverConnection* Handle() const { return connection_; }
  bool OwnsConnection() const { return owned_ != nullptr; }

  // The open connection; logs in first when closed, as a query on a closed database does.
  DriverConnection& Connection();

  // The queries open on this database: a query joins when it opens here and leaves
  // when it closes or dies.
  int DataSetCount() const { return static_cast<int>(dataSets_.size()); }
  Query* DataSets(int index) const { return dataSets_.at(index); }
  // Closes every query open on this database (their close events run); the connection
  // stays as it is.
  void CloseDataSets();

  std::function<void(Database&)> AfterConnect;
  // The parameter list a log-in uses, when set: Params completed with settings that must
  // not stay in Params (a password). May throw; the database then stays closed.
  std::function<QStringList(const Database&)> LoginParams;

 private:
  friend class Query;
  void attachDataSet(Query* query);
  void detachDataSet(Query* query);

  QString databaseName_;
  QString driverName_;
  QStringList params_;
  bool loginPrompt_ = true;
  std::unique_ptr<DriverConnection> owned_;
  DriverConnection* connection_ = nullptr;  // owned_.get() or the adopted handle
  std::vector<Query*> dataSets_;
};

}  // namespace db
