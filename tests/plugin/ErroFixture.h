#pragma once
// What the error dialog and inconsistency list tests stand on: a loaded module synced to
// a host's connection, errors raised through the module's dispatch point as a handler
// of one of its windows would raise them, and accounting inconsistencies waiting on the
// server to be recorded.
#include "platform/db/DatabaseError.h"
#include "plugin/LibraryModule.h"
#include "plugin/RolePassword.h"
#include "tests/plugin/PluginFixture.h"

#include <QString>
#include <memory>

namespace plugintest {

class SyncedModule {
 public:
  SyncedModule()
      : noPassword_(plugin::kRolePasswordVariable, QByteArray()),
        noPasswordFile_(plugin::kRolePasswordFileVariable, QByteArray()),
        host_(file_.Path()) {
    module_.DBSync(host_.Handle());
  }

  ErpDatabaseFile& File() { return file_; }
  HostConnection& Host() { return host_; }
  plugin::LibraryModule& Module() { return module_; }

  // A database error with this raw text, raised inside a handler.
  void RaiseDatabaseError(const QString& text) {
    module_.Application().Dispatch([&] { throw db::EDatabaseError(text); });
  }
  template <class E>
  void Raise(const E& error) {
    module_.Application().Dispatch([&] { throw error; });
  }

  // One inconsistency found by the accounting posting, not yet recorded for the list.
  void AddPendente(int empresa, const QString& data, int chave, const QString& especie,
                   const QString& documento, const QString& descricao) {
    host_.Exec(QStringLiteral("insert into norva_fis.inconsistencia_pendente"
                              " (codigo_empresa, data, chave, especie, documento, descricao_erro)"
                              " values (:e, to_date(:d), :c, :s, :doc, :descr)"),
               [&](db::Query& q) {
                 q.ParamByName(QStringLiteral("e")).SetAsFloat(empresa);
                 q.ParamByName(QStringLiteral("d")).SetAsString(data);
                 q.ParamByName(QStringLiteral("c")).SetAsFloat(chave);
                 q.ParamByName(QStringLiteral("s")).SetAsString(especie);
                 q.ParamByName(QStringLiteral("doc")).SetAsString(documento);
                 q.ParamByName(QStringLiteral("descr")).SetAsString(descricao);
               });
  }
  int Recorded() {
    return host_.Count(QStringLiteral("select count(*) from norva_fis.inconsistencia_contabilizacao"));
  }
  int Pending() {
    return host_.Count(QStringLiteral("select count(*) from norva_fis.inconsistencia_pendente"));
  }

 private:
  ScopedEnvironment noPassword_;
  ScopedEnvironment noPasswordFile_;
  ErpDatabaseFile file_;
  HostConnection host_;
  plugin::LibraryModule module_;
};

}  // namespace plugintest
