// What a query sends to the connection: text, parameters and their types.
#include "Fixture.h"
#include "platform/db/DatabaseError.h"
#include "platform/sys/ConvertError.h"

namespace db::test {
namespace {

// The fixture adopts a fake connection, so server->executed shows exactly what each query sent.
class QueryBinding : public AdoptedDatabase {};

// Parameter names match case-insensitively, so ":Chave" and ":CHAVE" make one Param, named as
// first written. SQL lines are joined with "\n" and sent as written.
TEST_F(QueryBinding, SendsLinesJoinedAndEachParameterOnceAsFirstWritten) {
  Query query(QStringLiteral("data_base"));
  query.SQL().Add(QStringLiteral("DELETE NORVA.CLAUSULA_IN"));
  query.SQL().Add(QStringLiteral("WHERE CHAVE = :Chave OR :CHAVE IS NULL"));
  // Parameters are parsed when the SQL changes, so the count is known before ExecSQL.
  ASSERT_EQ(query.ParamCount(), 1);
  query.ParamByName(QStringLiteral("chave")).SetAsInteger(3);
  query.ExecSQL();

  ASSERT_EQ(server->executed.size(), 1u);
  const Statement& sent = server->executed[0];
  EXPECT_EQ(sent.sql, QStringLiteral("DELETE NORVA.CLAUSULA_IN\nWHERE CHAVE = :Chave OR :CHAVE IS NULL"));
  ASSERT_EQ(sent.params.size(), 1u);
  EXPECT_EQ(sent.params[0].name, QStringLiteral("Chave"));
  EXPECT_EQ(sent.params[0].type, FieldType::Integer);
  EXPECT_EQ(sent.params[0].value, Value(qint64(3)));
}

// One bind case: the setter to apply, and the type and value expected in the BoundParam sent.
struct BindCase {
  const char* what;
  std::function<void(Param&)> set;
  FieldType type;
  Value sent;
};

class TypedBinding : public AdoptedDatabase, public ::testing::WithParamInterface<BindCase> {};

// ParamByName("EMPRESA") finds ":empresa", and the bound type and value must match the table row.
TEST_P(TypedBinding, SetterFixesTypeAndValueSent) {
  Query query(QStringLiteral("Data_Base"));
  query.SQL().SetText(QStringLiteral("BEGIN NORVA.PKG_NORVA.SET_EMPRESA(:empresa); END;"));
  GetParam().set(query.ParamByName(QStringLiteral("EMPRESA")));
  query.ExecSQL();
  const BoundParam& sent = server->executed.at(0).params.at(0);
  EXPECT_EQ(sent.type, GetParam().type);
  EXPECT_EQ(sent.value, GetParam().sent);
}

// Each typed setter fixes the type sent. An empty string binds null but keeps type String. Clear
// keeps the type and nulls the value. SetDataType alone sends a typed null, which is accepted,
// unlike a param with neither type nor value. SetValue with a QString infers String.
INSTANTIATE_TEST_SUITE_P(
    Table, TypedBinding,
    ::testing::Values(
        BindCase{"float", [](Param& p) { p.SetAsFloat(12.5); }, FieldType::Float, 12.5},
        BindCase{"integer", [](Param& p) { p.SetAsInteger(7); }, FieldType::Integer, qint64(7)},
        BindCase{"string", [](Param& p) { p.SetAsString("1,5"); }, FieldType::String, QStringLiteral("1,5")},
        BindCase{"empty string is null", [](Param& p) { p.SetAsString(""); }, FieldType::String,
                 std::monostate{}},
        BindCase{"date", [](Param& p) { p.SetAsDateTime(46082.5); }, FieldType::DateTime, 46082.5},
        BindCase{"blob", [](Param& p) { p.SetAsBlob("\x01\x02"); }, FieldType::Blob, QByteArray("\x01\x02")},
        BindCase{"clear keeps the type",
                 [](Param& p) {
                   p.SetAsFloat(1);
                   p.Clear();
                 },
                 FieldType::Float, std::monostate{}},
        BindCase{"typed but no value", [](Param& p) { p.SetDataType(FieldType::Float); }, FieldType::Float,
                 std::monostate{}},
        BindCase{"variant text", [](Param& p) { p.SetValue(QStringLiteral("x")); }, FieldType::String,
                 QStringLiteral("x")}),
    [](const auto& info) {
      // gtest test names allow only letters, digits and underscores, so spaces become "_".
      QString name = QString::fromUtf8(info.param.what);
      name.replace(QLatin1Char(' '), QLatin1Char('_'));
      return name.toStdString();
    });

// ":b" has neither value nor type, so Open fails before anything reaches the server, and the
// message names the parameter.
TEST_F(QueryBinding, ParameterWithoutValueOrTypeStopsBeforeTheServer) {
  Query query(QStringLiteral("Data_Base"));
  query.SQL().SetText(QStringLiteral("select 1 from dual where :a = :b"));
  query.ParamByName(QStringLiteral("a")).SetAsFloat(1);
  try {
    query.Open();
    FAIL() << "expected EDatabaseError";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Nenhum valor para o parâmetro 'b'"));
  }
  EXPECT_TRUE(server->executed.empty());
}

// A Query with no alias still parses its parameters. FindParam returns nullptr for an unknown
// name, and ParamByName throws naming it.
TEST_F(QueryBinding, UnknownParameterIsNamedInTheError) {
  Query query;
  query.SQL().SetText(QStringLiteral("select :a from dual"));
  EXPECT_EQ(query.Params().FindParam(QStringLiteral("x")), nullptr);
  try {
    query.ParamByName(QStringLiteral("x"));
    FAIL() << "expected EDatabaseError";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Parâmetro 'x' não encontrado"));
  }
}

// Reparsing matches old Params by name without regard to case. Survivors keep their object and
// value but take the new spelling. New names start unbound, dropped names disappear, and order
// follows the new text.
TEST_F(QueryBinding, ChangingSqlKeepsValuesOfSurvivingNames) {
  Query query(QStringLiteral("Data_Base"));
  query.SQL().Add(QStringLiteral("select * from t where a = :A and c = :C"));
  Param& a = query.ParamByName(QStringLiteral("A"));
  a.SetAsFloat(10);
  query.ParamByName(QStringLiteral("C")).SetAsString(QStringLiteral("x"));

  query.SQL().SetText(QStringLiteral("select * from t where b = :b and a = :a"));
  ASSERT_EQ(query.ParamCount(), 2);
  EXPECT_EQ(query.Params()[0].Name(), QStringLiteral("b"));
  EXPECT_FALSE(query.Params()[0].Bound());
  EXPECT_EQ(&query.ParamByName(QStringLiteral("a")), &a);  // the same object, renamed
  EXPECT_EQ(a.Name(), QStringLiteral("a"));
  EXPECT_EQ(a.AsFloat(), 10.0);
  EXPECT_EQ(query.Params().FindParam(QStringLiteral("C")), nullptr);
}

// Any change to the SQL of an open query closes it, firing AfterClose once.
TEST_F(QueryBinding, ChangingSqlClosesTheQuery) {
  answer(ThreeCompanies());
  Query query(QStringLiteral("Data_Base"));
  query.SQL().Add(QStringLiteral("select codigo, nome from empresa"));
  query.Open();
  int closes = 0;
  query.AfterClose = [&](Query&) { ++closes; };
  query.SQL().Add(QStringLiteral("/* Clausula WHERE */"));
  EXPECT_FALSE(query.Active());
  EXPECT_EQ(closes, 1);
}

// A standalone Param converts with a decimal comma, rounds 2.5 to 3, and shows a date as
// "dd/mm/yyyy". Once cleared it reads as null, 0.0 and an empty string. "abc" cannot be read as a
// float.
TEST(ParamValue, ConvertsBetweenTypesWithModuleFormats) {
  Param p(QStringLiteral("p"));
  p.SetAsString(QStringLiteral("2,5"));
  EXPECT_EQ(p.AsFloat(), 2.5);
  p.SetAsFloat(2.5);
  EXPECT_EQ(p.AsString(), QStringLiteral("2,5"));
  EXPECT_EQ(p.AsInteger(), 3);
  p.SetAsDateTime(46082.0);
  EXPECT_EQ(p.AsString(), QStringLiteral("01/03/2026"));
  p.Clear();
  EXPECT_TRUE(p.IsNull());
  EXPECT_EQ(p.AsFloat(), 0.0);
  EXPECT_EQ(p.AsString(), QString());
  p.SetAsString(QStringLiteral("abc"));
  EXPECT_THROW(p.AsFloat(), sys::EConvertError);
}

// Covers an unknown alias named in the error, Open on a statement with no result set,
// whitespace-only SQL refused by ExecSQL, and a server error whose message passes through
// unchanged. The query ends inactive after each failed Open.
TEST_F(QueryBinding, OpenAndExecErrors) {
  Query query(QStringLiteral("Outra_Base"));
  query.SQL().Add(QStringLiteral("select 1 from dual"));
  try {
    query.Open();
    FAIL() << "expected EDatabaseError";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Banco de dados 'Outra_Base' não encontrado"));
  }

  query.SetDatabaseName(QStringLiteral("DATA_BASE"));
  // The default FakeServer answer is an empty ResultSet without hasResult, so Open has no rows to
  // present.
  EXPECT_THROW(query.Open(), EDatabaseError);  // no result set
  EXPECT_FALSE(query.Active());

  Query empty(QStringLiteral("Data_Base"));
  empty.SQL().Add(QStringLiteral("  "));
  EXPECT_THROW(empty.ExecSQL(), EDatabaseError);

  // The throw replaces the return value, hence the explicit ResultSet return type on the lambda.
  server->respond = [](const Statement&) -> ResultSet {
    throw EDatabaseError(QStringLiteral("ORA-00942: table or view does not exist"));
  };
  try {
    query.Open();
    FAIL() << "expected EDatabaseError";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("ORA-00942: table or view does not exist"));
  }
  EXPECT_FALSE(query.Active());
}

// RowsAffected is -1 until something executes. ExecSQL then copies the count from the result and
// leaves the query inactive.
TEST_F(QueryBinding, ExecSqlReportsRowsAffected) {
  ResultSet deleted;
  deleted.rowsAffected = 4;
  answer(deleted);
  Query query(QStringLiteral("Data_Base"));
  EXPECT_EQ(query.RowsAffected(), -1);
  query.SQL().Add(QStringLiteral("delete norva.clausula_in where chave = 1"));
  query.ExecSQL();
  EXPECT_EQ(query.RowsAffected(), 4);
  EXPECT_FALSE(query.Active());
}

}  // namespace
}  // namespace db::test
