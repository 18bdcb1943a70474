// dre as a script runs it: exit codes, messages, what it writes and what it leaves behind.
#include "tests/platform/files/SmallDisk.h"
#include "tests/reports/income_statement/DreFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

#include <gtest/gtest.h>
#include <cstdio>

namespace income_statement::testing {
namespace {

TEST_F(DreTest, JsonHoldsTheSixQueriesAndTheParameters) {
  const Result result = dre(march({"--kind", "T", "--json", path("out.json")}));
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
  QFile file(path("out.json"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();

  for (const char* name : {"Qr_Relatorio", "Qr_Recebimentos", "Qr_Pagamento", "Qr_DespesaContabil",
                           "Qr_LucroBrutoAtualizado", "Qr_LucroLiquido"})
    EXPECT_TRUE(json.value(QLatin1String(name)).isArray()) << name;

  // Group 100: opening 5 x 6,00 = 30,00; purchases 80,00; sales 4 x 25,00 = 100,00;
  // closing 11 units at the same cost 6,00 = 66,00 -> cost of goods sold 30 + 80 - 66 = 44,
  // gross profit 100 - 44 = 56; expenses -30 -> net profit 26.
  const QJsonArray groups = json.value("Qr_Relatorio").toArray();
  ASSERT_EQ(groups.size(), 1);
  const QJsonObject group = groups.first().toObject();
  EXPECT_EQ(group.value("CODIGO_GRUPO").toDouble(), 100);
  EXPECT_DOUBLE_EQ(group.value("VALOR_ESTOQUE_INICIAL").toDouble(), 30);
  EXPECT_DOUBLE_EQ(group.value("COMPRA_VALOR").toDouble(), 80);
  EXPECT_DOUBLE_EQ(group.value("VENDA_VALOR").toDouble(), 100);
  EXPECT_DOUBLE_EQ(group.value("VALOR_ESTOQUE_FINAL").toDouble(), 66);
  EXPECT_DOUBLE_EQ(group.value("SALDO").toDouble(), 44);
  EXPECT_DOUBLE_EQ(group.value("LUCRO_BRUTO").toDouble(), 56);
  const QJsonObject despesa = json.value("Qr_DespesaContabil").toArray().first().toObject();
  EXPECT_DOUBLE_EQ(despesa.value("DEBITO").toDouble(), -30);
  const QJsonObject lucro = json.value("Qr_LucroLiquido").toArray().first().toObject();
  EXPECT_DOUBLE_EQ(lucro.value("LUCRO_BRUTO").toDouble(), 56);
  EXPECT_DOUBLE_EQ(lucro.value("LUCRO_LIQUIDO").toDouble(), 26);
  EXPECT_TRUE(despesa.value("CODIGO_OBJETO_CUSTO").isNull());

  const QJsonObject parameters = json.value("parameters").toObject();
  EXPECT_EQ(parameters.value("company").toDouble(), 1);
  EXPECT_EQ(parameters.value("from").toString(), QStringLiteral("01/03/2023"));
  EXPECT_EQ(parameters.value("warehouses").toArray(), QJsonArray({10}));
  EXPECT_EQ(parameters.value("kind").toString(), QStringLiteral("T"));
  EXPECT_TRUE(leftovers() == QStringList({"out.json"}));
}

TEST_F(DreTest, PdfAndWorkbookAreWritten) {
  const Result result = dre(march({"--kind", "T", "--pdf", path("out.pdf"), "--xlsx", path("out.xlsx")}));
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
  QFile pdf(path("out.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
  EXPECT_GT(QFileInfo(path("out.xlsx")).size(), 0);
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path("out.pdf"), QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(60000));
  const QString page = QString::fromUtf8(text.readAllStandardOutput());
  EXPECT_TRUE(page.contains(QStringLiteral("Demonstrativo do Resultado do Exercício")));
  EXPECT_TRUE(page.contains(QStringLiteral("LUCRO LIQUIDO NO PERÍODO")));
}

struct Refusal {
  const char* name;
  QStringList args;
  int exitCode;
  const char* message;
  const char* user = "dre";  // the USER of the run; null: unset
};

class DreRefusalTest : public DreTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(DreRefusalTest, SaysWhyAndLeavesNothing) {
  const Refusal& refusal = GetParam();
  // A file an earlier run wrote stays as it was.
  {
    QFile previous(path("out.json"));
    ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
    previous.write("anterior");
  }
  const Result result =
      dre(refusal.args + QStringList{"--json", path("out.json")}, {},
          refusal.user ? std::optional<QString>(QString::fromUtf8(refusal.user)) : std::nullopt);
  EXPECT_LT(result.err.size(), 2000) << "a long value is cut";
  for (const QChar c : result.err)
    EXPECT_TRUE(c == QLatin1Char('\n') || c.category() != QChar::Other_Control) << "a value is shown escaped";
  EXPECT_FALSE(result.err.contains(QStringLiteral("XDG_RUNTIME_DIR"))) << result.err.toStdString();
  EXPECT_EQ(result.exitCode, refusal.exitCode) << result.err.toStdString();
  EXPECT_TRUE(
      result.err.contains(QString::fromUtf8(refusal.message).replace(QLatin1String("{dir}"), dir_.path())))
      << result.err.toStdString();
  EXPECT_TRUE(leftovers() == QStringList({"out.json"})) << leftovers().join(' ').toStdString();
  QFile previous(path("out.json"));
  ASSERT_TRUE(previous.open(QIODevice::ReadOnly));
  EXPECT_EQ(previous.readAll(), QByteArray("anterior"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DreRefusalTest,
    ::testing::Values(
        Refusal{"EndBeforeStart",
                {"--from", "31/03/2023", "--to", "01/03/2023", "--company", "1", "--warehouses", "10"},
                2,
                "ATENÇÃO: A data final deve ser maior ou igual a data inicial."},
        Refusal{"UnknownAccount", DreTest::march({"--account", "999"}), 2, "Conta Contábil inexistente!"},
        Refusal{"NoWarehouse",
                {"--from", "01/03/2023", "--to", "31/03/2023", "--company", "1", "--warehouses", ""},
                2,
                "a opção --warehouses exige ao menos um almoxarifado"},
        // A refused company is told with the companies the user may see.
        Refusal{"CompanyNotSeen", DreTest::march({"--company", "3"}), 2,
                "Empresa 3 não está entre as empresas que o usuário DRE pode ver (1, 2)."},
        Refusal{"CompanyZero", DreTest::march({"--company", "0"}), 2,
                "Empresa 0 não está entre as empresas que o usuário DRE pode ver (1, 2)."},
        Refusal{"CompanyThatDoesNotExist", DreTest::march({"--company", "99"}), 2,
                "Empresa 99 não está entre as empresas que o usuário DRE pode ver (1, 2)."},
        Refusal{"LocalCompanyNotSeen", DreTest::march({"--local-company", "3"}), 2,
                "Empresa local 3 não está entre as empresas que o usuário DRE pode ver (1, 2)."},
        // A user who sees no company is told how the administrator grants one.
        Refusal{
            "UserWhoSeesNoCompany", DreTest::march(), 2,
            "Empresa 1 não está entre as empresas que o usuário NINGUEM pode ver: ele não pode ver nenhuma "
            "empresa. O administrador do sistema concede o acesso com \"erpdb grant {dir}/erp.db NINGUEM "
            "<empresa>\".",
            "ninguem"},
        Refusal{"NoData", DreTest::march({"--kind", "T", "--from", "01/01/2020", "--to", "02/01/2020"}), 3,
                "Atenção! Não há dados para a Impressão do Relatório para os parâmetros informados!."},
        Refusal{"BadDate", DreTest::march({"--to", "31/02/2023"}), 2,
                "a opção --to recebeu uma data inválida: 31/02/2023"},
        Refusal{"GroupWithoutFamily", DreTest::march({"--group", "100"}), 2,
                "a opção --group exige --family"},
        Refusal{"ExcludedGroupsWithoutFamily", DreTest::march({"--exclude-groups", "100"}), 2,
                "a opção --exclude-groups exige --family"},
        Refusal{"UnknownWarehouse", DreTest::march({"--warehouses", "10,999"}), 2,
                "Almoxarifado 999 não cadastrado (opção --warehouses)."},
        Refusal{"UnknownCategory", DreTest::march({"--categories", "999"}), 2,
                "Categoria de compra 999 não cadastrada (opção --categories)."},
        Refusal{"UnknownAccountToLeaveOut", DreTest::march({"--exclude-accounts", "502,99999"}), 2,
                "Conta contábil 99999 não cadastrada (opção --exclude-accounts)."},
        Refusal{"UnknownGroupToLeaveOut", DreTest::march({"--family", "1", "--exclude-groups", "200,99999"}),
                2, "Grupo 99999 não cadastrado (opção --exclude-groups)."},
        Refusal{"MonthsOfCenturies",
                DreTest::march({"--from", "01/01/1900", "--to", "31/12/9999", "--by-month"}), 2,
                "a opção --by-month aceita períodos de até 240 meses (o período de 01/01/1900 a 31/12/9999 "
                "tem 97200 meses)"},
        Refusal{"OneMonthTooMany",
                DreTest::march({"--from", "01/01/2000", "--to", "01/01/2020", "--by-month"}), 2,
                "tem 241 meses"},
        Refusal{"ControlCharacters", DreTest::march({"--kind", "\x1b[2J\r"}), 2,
                "a opção --kind aceita P, M, T (recebeu \"\\x1b[2J\\r\")"},
        Refusal{"OptionTwice", DreTest::march({"--company", "1", "--company", "2"}), 2,
                "a opção --company foi informada mais de uma vez"},
        Refusal{"TwoOutputsOnOnePath", DreTest::march({"--pdf", "{dir}/./out.json"}), 2,
                "as opções --pdf e --json gravariam o mesmo arquivo"},
        Refusal{"FirstDayOfTheCalendar", DreTest::march({"--from", "01/01/0001"}), 2,
                "a opção --from aceita datas de 01/01/1900 a 31/12/9999 (recebeu 01/01/0001)"},
        Refusal{"DayZeroOfTheDateCount", DreTest::march({"--from", "30/12/1899"}), 2,
                "a opção --from aceita datas de 01/01/1900 a 31/12/9999 (recebeu 30/12/1899)"},
        Refusal{"EarlyBaseDate", DreTest::march({"--base-date", "01/01/1600"}), 2,
                "a opção --base-date aceita datas de 01/01/1900"},
        Refusal{"LongBadValue", DreTest::march({"--kind", QString(100000, QLatin1Char('x'))}), 2,
                "(100000 caracteres)"},
        // The account's own name, which holds no company here, never a name that sees them all.
        Refusal{"UserUnset", DreTest::march(), 2, ": ele não pode ver nenhuma empresa.", nullptr},
        Refusal{"UserEmpty", DreTest::march(), 2, ": ele não pode ver nenhuma empresa.", ""}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// The window's messages carry the caption their box has in the chosen language.
TEST_F(DreTest, MessagesFollowTheLanguage) {
  const std::pair<const char*, const char*> cases[] = {{"1", "Aviso: Conta Contábil inexistente!"},
                                                       {"2", "Advertencia: Conta Contábil inexistente!"},
                                                       {"3", "Warning: Conta Contábil inexistente!"}};
  for (const auto& [language, message] : cases) {
    const Result result =
        dre(march({"--account", "999", "--language", language, "--json", path("out.json")}));
    EXPECT_EQ(result.exitCode, 2) << language;
    EXPECT_TRUE(result.err.contains(QString::fromUtf8(message))) << result.err.toStdString();
  }
}

// What a script hands over as it has it: a date with the line break `$(...)` keeps, a
// database path in the file system's bytes.
TEST_F(DreTest, ValuesAreTakenAsAScriptGivesThem) {
  const Result trimmed = dre(march({"--from", "01/03/2023\n", "--json", path("out.json")}));
  ASSERT_EQ(trimmed.exitCode, 0) << trimmed.err.toStdString();
  QFile json(path("out.json"));
  ASSERT_TRUE(json.open(QIODevice::ReadOnly));
  EXPECT_EQ(QJsonDocument::fromJson(json.readAll()).object().value("parameters").toObject().value("from"),
            QStringLiteral("01/03/2023"));

  const QByteArray folder = QFile::encodeName(dir_.path());
  ASSERT_EQ(::rename((folder + "/erp.db").constData(), (folder + "/lat\xe9in1.db").constData()), 0);
  QProcess shell;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("USER"), QStringLiteral("dre"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  shell.setProcessEnvironment(environment);
  shell.setWorkingDirectory(dir_.path());
  shell.start(QStringLiteral("/bin/sh"),
              QStringList{QStringLiteral("-c"),
                          QStringLiteral("\"$0\" --database \"$(printf 'lat\\351in1.db')\" \"$@\""),
                          QStringLiteral(DRE_PROGRAM)} +
                  march({"--json", path("latin1.json")}));
  ASSERT_TRUE(shell.waitForFinished(120000));
  EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
  EXPECT_TRUE(QFile::exists(path("latin1.json")));
}

// A file that holds no ERP database is named, with the option that names it.
TEST_F(DreTest, ADatabaseWithoutTheSchemaIsNamed) {
  QFile oneByte(path("um-byte.db"));
  ASSERT_TRUE(oneByte.open(QIODevice::WriteOnly));
  oneByte.write("x");
  oneByte.close();
  const Result result = dre(march({"--database", path("um-byte.db"), "--json", path("out.json")}));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(result.err.contains(path("um-byte.db"))) << result.err.toStdString();
  EXPECT_TRUE(result.err.contains(QStringLiteral("não é um banco de dados do ERP")))
      << result.err.toStdString();
  EXPECT_TRUE(result.err.contains(QStringLiteral("--database"))) << result.err.toStdString();
  EXPECT_FALSE(result.err.contains(QStringLiteral("SERVER NAME"))) << result.err.toStdString();
}

TEST_F(DreTest, UnwritableTargetIsToldBeforeTheQueries) {
  const Result result = dre(march({"--pdf", path("missing/out.pdf")}));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(result.err.contains(path("missing/out.pdf"))) << result.err.toStdString();
  EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

// ---------------------------------------------------------------------------------------
// Outputs: never the database, never a partial file, never a device replaced.

QByteArray contentOf(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

void writeFile(const QString& file, const QByteArray& content) {
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(content);
}

bool isLink(const QString& file) {
  struct stat status {};
  return ::lstat(QFile::encodeName(file).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

TEST_F(DreTest, AnOutputThatIsTheDatabaseIsRefusedBeforeAnythingIsWritten) {
  chain_.reset();
  database_.reset();
  const QByteArray database = contentOf(path("erp.db"));
  ASSERT_TRUE(QFile::link(path("erp.db"), path("atalho.db")));
  ASSERT_EQ(
      ::link(QFile::encodeName(path("erp.db")).constData(), QFile::encodeName(path("outro.db")).constData()),
      0);
  const QStringList cases[] = {
      {"--json", path("erp.db")},
      {"--pdf", dir_.path() + "/./erp.db"},
      {"--xlsx", path("atalho.db")},
      {"--json", path("outro.db")},
  };
  for (const QStringList& output : cases) {
    SCOPED_TRACE(output.join(' ').toStdString());
    const Result result = dre(march(output));
    EXPECT_EQ(result.exitCode, 2) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("é o próprio banco de dados")))
        << result.err.toStdString();
    EXPECT_EQ(contentOf(path("erp.db")), database);
    EXPECT_EQ(leftovers(), QStringList({"atalho.db", "outro.db"}));
    EXPECT_TRUE(isLink(path("atalho.db")));
  }
}

// SQLite's journal, write-ahead log and its index sit beside the database under its name
// with links resolved; replacing one under a live database loses its transactions.
TEST_F(DreTest, AnOutputThatIsAFileSQLiteKeepsBesideTheDatabaseIsRefused) {
  chain_.reset();
  database_.reset();
  writeFile(path("erp.db-wal"), "registro");
  ASSERT_TRUE(QFile::link(path("erp.db"), path("atalho.db")));
  ASSERT_TRUE(QFile::link(path("erp.db-wal"), path("registro.json")));
  ASSERT_TRUE(QFile::link(path("erp.db-shm"), path("indice.pdf")));  // dangling: no index yet
  struct Case {
    QString database;
    QStringList output;
    const char* companion;
  };
  const Case cases[] = {
      {path("erp.db"), {"--json", path("erp.db-wal")}, "-wal"},
      {path("erp.db"), {"--pdf", path("erp.db-shm")}, "-shm"},
      {path("erp.db"), {"--xlsx", dir_.path() + "/./erp.db-journal"}, "-journal"},
      {path("erp.db"), {"--json", path("registro.json")}, "-wal"},
      {path("erp.db"), {"--pdf", path("indice.pdf")}, "-shm"},
      // Named through a link, the database's files are those of the file it leads to.
      {path("atalho.db"), {"--json", path("erp.db-wal")}, "-wal"},
      {path("atalho.db"), {"--json", path("atalho.db-journal")}, "-journal"},
  };
  const QStringList before = leftovers();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output.join(' ').toStdString());
    const Result result = dre(march(QStringList{"--database", c.database} + c.output));
    EXPECT_EQ(result.exitCode, 2) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("é um arquivo auxiliar do banco de dados '%1' (%2,")
                                        .arg(c.database, QLatin1String(c.companion))))
        << result.err.toStdString();
    EXPECT_EQ(contentOf(path("erp.db-wal")), QByteArray("registro"));
    EXPECT_EQ(leftovers(), before);
  }
}

TEST_F(DreTest, AFullDiskFailsTheRunAndKeepsTheOldFile) {
  struct Case {
    const char* name;
    const char* option;
    const char* file;
    bool smallDisk;  // a tmpfs filled up; otherwise every write to the file fails with ENOSPC
  };
  const Case cases[] = {
      {"json on a full small disk", "--json", "out.json", true},
      {"json", "--json", "out.json", false},
      {"pdf", "--pdf", "out.pdf", false},
      {"workbook", "--xlsx", "out.xlsx", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = path(c.smallDisk ? "pequeno" : "saida");
    files::testing::SmallDisk disk(c.smallDisk ? folder : QString());
    if (c.smallDisk && !disk.Mounted()) {
      std::printf("[ SKIPPED  ] %s: sem permissão para montar um disco pequeno\n", c.name);
      continue;
    }
    QDir().mkpath(folder);
    const QString target = folder + "/" + c.file;
    writeFile(target, "anterior");
    QStringList expected = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    if (c.smallDisk) expected = QStringList({disk.Fill()}) + expected;
    const QStringList settings = c.smallDisk ? QStringList()
                                             : QStringList({QStringLiteral("LD_PRELOAD=" FULL_DISK_SHIM),
                                                            QStringLiteral("ERP_FULL_DISK=") + c.file});
    const Result result = dre(march({"--kind", "T", c.option, target}), settings);
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    // "o arquivo '...'", or "a planilha \"...\"" for the workbook.
    EXPECT_TRUE(result.err.contains(QStringLiteral("%1': disco cheio.").arg(target)) ||
                result.err.contains(QStringLiteral("%1\": disco cheio.").arg(target)))
        << result.err.toStdString();
    EXPECT_EQ(contentOf(target), QByteArray("anterior"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
  }
}

TEST_F(DreTest, OutputsAreReplacedAllOrNone) {
  for (const char* name : {"a.json", "b.pdf", "c.xlsx"}) writeFile(path(name), "anterior");
  const Result result =
      dre(march({"--kind", "T", "--json", path("a.json"), "--pdf", path("b.pdf"), "--xlsx", path("c.xlsx")}),
          {QStringLiteral("LD_PRELOAD=" FULL_DISK_SHIM), QStringLiteral("ERP_FULL_DISK=c.xlsx")});
  EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
  for (const char* name : {"a.json", "b.pdf", "c.xlsx"})
    EXPECT_EQ(contentOf(path(name)), QByteArray("anterior")) << name;
  EXPECT_EQ(leftovers(), QStringList({"a.json", "b.pdf", "c.xlsx"}));

  const Result whole =
      dre(march({"--kind", "T", "--json", path("a.json"), "--pdf", path("b.pdf"), "--xlsx", path("c.xlsx")}));
  EXPECT_EQ(whole.exitCode, 0) << whole.err.toStdString();
  EXPECT_TRUE(contentOf(path("b.pdf")).startsWith("%PDF"));
  EXPECT_TRUE(contentOf(path("c.xlsx")).startsWith("PK"));
}

TEST_F(DreTest, LinksAreFollowedToTheEndAndStreamsAreWrittenInPlace) {
  QDir(dir_.path()).mkpath("real");
  writeFile(path("real/t.xlsx"), "anterior");
  ASSERT_TRUE(QFile::link(path("real/t.xlsx"), path("l")));
  ASSERT_TRUE(QFile::link(path("l"), path("ll")));
  ASSERT_TRUE(QFile::link(path("real/novo.json"), path("d")));
  ASSERT_TRUE(QFile::link(path("d"), path("dd")));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path("nulo")));

  const Result result =
      dre(march({"--kind", "T", "--xlsx", path("ll"), "--json", path("dd"), "--pdf", path("nulo")}));
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_TRUE(contentOf(path("real/t.xlsx")).startsWith("PK"));
  EXPECT_TRUE(contentOf(path("real/novo.json")).startsWith("{"));
  for (const char* link : {"l", "ll", "d", "dd", "nulo"}) EXPECT_TRUE(isLink(path(link))) << link;
  struct stat status {};
  ASSERT_EQ(::stat("/dev/null", &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));

  const Result stream = dre(march({"--kind", "T", "--json", "/dev/stdout"}));
  ASSERT_EQ(stream.exitCode, 0) << stream.err.toStdString();
  EXPECT_TRUE(QJsonDocument::fromJson(stream.out).object().contains("Qr_Relatorio"));
}

// dre needs no display: the platform the environment names is never used, so neither a
// display that is not there ends the run nor does vnc open a port for it.
TEST_F(DreTest, TheInheritedQtPlatformIsNotUsed) {
  for (const char* platform : {"xcb", "wayland", "eglfs", "vnc", "nenhuma"}) {
    SCOPED_TRACE(platform);
    const Result result = dre(march({"--kind", "T", "--json", path("out.json")}),
                              {QStringLiteral("QT_QPA_PLATFORM=") + QLatin1String(platform),
                               QStringLiteral("DISPLAY="), QStringLiteral("WAYLAND_DISPLAY=")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    EXPECT_EQ(leftovers(), QStringList({"out.json"}));
  }
}

// Codes that name a row are left out as given.
TEST_F(DreTest, KnownCodesToLeaveOutAreTaken) {
  const Result result = dre(march({"--kind", "T", "--family", "1", "--exclude-groups", "200",
                                   "--exclude-accounts", "502", "--json", path("out.json")}));
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
  const QJsonObject json = QJsonDocument::fromJson(contentOf(path("out.json"))).object();
  const QJsonObject parameters = json.value("parameters").toObject();
  EXPECT_EQ(parameters.value("excludeAccounts").toArray(), QJsonArray({502}));
  EXPECT_EQ(parameters.value("excludeGroups").toArray(), QJsonArray({200}));
  EXPECT_TRUE(json.value("Qr_DespesaContabil").toArray().isEmpty());  // the one payment went to 502
}

TEST_F(DreTest, AnInterruptedRunLeavesNoTemporaryFile) {
  // An abort (a fatal error of the toolkit) is an interruption too.
  for (const int signalNumber : {SIGINT, SIGTERM, SIGABRT}) {
    SCOPED_TRACE(signalNumber);
    // The pipe nobody reads holds the run at its end, with the PDF complete aside.
    const QString fifo = path("cano.json");
    QFile::remove(fifo);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    chain_.reset();
    database_.reset();
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("USER"), QStringLiteral("dre"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(DRE_PROGRAM),
                  QStringList{"--database", path("erp.db")} +
                      march({"--kind", "T", "--pdf", path("r.pdf"), "--json", fifo}));
    ASSERT_TRUE(process.waitForStarted());
    const auto temporary = [&] {
      return !QDir(dir_.path()).entryList({QStringLiteral(".r.pdf.*")}, QDir::Files | QDir::Hidden).isEmpty();
    };
    while (!temporary() && process.state() == QProcess::Running) process.waitForFinished(20);
    ASSERT_EQ(process.state(), QProcess::Running) << process.readAllStandardError().toStdString();
    ::kill(pid_t(process.processId()), signalNumber);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();  // the pipe is no file
  }
}

}  // namespace
}  // namespace income_statement::testing
