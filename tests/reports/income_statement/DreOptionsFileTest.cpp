// dre --options FILE: a month-end job's options kept in a file, and what it refuses.
#include "tests/reports/income_statement/DreFixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace income_statement::testing {
namespace {

class DreOptionsFileTest : public DreTest {
 protected:
  QString optionsFile(const QByteArray& content) {
    const QString file = path("dre.opcoes");
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(content);
    return file;
  }
  QByteArray contentOf(const char* name) {
    QFile file(path(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }
};

TEST_F(DreOptionsFileTest, TheFileRunsAsTheCommandLineAndLaterOptionsWin) {
  const Result direct = dre(march({"--kind", "T", "--bank-debits", "--json", path("direct.json")}));
  ASSERT_EQ(direct.exitCode, 0) << direct.err.toStdString();

  // The file ends in April and names another output; the command line after it wins.
  const QString file = optionsFile(
      "# fechamento de marco\n"
      "\n"
      "--from 01/03/2023\n"
      "  --to 30/04/2023   # trocado na linha de comando\n"
      "--base-date 30/04/2023\n"
      "--company 1\n"
      "--warehouses 10\n"
      "--kind T\n"
      "--bank-debits\n"
      "--json outro#nome.json\n");
  const Result fromFile = dre({"--options", file, "--to", "31/03/2023", "--json", path("from-file.json")});
  ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err.toStdString();
  EXPECT_EQ(contentOf("from-file.json"), contentOf("direct.json"));
  EXPECT_FALSE(QFile::exists(path("outro#nome.json")));
}

struct BadFile {
  const char* name;
  const char* content;  // nullptr: no file at all
  QStringList before;   // command-line options before --options
  const char* message;
};

class DreOptionsFileRefusalTest : public DreOptionsFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(DreOptionsFileRefusalTest, IsRefusedNamingTheFileAndLine) {
  const BadFile& bad = GetParam();
  const QString file = bad.content ? optionsFile(bad.content) : path("sem-arquivo.opcoes");
  const Result result = dre(bad.before + QStringList{"--options", file, "--json", path("out.json")});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_TRUE(result.err.contains(file)) << result.err.toStdString();
  EXPECT_TRUE(result.err.contains(QString::fromUtf8(bad.message))) << result.err.toStdString();
  EXPECT_FALSE(QFile::exists(path("out.json")));
}

INSTANTIATE_TEST_SUITE_P(
    Files, DreOptionsFileRefusalTest,
    ::testing::Values(
        BadFile{"Unreadable", nullptr, {}, "não foi possível ler o arquivo de opções"},
        BadFile{"UnknownOption",
                "# mes\n--from 01/03/2023\n--until 31/03/2023\n",
                {},
                "linha 3: opção desconhecida: --until"},
        BadFile{"BadValue", "--company um\n", {}, "linha 1: a opção --company exige um número inteiro"},
        BadFile{"MissingValue", "\n--to\n", {}, "linha 2: a opção --to exige um valor"},
        BadFile{"FlagWithValue", "--bank-debits sim\n", {}, "linha 1: a opção --bank-debits não leva valor"},
        BadFile{"NotAnOption", "from 01/03/2023\n", {}, "linha 1: esperava uma opção"},
        BadFile{"TwiceInTheFile",
                "--kind T\n--kind P\n",
                {},
                "linha 2: a opção --kind foi informada mais de uma vez"},
        BadFile{"AnotherFile",
                "--options outro.opcoes\n",
                {},
                "linha 1: um arquivo de opções não pode indicar outro"},
        BadFile{"AlsoBeforeIt",
                "--kind T\n",
                {"--kind", "P"},
                "linha 1: a opção --kind também foi informada antes de --options"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace income_statement::testing
