// The statement text of the search dialogs: the wrapping, the predicate and the two
// sections a search and a title click rewrite, in either order.
#include "search/PesquisaSql.h"
#include "tests/platform/ui/TestMain.h"

#include <QTest>

using namespace pesquisa;

namespace {

// Both marker texts must match, character for character, the lines MontaConsulta writes after the
// wrapped statement. SubstituiWhere and SubstituiOrderBy locate their sections by these lines.
const QString kWhere = QStringLiteral("/* Clausula WHERE */");
const QString kOrderBy = QStringLiteral("/* Clausula ORDER BY */");

}  // namespace

class PesquisaSqlTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives an operator word, the value as typed, and the exact predicate text expected,
  // including its trailing space. Contendo, Iniciado and Finalizado become LIKE with the wildcard
  // on both sides, after the value, or before it. Any other operator is written as given, followed
  // by the quoted value.
  void predicado_data() {
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("predicado");
    QTest::newRow("Contendo") << "Contendo"
                              << "abc"
                              << "LIKE '%abc%' ";
    // Blanks around the value are dropped before the wildcard is added, so "  abc " gives 'abc%'.
    QTest::newRow("Iniciado trims") << "Iniciado"
                                    << "  abc "
                                    << "LIKE 'abc%' ";
    QTest::newRow("Finalizado") << "Finalizado"
                                << "abc"
                                << "LIKE '%abc' ";
    // A single quote in the value is doubled inside the literal, both under LIKE and under the
    // plain operators.
    QTest::newRow("quote doubled") << "Contendo"
                                   << "D'Ávila"
                                   << "LIKE '%D''Ávila%' ";
    QTest::newRow("=") << "="
                       << "10"
                       << "= '10' ";
    QTest::newRow("<") << "<"
                       << "b"
                       << "< 'b' ";
    QTest::newRow("<=") << "<="
                        << "b"
                        << "<= 'b' ";
    QTest::newRow(">") << ">"
                       << "b"
                       << "> 'b' ";
    QTest::newRow(">=") << ">="
                        << "b"
                        << ">= 'b' ";
    QTest::newRow("<>") << "<>"
                        << "O'Neil"
                        << "<> 'O''Neil' ";
    // An empty value under Contendo leaves just the two wildcards, '%%'.
    QTest::newRow("empty Contendo") << "Contendo"
                                    << ""
                                    << "LIKE '%%' ";
    // Operator words are matched case-sensitively, so a lower-case "contendo" is written out as
    // the operator itself.
    QTest::newRow("words compared exactly") << "contendo"
                                            << "x"
                                            << "contendo 'x' ";
    // A % typed by the user is escaped with a backslash, and an ESCAPE '\' clause is appended so
    // the server reads it as a literal percent sign.
    QTest::newRow("percent escaped") << "Contendo"
                                     << "50%"
                                     << "LIKE '%50\\%%' ESCAPE '\\' ";
    // Worked case: a_b\c becomes a\_b\\c, then the trailing % is added. Once ESCAPE is present,
    // the backslash itself must be doubled.
    QTest::newRow("underscore and backslash escaped") << "Iniciado"
                                                      << "a_b\\c"
                                                      << "LIKE 'a\\_b\\\\c%' ESCAPE '\\' ";
    // With no % or _ in the value, no ESCAPE clause is written and the backslash stays single.
    QTest::newRow("backslash alone is plain") << "Finalizado"
                                              << "c:\\temp"
                                              << "LIKE '%c:\\temp' ";
    // Only the LIKE operators escape; under = the % is kept as typed.
    QTest::newRow("= keeps % as typed") << "="
                                        << "50%"
                                        << "= '50%' ";
  }
  void predicado() {
    QFETCH(QString, operador);
    QFETCH(QString, valor);
    QFETCH(QString, predicado);
    QCOMPARE(Predicado(operador, valor), predicado);
  }

  // The case mode travels as an int in the data table and is cast back to ModoCaixa before the
  // call.
  void linhaWherePorModo_data() {
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("palavra");
    QTest::addColumn<QString>("linha");
    // Maiusculas wraps the quoted column in Upper and upper-cases the word; Minusculas does the
    // same with Lower; Identico leaves both untouched. Every line starts with "WHERE ".
    QTest::newRow("Maiúsculas") << int(ModoCaixa::Maiusculas) << "Água Boa"
                                << "WHERE Upper(\"Nome\") LIKE 'ÁGUA BOA%' ";
    QTest::newRow("Minúsculas") << int(ModoCaixa::Minusculas) << "Água Boa"
                                << "WHERE Lower(\"Nome\") LIKE 'água boa%' ";
    QTest::newRow("Idêntico") << int(ModoCaixa::Identico) << "Água Boa"
                              << "WHERE \"Nome\" LIKE 'Água Boa%' ";
    // One character for one, as the server's Upper and Lower: ß and ﬁ stay as typed.
    QTest::newRow("Maiúsculas, ß") << int(ModoCaixa::Maiusculas) << "Straße"
                                   << "WHERE Upper(\"Nome\") LIKE 'STRAßE%' ";
    QTest::newRow("Minúsculas, ﬁ") << int(ModoCaixa::Minusculas) << "ﬁCHA"
                                   << "WHERE Lower(\"Nome\") LIKE 'ﬁcha%' ";
  }
  void linhaWherePorModo() {
    QFETCH(int, modo);
    QFETCH(QString, palavra);
    QFETCH(QString, linha);
    // Every row uses the column Nome and the operator Iniciado, so only the case handling varies.
    QCOMPARE(
        LinhaWhere(QStringLiteral("Nome"), QStringLiteral("Iniciado"), palavra, static_cast<ModoCaixa>(modo)),
        linha);
  }

  // A prior line ("old text") must vanish. The statement stays as one line even though it contains
  // a newline, and it is followed by both markers.
  void theStatementIsWrappedWithBothMarkers() {
    db::SqlLines sql;
    sql.Add(QStringLiteral("old text"));
    const QString statement = QStringLiteral("select codigo \"Código\"\nfrom teste.produto");
    MontaConsulta(sql, statement, QString());
    QCOMPARE(sql.Lines(), QStringList({"SELECT * FROM (", statement, ")", kWhere, kOrderBy}));
    // A second call on the same lines rebuilds rather than appends. The order column is trimmed,
    // double-quoted, and placed after the ORDER BY marker.
    MontaConsulta(sql, statement, QStringLiteral("  Código "));
    QCOMPARE(sql.Lines(),
             QStringList({"SELECT * FROM (", statement, ")", kWhere, kOrderBy, "ORDER BY \"Código\""}));
  }

  // A search replaces only the WHERE section, a title click only the ORDER BY section,
  // whichever comes first.
  void searchAndTitleClickKeepEachOthersSection() {
    // First sequence: a search comes before the title click.
    db::SqlLines sql;
    MontaConsulta(sql, QStringLiteral("s"), QStringLiteral("Código"));
    SubstituiWhere(sql, QStringLiteral("WHERE a"));
    SubstituiOrderBy(sql, QStringLiteral("Nome"));
    SubstituiWhere(sql, QStringLiteral("WHERE b"));
    // Each section holds at most one line, directly after its marker. Each later call replaces
    // that line, so only "WHERE b" and the last order survive.
    const QStringList expected{"SELECT * FROM (", "s", ")", kWhere, "WHERE b", kOrderBy, "ORDER BY \"Nome\""};
    QCOMPARE(sql.Lines(), expected);

    // Second sequence: the title click comes first and the query starts unsorted. It must reach
    // the same lines as the first, so the order of calls does not matter.
    db::SqlLines other;
    MontaConsulta(other, QStringLiteral("s"), QString());
    SubstituiOrderBy(other, QStringLiteral("Preço"));
    SubstituiWhere(other, QStringLiteral("WHERE a"));
    SubstituiOrderBy(other, QStringLiteral("Nome"));
    SubstituiWhere(other, QStringLiteral("WHERE b"));
    QCOMPARE(other.Lines(), expected);
  }

  // A double quote inside a column name is doubled within the identifier's quotes, the same way
  // single quotes are doubled in literals.
  void aDoubleQuoteInAColumnNameIsDoubled() {
    db::SqlLines sql;
    MontaConsulta(sql, QStringLiteral("s"), QString());
    SubstituiOrderBy(sql, QStringLiteral("a\"b"));
    QCOMPARE(sql[sql.Count() - 1], QString("ORDER BY \"a\"\"b\""));
  }

  // The marker texts inside a search word are part of a literal, not markers: the
  // next search and title click still find the real ones.
  void markerTextInAWhereLineIsNoMarker() {
    db::SqlLines sql;
    MontaConsulta(sql, QStringLiteral("s"), QString());
    const QString hostile = LinhaWhere(QStringLiteral("Nome"), QStringLiteral("="),
                                       kWhere + QLatin1Char('\n') + kOrderBy, ModoCaixa::Identico);
    // Replacing the WHERE line twice shows the second search replaced the hostile line rather than
    // stacking a new one under it.
    SubstituiWhere(sql, hostile);
    SubstituiWhere(sql, hostile);
    SubstituiOrderBy(sql, QStringLiteral("Nome"));
    QCOMPARE(sql.Lines(),
             QStringList({"SELECT * FROM (", "s", ")", kWhere, hostile, kOrderBy, "ORDER BY \"Nome\""}));
  }

  // Lines not built by MontaConsulta have no markers. Substitution then throws std::logic_error
  // instead of appending anywhere.
  void lostMarkersAreAnError() {
    db::SqlLines sql;
    sql.Add(QStringLiteral("select 1 from dual"));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, SubstituiWhere(sql, QStringLiteral("WHERE x")));
  }

  // Matching ignores case. With two matches, "ROWID" at 0 and "rowid" at 2, the result is 2. With
  // none, the result is -1.
  void rowIdIsFoundWhateverItsCase() {
    QCOMPARE(PosicaoRowId({"ROWID", "Código", "rowid", "Nome"}), 2);
    QCOMPARE(PosicaoRowId({"Código", "Nome"}), -1);
  }
};

ERP_QT_TEST(PesquisaSqlTest);

#include "PesquisaSqlTest.moc"
