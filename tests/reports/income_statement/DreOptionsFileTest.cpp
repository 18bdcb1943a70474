// dre --options FILE: a month-end job's options kept in a file, and what it refuses.
#include "tests/reports/income_statement/DreFixture.h"

#include "platform/sys/ShownValue.h"

#include <QFile>
#include <optional>

#include <gtest/gtest.h>

namespace income_statement::testing {
namespace {

class DreOptionsFileTest : public DreTest {
 protected:
  // Writes `content` to dre.opcoes in the test folder and returns its path. The file stays there,
  // so leftovers() includes it.
  QString optionsFile(const QByteArray& content) {
    const QString file = path("dre.opcoes");
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(content);
    return file;
  }
  // Reads a whole file from the test folder. A missing file is recorded as a failure and reads as
  // empty.
  QByteArray contentOf(const char* name) {
    QFile file(path(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }
};

TEST_F(DreOptionsFileTest, TheFileRunsAsTheCommandLineAndLaterOptionsWin) {
  // The reference run passes every option on the command line. Its JSON file must match, byte for
  // byte, the run driven by the options file.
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
  // No march() here: the period, company, warehouses and kind all come from the file. The --to and
  // --json given after --options replace the file's April end and its output name.
  const Result fromFile = dre({"--options", file, "--to", "31/03/2023", "--json", path("from-file.json")});
  ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err.toStdString();
  EXPECT_EQ(contentOf("from-file.json"), contentOf("direct.json"));
  // The file's own --json target is never written, since the command line's --json replaces it.
  EXPECT_FALSE(QFile::exists(path("outro#nome.json")));
}

// Quotes keep blanks and `#` in a value; lines may end as any editor ends them.
TEST_F(DreOptionsFileTest, QuotedValuesAndEveryLineEnd) {
  // The folder in the local 8-bit encoding, so its bytes can be spliced straight into the file's
  // content.
  const QByteArray folder = QFile::encodeName(dir_.path());
  const QString file = optionsFile(
      "\xef\xbb\xbf--from 01/03/2023\r\n"  // a byte-order mark, and Windows line ends
      "--to 31/03/2023\r"                  // old Mac line ends
      "--base-date 30/04/2023\r"
      "--company 1\n"
      "--warehouses 10\n"
      "--kind T\n"
      "--json \"" +
      folder +
      "/q 1 #a.json\"   # entre aspas\n"
      "--xlsx '" +
      folder +
      "/r 2.xlsx'\n"
      "--pdf   " +
      folder + "/sem aspas.pdf  \n");
  const Result result = dre({"--options", file});
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
  // Apart from the options file, exactly the three outputs must exist. Their names show that
  // quotes keep blanks and `#`, and that an unquoted value loses its trailing blanks but keeps its
  // inner one.
  QStringList written = leftovers();
  written.removeAll(QStringLiteral("dre.opcoes"));
  written.sort();
  EXPECT_EQ(written, QStringList({"q 1 #a.json", "r 2.xlsx", "sem aspas.pdf"}));
}

// A device that never ends, or a file far larger than any list of options, is refused
// once its first 64 KiB are read.
TEST_F(DreOptionsFileTest, AFileThatIsNoListOfOptionsIsRefusedQuickly) {
  // Appends comment lines until the content is past 65536 bytes, because the loop runs while the
  // size is still at or below 64 KiB.
  QByteArray comments;
  while (comments.size() <= 64 * 1024) comments += "# comentário de uma linha de um arquivo imenso\n";
  const QString large = optionsFile(comments);
  // /dev/zero never ends, and /dev/urandom is random bytes with no end. All three inputs must exit
  // 2 without writing out.json.
  for (const QString& file : {QStringLiteral("/dev/zero"), QStringLiteral("/dev/urandom"), large}) {
    SCOPED_TRACE(file.toStdString());
    const Result result = dre({"--options", file, "--json", path("out.json")});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains(QStringLiteral("o arquivo de opções \"%1\" passa de 64 KiB").arg(file)))
        << result.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("out.json")));
  }
}

struct BadFile {
  const char* name;
  // `content` none means no file is created, so the path names a file that does not exist.
  std::optional<QByteArray> content;  // none: no file at all
  QStringList before;                 // command-line options before --options
  const char* message;
};

class DreOptionsFileRefusalTest : public DreOptionsFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(DreOptionsFileRefusalTest, IsRefusedNamingTheFileAndLine) {
  const BadFile& bad = GetParam();
  // The same dre.opcoes path is rewritten for each case that has content.
  const QString file = bad.content ? optionsFile(*bad.content) : path("sem-arquivo.opcoes");
  const Result result = dre(bad.before + QStringList{"--options", file, "--json", path("out.json")});
  EXPECT_EQ(result.exitCode, 2);
  // The message must name the file in the form sys::ShownValue gives it.
  EXPECT_TRUE(result.err.contains(sys::ShownValue(file))) << result.err.toStdString();
  EXPECT_TRUE(result.err.contains(QString::fromUtf8(bad.message))) << result.err.toStdString();
  // A line quoted back is cut and never moves the terminal's cursor.
  EXPECT_LT(result.err.size(), 1000) << result.err.toStdString();
  // Newline is the only control character allowed. The NUL and ESC cases must show their byte as
  // the text \x00 or \x1b.
  for (const QChar c : result.err)
    EXPECT_TRUE(c == QLatin1Char('\n') || c.category() != QChar::Other_Control) << result.err.toStdString();
  EXPECT_FALSE(QFile::exists(path("out.json")));
}

INSTANTIATE_TEST_SUITE_P(
    Files, DreOptionsFileRefusalTest,
    ::testing::Values(
        BadFile{"Missing", std::nullopt, {}, "\": o arquivo não existe"},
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
                "linha 1: a opção --kind também foi informada antes de --options"},
        BadFile{
            "Help", "--from 01/03/2023\n--help\n", {}, "linha 2: a opção --help não pode estar num arquivo"},
        BadFile{"NulByte",
                QByteArray("--json nul\0.json\n", 17),
                {},
                "linha 1: a linha contém o caractere de controle \\x00"},
        BadFile{
            "Escape", "--json \x1b[2Jx.json\n", {}, "linha 1: a linha contém o caractere de controle \\x1b"},
        BadFile{"NotUtf8",
                "--from 01/03/2023\n--json sa\xed"
                "da.json\n",
                {},
                "linha 2: a linha não é texto UTF-8"},
        BadFile{"OldMacLineEnds",
                "--from 01/03/2023\r--until 31/03/2023\r",
                {},
                "linha 2: opção desconhecida: --until"},
        BadFile{"UnclosedQuote",
                "--json \"q 1.json\n",
                {},
                "linha 1: as aspas do valor da opção --json não foram fechadas"},
        BadFile{"TextAfterTheQuote",
                "--json \"q 1\".json\n",
                {},
                "linha 1: há texto depois das aspas do valor da opção --json"},
        BadFile{"LongLine", "--kind " + QByteArray(10000, 'x') + "\n", {}, "(10000 caracteres)"},
        BadFile{"LongNonOption", QByteArray(10000, 'x') + "\n", {}, "(10000 caracteres)"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace income_statement::testing
