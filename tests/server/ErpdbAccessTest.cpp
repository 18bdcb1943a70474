// Company access with erpdb, run as the administrator would: grant and revoke, their
// refusals, and the grant a new demo database gives the user who creates it.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>
#include <optional>

namespace {

// exitCode stays -1 unless erpdb exits normally; a crash also reports -1.
struct Outcome {
  int exitCode = -1;
  QString out;
  QString err;
};

// `user`: the USER erpdb sees; none for USER unset.
Outcome Erpdb(const QStringList& arguments, const std::optional<QString>& user = QStringLiteral("admin"),
              const QByteArray& input = {}) {
  // NORVA_ROLE_PASSWORD is removed so erpdb never inherits one from the environment running the
  // tests.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("NORVA_ROLE_PASSWORD"));
  if (user)
    environment.insert(QStringLiteral("USER"), *user);
  else
    environment.remove(QStringLiteral("USER"));
  QProcess process;
  process.setProcessEnvironment(environment);
  // The program's path comes from the ERPDB_PATH macro.
  process.start(QStringLiteral(ERPDB_PATH), arguments);
  process.write(input);
  // Closing the write channel lets erpdb see end of input after `input`, even when `input` is
  // empty.
  process.closeWriteChannel();
  // The wait allows up to 120000 ms per run.
  EXPECT_TRUE(process.waitForFinished(120000)) << arguments.join(' ').toStdString();
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

// Every grant of the database, "USER:code" in order.
QStringList Grants(const QString& path) {
  // Each grant is one output row of "USER:code". The first non-empty line is the column header,
  // which is removed.
  const Outcome outcome =
      Erpdb({QStringLiteral("sql"), path, QStringLiteral("-c"),
             QStringLiteral("select usuario || ':' || codigo_empresa g "
                            "from norva.usuario_empresa order by usuario, codigo_empresa")});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
  QStringList lines = outcome.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  if (!lines.isEmpty()) lines.removeFirst();  // the header
  return lines;
}

// An empty database with companies 1, 2 and 5, where FULANO sees company 1.
class ErpdbAccessTest : public ::testing::Test {
 protected:
  // The companies are fed to "erpdb sql" on stdin, one statement per line, ending with commit.
  // Company 2 has no nome_fantasia, so messages name it by razao_social, "Filial Ltda.".
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    path_ = dir_.filePath(QStringLiteral("erp.db"));
    ASSERT_EQ(Erpdb({QStringLiteral("create"), path_}).exitCode, 0);
    const QByteArray companies =
        "insert into norva_fis.empresa (codigo_empresa, razao_social, nome_fantasia) "
        "values (1, 'Matriz Ltda.', 'Matriz')\n"
        "insert into norva_fis.empresa (codigo_empresa, razao_social) values (2, 'Filial Ltda.')\n"
        "insert into norva_fis.empresa (codigo_empresa, razao_social, nome_fantasia) "
        "values (5, 'Outra S.A.', 'Outra')\n"
        "commit\n";
    const Outcome inserted = Erpdb({QStringLiteral("sql"), path_}, QStringLiteral("admin"), companies);
    ASSERT_EQ(inserted.exitCode, 0) << inserted.err.toStdString();
    ASSERT_EQ(access("grant", "fulano", "1").exitCode, 0);
  }

  // Arguments go in the order erpdb expects: command, file, user, company list.
  Outcome access(const char* command, const QString& user, const QString& companies) {
    return Erpdb({QLatin1String(command), path_, user, companies});
  }

  QTemporaryDir dir_;
  QString path_;
};

TEST_F(ErpdbAccessTest, GrantAddsWhatIsMissingAndRevokeTakesItBack) {
  // Names are the ERP's logins, in upper case; a grant already there changes nothing.
  Outcome outcome = access("grant", QStringLiteral(" Fulano "), QStringLiteral("2, 5,1"));
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
  EXPECT_EQ(outcome.out, QStringLiteral("Acesso à empresa 2 (Filial Ltda.) concedido ao usuário FULANO.\n"
                                        "Acesso à empresa 5 (Outra) concedido ao usuário FULANO.\n"
                                        "O usuário FULANO já podia ver a empresa 1.\n"
                                        "Empresas que o usuário FULANO pode ver: 1, 2, 5.\n"));
  EXPECT_EQ(Grants(path_), QStringList({"FULANO:1", "FULANO:2", "FULANO:5"}));

  // When every company is already granted, one plural line replaces the per-company lines and
  // nothing changes.
  outcome = access("grant", QStringLiteral("FULANO"), QStringLiteral("1,2"));
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
  EXPECT_EQ(outcome.out, QStringLiteral("O usuário FULANO já podia ver as empresas 1, 2.\n"
                                        "Empresas que o usuário FULANO pode ver: 1, 2, 5.\n"));
  EXPECT_EQ(Grants(path_), QStringList({"FULANO:1", "FULANO:2", "FULANO:5"}));

  outcome = access("revoke", QStringLiteral("fulano"), QStringLiteral("1,5"));
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
  EXPECT_EQ(outcome.out, QStringLiteral("Acesso à empresa 1 (Matriz) retirado do usuário FULANO.\n"
                                        "Acesso à empresa 5 (Outra) retirado do usuário FULANO.\n"
                                        "Empresas que o usuário FULANO pode ver: 2.\n"));
  // Revoking the last company switches the summary to the "nenhuma empresa" wording and leaves no
  // grants.
  outcome = access("revoke", QStringLiteral("fulano"), QStringLiteral("2"));
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
  EXPECT_TRUE(outcome.out.endsWith(QStringLiteral("O usuário FULANO não pode ver nenhuma empresa.\n")))
      << outcome.out.toStdString();
  EXPECT_EQ(Grants(path_), QStringList());
}

// exitCode 1 marks refusals that depend on the database's contents or file; 2 marks a malformed
// command line or value.
struct Refusal {
  const char* name;
  QStringList args;  // "{db}" is the fixture's database, "{dir}" its folder
  int exitCode;
  const char* message;
};

class ErpdbAccessRefusalTest : public ErpdbAccessTest, public ::testing::WithParamInterface<Refusal> {};

// A refusal says why and changes nothing.
TEST_P(ErpdbAccessRefusalTest, SaysWhyAndChangesNothing) {
  QStringList args = GetParam().args;
  // "{db}" and "{dir}" are replaced in both the arguments and the expected message, so messages
  // can be checked with the real paths.
  for (QString& arg : args)
    arg.replace(QLatin1String("{db}"), path_).replace(QLatin1String("{dir}"), dir_.path());
  const Outcome outcome = Erpdb(args);
  EXPECT_EQ(outcome.exitCode, GetParam().exitCode) << outcome.err.toStdString();
  QString message = QString::fromUtf8(GetParam().message);
  message.replace(QLatin1String("{db}"), path_).replace(QLatin1String("{dir}"), dir_.path());
  EXPECT_TRUE(outcome.err.contains(message)) << outcome.err.toStdString();
  // Beyond the message, a refusal writes nothing to stdout, keeps FULANO's single grant, and
  // creates no file; a missing database is not created.
  EXPECT_TRUE(outcome.out.isEmpty()) << outcome.out.toStdString();
  EXPECT_EQ(Grants(path_), QStringList({"FULANO:1"}));
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList({"erp.db"}));
}

