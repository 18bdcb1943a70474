#pragma once
// A "Data_Base" alias adopting a fake connection, and readable QString output for gtest.
#include "FakeDriver.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace db::test {

class AdoptedDatabase : public ::testing::Test {
 protected:
  AdoptedDatabase() { database.SetHandle(&connection); }

  // Every statement answers with these rows.
  void answer(ResultSet result) {
    server->respond = [result](const Statement&) { return result; };
  }

  std::shared_ptr<FakeServer> server = std::make_shared<FakeServer>();
  FakeConnection connection{server};
  Database database{QStringLiteral("Data_Base")};
};

// CODIGO (number) and NOME (text), three rows.
inline ResultSet ThreeCompanies() {
  return Rows({{"CODIGO", FieldType::Float, 0}, {"NOME", FieldType::String, 40}},
              {{1.0, QStringLiteral("Alfa")}, {2.0, QStringLiteral("beta")}, {3.0, std::monostate{}}});
}

}  // namespace db::test
