// `operand IN (subquery)` gives Oracle's rows whether or not the adapter writes it as
// EXISTS (the speed rewrites on or off), whatever the order of a compound list's arms.
#include "Fixture.h"

#include "platform/db/DatabaseError.h"

namespace db::sqlite::test {
namespace {

class InComparison : public SqliteTest {
 protected:
  void SetUp() override {
    SqliteTest::SetUp();
    // Texts that read as the codes of materials 100 and 300, and a number, 200.
    run(QStringLiteral("insert into norva.clausula_in (chave, caracter) values (1, '100')"));
    run(QStringLiteral("insert into norva.clausula_in (chave, caracter) values (1, '300')"));
    run(QStringLiteral("insert into norva.clausula_in (chave, numero) values (2, 200)"));
    run(QStringLiteral("insert into norva.clausula_in (chave, caracter) values (3, 'abc')"));
  }

  // The rows with the speed rewrites on, after checking that they are the rows without.
  QString rows(const QString& sql) {
    connection_->setSpeedRewrites(false);
    const QString plain = Rows(run(sql));
    connection_->setSpeedRewrites(true);
    const QString rewritten = Rows(run(sql));
    EXPECT_EQ(rewritten, plain) << sql.toStdString();
    return rewritten;
  }
  // The error, after checking that it is the error without the rewrites.
  QString errorBothWays(const QString& sql) {
    connection_->setSpeedRewrites(false);
    const QString plain = error(sql);
    connection_->setSpeedRewrites(true);
    const QString rewritten = error(sql);
    EXPECT_EQ(rewritten, plain) << sql.toStdString();
    return rewritten;
  }
};

// Material (code, group): (99, 2), (100, 1), (200, 1), (300, 2). The list gives, for a
// material of group g, one plus the company of each warehouse from g * 10 on: group 1 sees
// warehouses 10, 20 and 30 (companies 1, 2 and 1), so 2 and 3; group 2 sees 20 and 30, so
// 3 and 2. Only group 2 is in its own list. Where the list's column has the operand's name,
// the EXISTS the adapter writes must not take it for the operand.
QString correlatedIn(const char* from, const char* alias, const char* operand, const char* column) {
  return QStringLiteral(
             "select %2.codigo_material from %1 where %3 in (select a.codigo_empresa + 1 %4 from "
             "norva_mat.almoxarifado a where a.codigo_almoxarifado >= %2.codigo_grupo * 10) order by 1")
      .arg(QLatin1String(from), QLatin1String(alias), QLatin1String(operand), QLatin1String(column));
}

TEST_F(InComparison, CorrelatedInGivesTheRowsOfTheInAsWritten) {
  struct Case {
    const char* from;
    const char* alias;
    const char* operand;
    const char* column;
  };
  const char* const material = "norva_mat.material m";
  const char* const quoted = "norva_mat.material \"M\"";
  const Case cases[] = {
      {material, "m", "codigo_grupo", "codigo_grupo"},
      {material, "m", "m.codigo_grupo", "codigo_grupo"},
      {material, "m", "codigo_grupo", "as codigo_grupo"},
      {material, "m", "codigo_grupo", ""},
      {material, "m", "codigo_grupo", "outro_nome"},
      {quoted, "\"M\"", "codigo_grupo", "codigo_grupo"},
      {quoted, "\"M\"", "\"M\".codigo_grupo", "codigo_grupo"},
      {"norva_mat.material m join norva_fis.empresa e on e.codigo_empresa = 1", "m", "codigo_grupo",
       "codigo_grupo"},
  };
  for (const Case& c : cases) {
    const QString sql = correlatedIn(c.from, c.alias, c.operand, c.column);
    EXPECT_EQ(rows(sql), QStringLiteral("99;300")) << sql.toStdString();
  }
  // No row, with or without the rewrite, when no group is in its list.
  EXPECT_EQ(rows(correlatedIn(material, "m", "codigo_grupo", "codigo_grupo")
                     .replace(QLatin1String("+ 1"), QLatin1String("+ 5"))),
            QString());
}

// Texts against numbers: Oracle reads the texts as numbers, in either arm of the list.
TEST_F(InComparison, TextsInAListAreReadAsNumbersAgainstANumberWhateverTheArmOrder) {
  const QString texts = QStringLiteral("select c.caracter from norva.clausula_in c where c.chave = 1");
  const QString numbers =
      QStringLiteral("select to_char(c.numero) from norva.clausula_in c where c.chave = 2");
  const QString correlatedNumbers = numbers + QStringLiteral(" and m.codigo_material > 0");
  for (const char* operand : {"m.codigo_material", "m.codigo_material + 0", "codigo_material"}) {
    for (const auto& [first, second] :
         {std::pair{texts, numbers}, std::pair{numbers, texts}, std::pair{texts, correlatedNumbers},
          std::pair{correlatedNumbers, texts}}) {
      const QString sql =
          QStringLiteral(
              "select m.codigo_material from norva_mat.material m where %1 in (%2 union all %3) "
              "order by 1")
              .arg(QLatin1String(operand), first, second);
      EXPECT_EQ(rows(sql), QStringLiteral("100;200;300")) << sql.toStdString();
    }
  }
  // A number written as a literal, and NOT IN.
  EXPECT_EQ(rows(QStringLiteral("select 1 from dual where 300 in (%1 union all %2)").arg(numbers, texts)),
            QStringLiteral("1"));
  EXPECT_EQ(rows(QStringLiteral("select m.codigo_material from norva_mat.material m where m.codigo_material "
                                "not in (%1 union %2) order by 1")
                     .arg(numbers, texts)),
            QStringLiteral("99"));
}

TEST_F(InComparison, ATextThatReadsAsNoNumberAgainstANumberIsAnInvalidNumber) {
  const QString sql = QStringLiteral(
      "select m.codigo_material from norva_mat.material m where m.codigo_material in (select c.caracter "
      "from norva.clausula_in c where c.chave = 3 union all select c.caracter from norva.clausula_in c "
      "where c.chave = 1)");
  EXPECT_EQ(errorBothWays(sql), QStringLiteral("ORA-01722: invalid number"));
  const QString correlated = QString(sql).replace(QLatin1String("chave = 1)"),
                                                  QLatin1String("chave = 1 and m.codigo_material > 0)"));
  EXPECT_EQ(errorBothWays(correlated), QStringLiteral("ORA-01722: invalid number"));
}

TEST_F(InComparison, ArmsOfDifferentKindsAreRefused) {
  EXPECT_EQ(errorBothWays(QStringLiteral(
                "select 1 from norva_mat.material m where m.codigo_material in (select c.caracter from "
                "norva.clausula_in c union all select c.numero from norva.clausula_in c)")),
            QStringLiteral("ORA-01790: expression must have same datatype as corresponding expression"));
}

// A text column against a list of numbers is read as a number, as Oracle reads it.
TEST_F(InComparison, ATextAgainstNumbersIsReadAsANumber) {
  run(QStringLiteral("delete from norva.clausula_in where chave = 3"));
  run(QStringLiteral("insert into norva.clausula_in (chave, caracter) values (4, '0300')"));
  EXPECT_EQ(rows(QStringLiteral("select c.caracter from norva.clausula_in c where c.chave in (1, 4) and "
                                "c.caracter in (select m.codigo_material from norva_mat.material m "
                                "union all select 1 from dual) order by 1")),
            QStringLiteral("0300;100;300"));
}

}  // namespace
}  // namespace db::sqlite::test