// Each case's name becomes the test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ErpdbAccessRefusalTest,
    ::testing::Values(
        Refusal{"UnknownCompany",
                {"grant", "{db}", "fulano", "2,9"},
                1,
                "a empresa 9 não está cadastrada em '{db}'; as empresas cadastradas são 1, 2, 5. Nada foi "
                "alterado."},
        Refusal{"UnknownCompanies",
                {"grant", "{db}", "fulano", "8,9"},
                1,
                "as empresas 8, 9 não estão cadastradas em"},
        Refusal{"RevokeOfAGrantThatIsNotThere",
                {"revoke", "{db}", "fulano", "1,2"},
                1,
                "o usuário FULANO não tem acesso à empresa 2 para retirar (pode ver 1). Nada foi alterado."},
        Refusal{"RevokeFromAUserWithoutGrants",
                {"revoke", "{db}", "beltrano", "1,2"},
                1,
                "o usuário BELTRANO não tem acesso às empresas 1, 2 para retirar (não pode ver nenhuma "
                "empresa)."},
        Refusal{"EmptyUser", {"grant", "{db}", "", "1"}, 2, "o nome do usuário está vazio"},
        Refusal{"BlankUser", {"grant", "{db}", "   ", "1"}, 2, "o nome do usuário está vazio"},
        Refusal{"UserWithALineBreak", {"grant", "{db}", "ful\nano", "2"}, 2, "tem caracteres de controle"},
        Refusal{"EmptyList", {"grant", "{db}", "fulano", ""}, 2, "a lista de empresas está vazia"},
        Refusal{"EmptyCode",
                {"grant", "{db}", "fulano", "1,,2"},
                2,
                "a lista de empresas '1,,2' é inválida: falta um código entre as vírgulas; use códigos de "
                "empresa inteiros e positivos separados por vírgula, por exemplo 1,2"},
        Refusal{"TrailingComma", {"revoke", "{db}", "fulano", "1,"}, 2, "falta um código entre as vírgulas"},
        Refusal{"Letters", {"grant", "{db}", "fulano", "matriz"}, 2, "'matriz' não é um código de empresa"},
        Refusal{"Semicolons", {"grant", "{db}", "fulano", "1;2"}, 2, "'1;2' não é um código de empresa"},
        Refusal{"Zero", {"grant", "{db}", "fulano", "0"}, 2, "'0' não é um código de empresa"},
        Refusal{"Negative", {"grant", "{db}", "fulano", "-2"}, 2, "'-2' não é um código de empresa"},
        Refusal{"Fraction", {"grant", "{db}", "fulano", "2.0"}, 2, "'2.0' não é um código de empresa"},
        Refusal{"Huge",
                {"grant", "{db}", "fulano", "99999999999"},
                2,
                "'99999999999' não é um código de empresa"},
        Refusal{"MissingFile",
                {"grant", "{dir}/nao-existe.db", "fulano", "2"},
                1,
                "o banco de dados '{dir}/nao-existe.db' não existe; crie-o com \"erpdb create\""},
        Refusal{
            "Folder", {"revoke", "{dir}", "fulano", "1"}, 1, "'{dir}' não é um arquivo de banco de dados"},
        Refusal{"TooFewArguments",
                {"grant", "{db}", "fulano"},
                2,
                "uso: erpdb grant ARQUIVO USUARIO EMPRESA[,EMPRESA...]"},
        Refusal{"TooManyArguments",
                {"revoke", "{db}", "fulano", "1", "2"},
                2,
                "uso: erpdb revoke ARQUIVO USUARIO EMPRESA[,EMPRESA...]"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// The effective user's account name, upper-cased, or empty when the account has no passwd entry.
QString AccountName() {
  const passwd* account = ::getpwuid(::geteuid());
  return account ? QString::fromLocal8Bit(account->pw_name).toUpper() : QString();
}

// A new demo database is of use to whoever created it, found as the programs find their
// user; the demo's own users keep the companies the demo gives them.
TEST(ErpdbDemoAccessTest, TheCreatorSeesEveryCompany) {
  // Three creators: a USER of its own, no USER at all (the account name counts), and a USER that
  // is one of the demo's users, MSOUZA, who gains nothing beyond company 2.
  struct Case {
    std::optional<QString> user;  // none: USER unset, the account's own name counts
    QString name;
    QStringList grants;  // besides the demo's NORVA:1..3 and MSOUZA:2
  };
  const Case cases[] = {
      {QStringLiteral("contadora_nova"),
       QStringLiteral("CONTADORA_NOVA"),
       {"CONTADORA_NOVA:1", "CONTADORA_NOVA:2", "CONTADORA_NOVA:3"}},
      {std::nullopt, AccountName(), {AccountName() + ":1", AccountName() + ":2", AccountName() + ":3"}},
      {QStringLiteral("msouza"), QStringLiteral("MSOUZA"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.db"));
    const Outcome created = Erpdb({QStringLiteral("create"), QStringLiteral("--demo"), path}, c.user);
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();

    // The expected list is sorted because Grants orders by user, then code; with single-digit
    // codes that matches plain string order.
    QStringList expected = c.grants + QStringList{"MSOUZA:2", "NORVA:1", "NORVA:2", "NORVA:3"};
    expected.sort();
    EXPECT_EQ(Grants(path), expected);
    // The listing names the companies and who sees which.
    EXPECT_TRUE(created.out.contains(QStringLiteral("    1  Alvorada Alimentos\n")))
        << created.out.toStdString();
    // A listing line is two spaces, the user, blanks, then the codes that user sees.
    EXPECT_TRUE(created.out.contains(QRegularExpression(QStringLiteral("\n  MSOUZA +2\n"))))
        << created.out.toStdString();
    if (!c.grants.isEmpty()) {
      EXPECT_TRUE(created.out.contains(
          QRegularExpression(QStringLiteral("\n  %1 +1, 2, 3\n").arg(QRegularExpression::escape(c.name)))))
          << created.out.toStdString();
    }
    // The output ends with the grant command to run next, using the new database's path.
    EXPECT_TRUE(created.out.contains(QStringLiteral("erpdb grant %1 USUARIO EMPRESA[,EMPRESA...]").arg(path)))
        << created.out.toStdString();
  }
}

}  // namespace
