// NORVA.SET_NLS_PARAMETERS, PKG_NORVA, PERMISSAO_EMPRESA, PKG_ERRO, the inconsistency
// package, POSSUI_FILHOS and the session-private tables, through Oracle SQL.
#include "tests/server/ServerFixture.h"

#include <QStringList>

namespace server::testing {
namespace {

using db::isNull;

// Every case starts with companies 1 and 2. NORVA is granted only company 1 and ANA only company
// 2, which the permission cases rely on.
class SessionPackagesTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    raw(QStringLiteral(R"(
      INSERT INTO "NORVA_FIS.EMPRESA" (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Matriz'), (2, 'Filial');
      INSERT INTO "NORVA.USUARIO_EMPRESA" (USUARIO, CODIGO_EMPRESA) VALUES ('NORVA', 1), ('ANA', 2);
    )"));
  }
};

// Get_Empresa stays null until SET_EMPRESA succeeds. It is called here with and without
// parentheses and in both letter cases.
TEST_F(SessionPackagesTest, CurrentCompanyIsNullUntilSetAndKeepsTheLastValidCompany) {
  const QString get = QStringLiteral("select NORVA.PKG_NORVA.Get_Empresa EMPRESA from dual");
  EXPECT_TRUE(isNull(scalar(get)));

  run(QStringLiteral("BEGIN NORVA.PKG_NORVA.SET_EMPRESA(:empresa); END;"),
      {FloatParam(QStringLiteral("empresa"), 2)});
  EXPECT_EQ(std::get<double>(scalar(get)), 2.0);
  EXPECT_EQ(std::get<double>(scalar(QStringLiteral("select norva.pkg_norva.get_empresa() from dual"))), 2.0);

  // An unknown company raises ORA-20001 with its code in the text. The check on the next line
  // shows that the rejected call leaves the earlier company 2 in place.
  EXPECT_EQ(errorOf(QStringLiteral("BEGIN NORVA.PKG_NORVA.SET_EMPRESA(:empresa); END;"),
                    {FloatParam(QStringLiteral("empresa"), 99)}),
            QStringLiteral("ORA-20001: Empresa 99 não cadastrada."));
  EXPECT_EQ(std::get<double>(scalar(get)), 2.0);

  // The company belongs to the session: another connection has none.
  auto other = connect();
  // A second connection starts with no company, because the value is held per session.
  EXPECT_TRUE(isNull(other->execute(get, {}).rows.at(0).at(0)));
}

// permissao_empresa gives 1 only when the connected user has a USUARIO_EMPRESA row for that
// company, and 0 otherwise, including for a null company. "ana" in lower case still matches the
// row stored as ANA.
TEST_F(SessionPackagesTest, CompanyPermissionFollowsTheSessionUsersGrants) {
  struct Case {
    const char* user;
    const char* company;
    double expected;
  };
  const Case cases[] = {
      {"NORVA", "1", 1}, {"NORVA", "2", 0}, {"ana", "2", 1}, {"ANA", "1", 0}, {"NORVA", "null", 0},
  };
  for (const Case& c : cases) {
    auto session = connect(QLatin1String(c.user));
    const db::ResultSet result = session->execute(
        QStringLiteral("select norva.permissao_empresa(%1) p from dual").arg(QLatin1String(c.company)), {});
    EXPECT_EQ(std::get<double>(result.rows.at(0).at(0)), c.expected) << c.user << " " << c.company;
  }
}

// mensagem_erro turns known Oracle codes into short Portuguese texts. It names a missing table
// taken either from parentheses or from SQLite's "no such table:" inside ORA-00604. It finds a
// code after a leading prefix. For ORA-20xxx it returns only the text after the code, dropping
// ORA-06512 lines and trailing line breaks, even with no space after the colon. Unknown codes and
// non-Oracle text pass through unchanged.
TEST_F(SessionPackagesTest, ErrorMessagesBecomeShortPortugueseTexts) {
  struct Case {
    QString raw;
    QString shown;
  };
  const Case cases[] = {
      {QStringLiteral("ORA-00942: table or view does not exist"),
       QStringLiteral("Tabela ou visão inexistente no banco de dados.")},
      // A missing table is named, whether a statement or a server function missed it.
      {QStringLiteral("ORA-00942: table or view does not exist (NORVA_MAT.ALMOXARIFADO)"),
       QStringLiteral("Tabela ou visão inexistente no banco de dados: NORVA_MAT.ALMOXARIFADO.")},
      {QStringLiteral(
           "ORA-00604: error occurred at recursive SQL level 1: no such table: NORVA.USUARIO_EMPRESA"),
       QStringLiteral("Tabela ou visão inexistente no banco de dados: NORVA.USUARIO_EMPRESA.")},
      {QStringLiteral("Falha ao abrir: ORA-00001: unique constraint (NORVA_FIS.PK_EMPRESA) violated"),
       QStringLiteral("Registro já cadastrado: já existe um registro com esta chave.")},
      {QStringLiteral("ORA-01722: invalid number"), QStringLiteral("Número inválido.")},
      {QStringLiteral("ORA-20001: Empresa 99 não cadastrada.\nORA-06512: at line 1"),
       QStringLiteral("Empresa 99 não cadastrada.")},
      {QStringLiteral("ORA-20999:Período fechado.\r\n"), QStringLiteral("Período fechado.")},
      {QStringLiteral("ORA-99999: something odd"), QStringLiteral("ORA-99999: something odd")},
      {QStringLiteral("Access violation at address 0040"),
       QStringLiteral("Access violation at address 0040")},
  };
  for (const Case& c : cases) {
    const db::Value shown =
        scalar(QStringLiteral("select norva.pkg_erro.mensagem_erro(:1) mensagem from dual"),
               {TextParam(QStringLiteral("1"), c.raw)});
    EXPECT_EQ(std::get<QString>(shown), c.shown) << c.raw.toStdString();
  }
  // A null argument gives null rather than an empty text.
  EXPECT_TRUE(isNull(scalar(QStringLiteral("select norva.pkg_erro.mensagem_erro(null) mensagem from dual"))));
}

TEST_F(SessionPackagesTest, NlsParametersLetTheKeyedListTakeNumbersWithDecimalComma) {
  // SET_NLS_PARAMETERS switches the session to day-first dates, a decimal comma and a dot for
  // grouping. This is read back from the connection's session object rather than through SQL.
  run(QStringLiteral("BEGIN NORVA.SET_NLS_PARAMETERS; END;"));
  const db::sqlite::NlsSettings& nls = connection().session().nls;
  EXPECT_EQ(nls.dateFormat, QStringLiteral("DD/MM/YYYY HH24:MI:SS"));
  EXPECT_EQ(nls.decimalSeparator, QLatin1Char(','));
  EXPECT_EQ(nls.groupSeparator, QLatin1Char('.'));

  // The statement is spread over lines and padded with spaces. The text '1,5' bound for a number
  // column is read as 1.5 under the decimal comma.
  run(QStringLiteral("INSERT INTO NORVA.CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( :CHAVE , :DADOS )"),
      {{QStringLiteral("CHAVE"), db::FieldType::Integer, qint64(1)},
       TextParam(QStringLiteral("DADOS"), "1,5")});
  // A date with no time of day becomes midnight. With 18:00:00 it becomes 18/24 = 0.75 of a day
  // later, which the check below compares with EXPECT_DOUBLE_EQ.
  run(QStringLiteral("INSERT INTO NORVA.CLAUSULA_IN ( CHAVE , DATA ) VALUES ( 2 , '31/01/2024' )"));
  run(QStringLiteral("INSERT INTO NORVA.CLAUSULA_IN ( CHAVE , DATA ) VALUES ( 3 , '31/01/2024 18:00:00' )"));
  EXPECT_EQ(std::get<double>(scalar(QStringLiteral("select numero from norva.clausula_in where chave = 1"))),
            1.5);
  EXPECT_EQ(std::get<double>(scalar(QStringLiteral("select data from norva.clausula_in where chave = 2"))),
            Day(2024, 1, 31));
  EXPECT_DOUBLE_EQ(
      std::get<double>(scalar(QStringLiteral("select data from norva.clausula_in where chave = 3"))),
      Day(2024, 1, 31) + 0.75);
}

// Rows that one connection puts into CLAUSULA_IN and NORVA_SESSION are not seen by another
// connection on the same file.
TEST_F(SessionPackagesTest, SessionTablesArePrivateToEachConnection) {
  auto first = connect();
  auto second = connect();
  first->execute(QStringLiteral("INSERT INTO NORVA.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( 1 , 10 )"), {});
  // In LIKE only % and _ are wildcards, so '*BDE*%' matches names that begin with the literal text
  // *BDE*.
  first->execute(QStringLiteral("insert into norva.norva_session (name, c_value, n_value) values "
                                "('*BDE*SERVER NAME', 'erp', 1)"),
                 {});
  const QString countKeys = QStringLiteral("select count(*) from norva.clausula_in c where c.chave = 1");
  const QString countSession =
      QStringLiteral("select count(*) from norva.norva_session where name like '*BDE*%'");
  EXPECT_EQ(std::get<double>(first->execute(countKeys, {}).rows.at(0).at(0)), 1.0);
  EXPECT_EQ(std::get<double>(first->execute(countSession, {}).rows.at(0).at(0)), 1.0);
  EXPECT_EQ(std::get<double>(second->execute(countKeys, {}).rows.at(0).at(0)), 0.0);
  EXPECT_EQ(std::get<double>(second->execute(countSession, {}).rows.at(0).at(0)), 0.0);

  // Oracle's DELETE without FROM is accepted, and the named bind :Chave is matched to the
  // parameter given as "Chave".
  first->execute(QStringLiteral("DELETE NORVA.CLAUSULA_IN WHERE CHAVE = :Chave"),
                 {{QStringLiteral("Chave"), db::FieldType::Integer, qint64(1)}});
  EXPECT_EQ(std::get<double>(first->execute(countKeys, {}).rows.at(0).at(0)), 0.0);
}

// Two pending rows for company 1 are listed after grava_inconsistencia. zera_inconsistencia then
// empties the pending table, and the DELETE in the same block clears the listing.
TEST_F(SessionPackagesTest, InconsistencyBlocksRecordThenClearTheList) {
  raw(QStringLiteral(R"(
    INSERT INTO "NORVA_FIS.INCONSISTENCIA_PENDENTE"
      (SEQUENCIAL_INCONSISTENCIA, CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) VALUES
      (1, 1, 45300, 7, 'NF', '123', 'Conta contábil não informada'),
      (2, 1, 45290, 8, 'DUP', '9', 'Histórico inexistente');
  )"));
  run(QStringLiteral("BEGIN  NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
  const db::ResultSet listed =
      run(QStringLiteral("select i.*,\nsubstr(i.descricao_erro, 1, 250) descricao\nfrom "
                         "norva_fis.inconsistencia_contabilizacao i\n"
                         "order by i.data,\ni.especie"));
  // Ordering by data puts the 45290 row, 'Histórico inexistente', before the 45300 one. The alias
  // DESCRICAO is the last column, after everything i.* expands to.
  ASSERT_EQ(listed.rows.size(), 2u);
  EXPECT_EQ(listed.columns.back().name, QStringLiteral("DESCRICAO"));
  EXPECT_EQ(std::get<QString>(listed.rows[0].back()), QStringLiteral("Histórico inexistente"));

  run(
      QStringLiteral("BEGIN  NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  "
                     "DELETE NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"));
  EXPECT_EQ(std::get<double>(
                scalar(QStringLiteral("select count(*) from norva_fis.inconsistencia_contabilizacao"))),
            0.0);
  EXPECT_EQ(
      std::get<double>(scalar(QStringLiteral("select count(*) from norva_fis.inconsistencia_pendente"))),
      0.0);
}

// Accounts form the chain 10 → 11 → 12. Accounts 10 and 11 each have a child and 12 is a leaf. The
// unknown 999 and a null code both give 0 rather than null.
TEST_F(SessionPackagesTest, AccountHasChildrenOnlyWhenAnotherAccountHangsFromIt) {
  raw(QStringLiteral(R"(
    INSERT INTO "NORVA_FIS.CONTA_CONTABIL"
      (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, CLASSIFICACAO, DESCRICAO, CODIGO_CONTA_CONTABIL_PAI) VALUES
      (10, 1, 3, '3', 'Despesas', NULL),
      (11, 1, 31, '3.1', 'Despesas administrativas', 10),
      (12, 1, 311, '3.1.1', 'Aluguel', 11);
  )"));
  const std::pair<const char*, double> cases[] = {{"10", 1}, {"11", 1}, {"12", 0}, {"999", 0}, {"null", 0}};
  for (const auto& [account, expected] : cases) {
    const db::Value value =
        scalar(QStringLiteral("select norva_fis.pkg_conta_contabil.possui_filhos(%1) f from dual")
                   .arg(QLatin1String(account)));
    EXPECT_EQ(std::get<double>(value), expected) << account;
  }
}

}  // namespace
}  // namespace server::testing
