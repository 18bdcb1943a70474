/*
 * Builds the test database in three steps. A raw sqlite3 handle creates the TESTE.PRODUTO table in
 * a file inside the temporary folder, and a SqliteConnection then opens that file. The products
 * are inserted in one transaction through ExecNative, and only then does the alias-named database
 * adopt the connection. ExecNative runs text directly on the connection's handle, turns a SQLite
 * error into std::runtime_error carrying SQLite's message, and refreshes the connection's catalog
 * after every statement that succeeds.
 */
#include "tests/platform/ui/GridTestDatabase.h"

#include <sqlite3.h>
#include <QFile>
#include <stdexcept>

namespace gridtest {

std::vector<Product> ThreeProducts() {
  return {{20, QStringLiteral("Porca"), 0.1},
          {10, QStringLiteral("Parafuso"), 2.5},
          {30, QStringLiteral("Arruela"), 1.25}};
}

TestDatabase::TestDatabase(const QString& alias, const std::vector<Product>& products) : database_(alias) {
  if (!dir_.isValid()) throw std::runtime_error("pasta temporária indisponível");
  const QString path = dir_.filePath(QStringLiteral("grid.db"));
  // The connection opens only a database that exists: the table is created first.
  sqlite3* created = nullptr;
  const int status = sqlite3_open(path.toUtf8().constData(), &created);
  // A failed open keeps its own status, so the single check below reports either failure the same
  // way; the raw handle is closed in both cases before the connection opens the file.
  const int table = status == SQLITE_OK
                        ? sqlite3_exec(created,
                                       R"(CREATE TABLE "TESTE.PRODUTO" (CODIGO INTEGER PRIMARY KEY, NOME TEXT, )"
                                       R"(PRECO REAL, CADASTRO DATE))",
                                       nullptr, nullptr, nullptr)
                        : status;
  sqlite3_close(created);
  if (table != SQLITE_OK) throw std::runtime_error("arquivo de banco indisponível");
  connection_ = std::make_unique<db::sqlite::SqliteConnection>(
      path, QStringLiteral("teste"), std::vector<std::shared_ptr<db::sqlite::SessionExtension>>{});
  ExecNative(QStringLiteral("BEGIN"));
  for (const Product& p : products) {
    // Names are quoted by doubling single quotes, so O'Ring becomes 'O''Ring'. Prices use 15
    // significant digits, so 0.1 is written as 0.1. Every row gets the same CADASTRO value, 45000.
    ExecNative(QStringLiteral(R"(INSERT INTO "TESTE.PRODUTO" VALUES (%1, '%2', %3, 45000))")
                   .arg(p.codigo)
                   .arg(QString(p.nome).replace(QLatin1Char('\''), QStringLiteral("''")))
                   .arg(p.preco, 0, 'g', 15));
  }
  ExecNative(QStringLiteral("COMMIT"));
  // The handle is given only after the commit. Members are destroyed in reverse order, so
  // database_ goes before connection_, and connection_ before the folder dir_.
  database_.SetHandle(connection_.get());
}

void TestDatabase::ExecNative(const QString& sql) {
  char* message = nullptr;
  if (sqlite3_exec(connection_->handle(), sql.toUtf8().constData(), nullptr, nullptr, &message) !=
      SQLITE_OK) {
    const std::string text = message ? message : "?";
    sqlite3_free(message);
    throw std::runtime_error(text);
  }
  connection_->refreshCatalog();
}

}  // namespace gridtest
