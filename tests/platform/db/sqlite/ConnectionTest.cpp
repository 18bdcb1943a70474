// Logging in, the catalog, binding parameters and describing result columns.
#include "Fixture.h"

#include "platform/db/DatabaseError.h"

#include <sqlite3.h>
#include <QFile>

namespace db::sqlite::test {
namespace {

// Connect options are "KEY=value" strings. The key matches in any case ("server name=" works), and
// the user name is upper-cased.
TEST(SqliteDriverConnect, OpensTheFileAsTheUpperCaseUser) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("erp.db"));
  CreateTestDatabase(path);
  SqliteDriver driver;
  auto connection = driver.connect({QStringLiteral("SERVER NAME=") + path, QStringLiteral("USER NAME=maria"),
                                    QStringLiteral("PASSWORD=x")});
  EXPECT_EQ(connection->userName(), QStringLiteral("MARIA"));
  auto anonymous = driver.connect({QStringLiteral("server name=") + path});
  // Without a USER NAME option the connection reports NORVA.
  EXPECT_EQ(anonymous->userName(), QStringLiteral("NORVA"));
}

// Both a path to a file that does not exist and no SERVER NAME at all must fail with the
// unresolved-identifier error.
TEST(SqliteDriverConnect, AMissingFileIsAnUnknownServerAndIsNotCreated) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("nada.db"));
  SqliteDriver driver;
  for (const QStringList& params : {QStringList{QStringLiteral("SERVER NAME=") + path}, QStringList{}}) {
    try {
      driver.connect(params);
      FAIL() << "connected";
    } catch (const EDatabaseError& e) {
      // Oracle's code and text, then which file and what to do.
      EXPECT_TRUE(e.message().startsWith(
          QStringLiteral("ORA-12154: TNS:could not resolve the connect identifier specified (")))
          << e.message().toStdString();
      // Only when a path was given is the message expected to name it.
      if (!params.isEmpty()) {
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
      }
    }
  }
  // A failed connect must not leave a new empty database file behind.
  EXPECT_FALSE(QFile::exists(path));
}

// Column types come from the table declaration or, for expressions, from the first value. Products
// and date differences are Float, concatenation is String, and sysdate and to_date are DateTime.
TEST_F(SqliteTest, DescribesColumnsByDeclarationOrFirstValue) {
  const ResultSet r = run(QStringLiteral(
      "select codigo_material, descricao, data_cadastro, e.logotipo, m.preco * 2 dobro, 'x' || "
      "codigo_material "
      "texto, sysdate agora, to_date('15/03/2023', 'DD/MM/YYYY') dia, sysdate - data_cadastro dias "
      "from norva_mat.material m join norva_fis.empresa e on e.codigo_empresa = 1 order by 1"));
  // Nine columns are asserted before indexing, so a short result fails here rather than reading
  // past the end.
  ASSERT_EQ(r.columns.size(), 9u);
  const std::vector<std::pair<const char*, FieldType>> expected = {{"CODIGO_MATERIAL", FieldType::Float},
                                                                   {"DESCRICAO", FieldType::String},
                                                                   {"DATA_CADASTRO", FieldType::DateTime},
                                                                   {"LOGOTIPO", FieldType::Blob},
                                                                   {"DOBRO", FieldType::Float},
                                                                   {"TEXTO", FieldType::String},
                                                                   {"AGORA", FieldType::DateTime},
                                                                   {"DIA", FieldType::DateTime},
                                                                   {"DIAS", FieldType::Float}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(r.columns[i].name, QString::fromUtf8(expected[i].first));
    EXPECT_EQ(r.columns[i].type, expected[i].second) << expected[i].first;
  }
  // The size of a String column is the length of its longest value, not a declared width.
  EXPECT_EQ(r.columns[1].size, 8);  // longest description, "Parafuso"
  EXPECT_TRUE(r.hasResult);
  EXPECT_TRUE(std::holds_alternative<double>(r.rows[0][0]));  // whole numbers arrive as Float
}

// A quoted alias keeps its case. Unaliased expressions are named in upper case with spaces
// dropped, so "nvl(null, 1)" becomes "NVL(NULL,1)". An unquoted alias is upper-cased.
TEST_F(SqliteTest, QuotedAliasesKeepTheirCaseAndExpressionsGetOraclesName) {
  const ResultSet r =
      run(QStringLiteral("SELECT SYSDATE \"Data\", sysdate, nvl(null, 1), razao_social nome "
                         "from norva_fis.empresa where codigo_empresa = 1"));
  QStringList names;
  for (const ColumnInfo& c : r.columns) names << c.name;
  EXPECT_EQ(names, QStringList({QStringLiteral("Data"), QStringLiteral("SYSDATE"),
                                QStringLiteral("NVL(NULL,1)"), QStringLiteral("NOME")}));
  // SYSDATE returns the fixture's fixed clock, printed with 15 significant digits, so the value
  // can be compared exactly.
  EXPECT_EQ(Text(r.rows[0][0]), QString::number(TestServer::kClock, 'g', 15));
}

// ":Grupo" and ":GRUPO" both take the single parameter "grupo", and a numeric name like ":1" binds
// like any other. The count of matching materials must be 2.
TEST_F(SqliteTest, BindsByNameWhateverTheCase) {
  const ResultSet r =
      run(QStringLiteral("select count(*) from norva_mat.material where codigo_grupo = :Grupo "
                         "and codigo_material <> :GRUPO * 1000 and :1 = 'x'"),
          {Param(QStringLiteral("grupo"), 1.0, FieldType::Float),
           Param(QStringLiteral("1"), QStringLiteral("x"), FieldType::String)});
  EXPECT_EQ(Rows(r), QStringLiteral("2"));
}

