// A query's rows read one at a time (DriverConnection::read): the rows and column types a
// whole fetch gives, a failure on a later row raised when that row is read, and the
// connection free for the next statement once the reader is gone.
#include "Fixture.h"

#include "platform/db/DatabaseError.h"

namespace db::sqlite::test {
namespace {

QString ReadAll(RowReader& reader) {
  QStringList rows;
  std::vector<Value> row;
  while (reader.next(row)) {
    QStringList values;
    for (const Value& value : row) values << Text(value);
    rows << values.join(QLatin1Char(','));
  }
  return rows.join(QLatin1Char(';'));
}

TEST_F(SqliteTest, ReadGivesTheRowsAndTypesOfAWholeFetch) {
  const QString sql = QStringLiteral(
      "select codigo_material, descricao, data_cadastro, preco * :fator dobro from norva_mat.material "
      "where codigo_grupo = :grupo order by 1");
  const std::vector<BoundParam> params = {Param(QStringLiteral("grupo"), 1.0, FieldType::Float),
                                          Param(QStringLiteral("fator"), 2.0, FieldType::Float)};
  const ResultSet fetched = run(sql, params);
  const std::unique_ptr<RowReader> reader = connection_->read(sql, params);
  EXPECT_EQ(ReadAll(*reader), Rows(fetched));
  ASSERT_EQ(reader->columns().size(), fetched.columns.size());
  for (size_t i = 0; i < fetched.columns.size(); ++i) {
    EXPECT_EQ(reader->columns()[i].name, fetched.columns[i].name);
    EXPECT_EQ(reader->columns()[i].type, fetched.columns[i].type) << fetched.columns[i].name.toStdString();
  }
}

TEST_F(SqliteTest, ReadRaisesAFailureWhenItsRowIsRead) {
  const std::unique_ptr<RowReader> reader = connection_->read(
      QStringLiteral("select to_number(x) n from (select '1' x from dual union all select 'a' x from dual)"),
      {});
  std::vector<Value> row;
  ASSERT_TRUE(reader->next(row));
  EXPECT_EQ(Text(row[0]), QStringLiteral("1"));
  EXPECT_THROW(reader->next(row), EDatabaseError);
}

TEST_F(SqliteTest, TheSameStatementRunsAgainWhileAndAfterItIsRead) {
  const QString sql = QStringLiteral("select codigo_empresa from norva_fis.empresa order by 1");
  {
    const std::unique_ptr<RowReader> reader = connection_->read(sql, {});
    std::vector<Value> row;
    ASSERT_TRUE(reader->next(row));
    EXPECT_EQ(Rows(run(sql)), QStringLiteral("1;2;3"));
    EXPECT_EQ(ReadAll(*reader), QStringLiteral("2;3"));
  }
  EXPECT_EQ(Rows(run(sql)), QStringLiteral("1;2;3"));
}

}  // namespace
}  // namespace db::sqlite::test
