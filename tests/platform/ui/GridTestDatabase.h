#pragma once
// A small database for the grid and window tests: a SQLite file in a temporary folder,
// adopted by a database under its own alias, with table TESTE.PRODUTO (CODIGO, NOME,
// PRECO, CADASTRO) holding the given products.
#include "platform/db/Database.h"
#include "platform/db/sqlite/SqliteConnection.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace gridtest {

struct Product {
  int codigo;
  QString nome;
  double preco;
};

// Three products, not in the order of any of their columns.
std::vector<Product> ThreeProducts();

class TestDatabase {
 public:
  explicit TestDatabase(const QString& alias, const std::vector<Product>& products = ThreeProducts());
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  // SQLite statements run as they are (not through the Oracle dialect).
  void ExecNative(const QString& sql);
  db::Database& Database() { return database_; }

 private:
  QTemporaryDir dir_;
  std::unique_ptr<db::sqlite::SqliteConnection> connection_;
  db::Database database_;
};

}  // namespace gridtest