TEST_F(SqliteTest, BindsEachTypeAsOracleWouldReceiveIt) {
  // Runs the value both bare and through nvl. Rows joins the columns with commas, so a null shows
  // as "null" in the first column and "nulo" in the second.
  const auto echo = [&](Value v, FieldType type) {
    return Rows(
        run(QStringLiteral("select :v, nvl(:v, 'nulo') from dual"), {Param(QStringLiteral("v"), v, type)}));
  };
  EXPECT_EQ(echo(QString(), FieldType::String), QStringLiteral("null,nulo"));  // '' is null
  EXPECT_EQ(echo(QStringLiteral("abc"), FieldType::String), QStringLiteral("abc,abc"));
  // A DateTime bound as the number 45000.5 comes back as that same number, not as formatted date
  // text.
  EXPECT_EQ(echo(45000.5, FieldType::DateTime), QStringLiteral("45000.5,45000.5"));
  EXPECT_EQ(echo(qint64(7), FieldType::Integer), QStringLiteral("7,7"));
  EXPECT_EQ(echo(std::monostate(), FieldType::Float), QStringLiteral("null,nulo"));
  // A Blob reads back as "blob:" followed by hex, so the two bytes "BM" show as 424d.
  EXPECT_EQ(echo(QByteArray("BM"), FieldType::Blob), QStringLiteral("blob:424d,blob:424d"));
  // SQLite's typeof, reached as a catalog function (the adapter refuses SQLite-only calls).
  connection_->catalog().add(QStringLiteral("NORVA.TIPO"), {ObjectKind::Function, QStringLiteral("typeof")});
  // A parameter typed Integer but given 3.0 reaches SQLite as an integer, which typeof reports as
  // "integer".
  EXPECT_EQ(Rows(run(QStringLiteral("select norva.tipo(:i) from dual"),
                     {Param(QStringLiteral("i"), 3.0, FieldType::Integer)})),
            QStringLiteral("integer"));
}

// A table created straight through sqlite3_exec under its quoted "SCHEMA.TABLE" name stays
// invisible, reading as ORA-00942, until refreshCatalog reloads the catalog.
TEST_F(SqliteTest, TablesCreatedLaterAreReachableAfterRefresh) {
  ASSERT_EQ(sqlite3_exec(connection_->handle(), "CREATE TABLE \"NORVA_GER.EMPENHO\" (CODIGO_EMPENHO INTEGER)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  EXPECT_TRUE(
      error(QStringLiteral("select * from norva_ger.empenho")).startsWith(QStringLiteral("ORA-00942")));
  connection_->refreshCatalog();
  // error() returns an empty string when the text runs.
  EXPECT_EQ(error(QStringLiteral("select * from norva_ger.empenho")), QString());
}

// The connection keeps each text's translation and prepared statement: a text run again
// takes its new binds, and a failed run leaves nothing behind.
TEST_F(SqliteTest, ATextRunAgainTakesItsNewBindsAfterAFailure) {
  // Dividing by 2 gives 5 and by 0 fails with ORA-01476. The next run with 4 must give 2.5, and a
  // run with no binds must not reuse the 4.
  const QString sql = QStringLiteral("select 10 / :d from dual");
  EXPECT_EQ(Rows(run(sql, {Param(QStringLiteral("d"), 2.0, FieldType::Float)})), QStringLiteral("5"));
  EXPECT_TRUE(error(sql, {Param(QStringLiteral("d"), 0.0, FieldType::Float)})
                  .startsWith(QStringLiteral("ORA-01476")));
  EXPECT_EQ(Rows(run(sql, {Param(QStringLiteral("d"), 4.0, FieldType::Float)})), QStringLiteral("2.5"));
  EXPECT_TRUE(error(sql).startsWith(QStringLiteral("ORA-01008"))) << "binds of an earlier run are not kept";
}

// Lookups ignore case, a synonym resolves to its target's entry, and hasSchema is answered from
// the schema prefixes of the names added.
TEST(SqliteCatalog, ResolvesSynonymsAndKnowsSchemas) {
  Catalog catalog;
  catalog.add(QStringLiteral("NORVA.DUAL"), {ObjectKind::Table, QStringLiteral("NORVA.DUAL")});
  catalog.add(QStringLiteral("norva_mat.pkg.f"), {ObjectKind::Function, QStringLiteral("NORVA_MAT__PKG__F")});
  catalog.addSynonym(QStringLiteral("dual"), QStringLiteral("norva.dual"));
  ASSERT_NE(catalog.find(QStringLiteral("Dual")), nullptr);
  EXPECT_EQ(catalog.find(QStringLiteral("DUAL"))->target, QStringLiteral("NORVA.DUAL"));
  EXPECT_EQ(catalog.find(QStringLiteral("NORVA_MAT.PKG.F"))->kind, ObjectKind::Function);
  EXPECT_TRUE(catalog.hasSchema(QStringLiteral("norva_mat")));
  // Dropping table entries also drops the DUAL synonym's target. NORVA then has no object left,
  // while NORVA_MAT still holds its function.
  catalog.removeTablesAndViews();
  EXPECT_EQ(catalog.find(QStringLiteral("DUAL")), nullptr);
  EXPECT_FALSE(catalog.hasSchema(QStringLiteral("NORVA")));
  EXPECT_TRUE(catalog.hasSchema(QStringLiteral("NORVA_MAT")));
}

}  // namespace
}  // namespace db::sqlite::test
