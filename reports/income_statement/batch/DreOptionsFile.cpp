#include "reports/income_statement/batch/DreOptionsFile.h"

#include "reports/income_statement/batch/DreOptions.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <vector>

namespace income_statement {

namespace {

const QString kOptionsOption = QStringLiteral("--options");

// One option of the file with where it was written.
struct FileOption {
  QStringList arguments;  // the option, then its value when it has one
  int line = 0;
};

// Whether an option stands alone on the command line (it takes no value).
bool isFlag(const QString& option, const DreArgumentsCheck& check) {
  try {
    check({option});
    return true;
  } catch (const EDreUsage&) {
    return false;
  }
}

// The text before a comment: `#` at the start of the line or after a blank, so that a
// path such as "dre#1.pdf" keeps its name.
QString withoutComment(const QString& line) {
  static const QRegularExpression comment(QStringLiteral("(^|\\s)#"));
  const QRegularExpressionMatch match = comment.match(line);
  return (match.hasMatch() ? line.left(match.capturedStart()) : line).trimmed();
}

EDreUsage atLine(const QString& file, int line, const QString& reason) {
  return EDreUsage(QStringLiteral("arquivo de opções \"%1\", linha %2: %3").arg(file).arg(line).arg(reason));
}

std::vector<FileOption> readOptionsFile(const QString& path, const DreArgumentsCheck& check) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    throw EDreUsage(
        QStringLiteral("não foi possível ler o arquivo de opções \"%1\": %2").arg(path, file.errorString()));
  }
  const QString text = QString::fromUtf8(file.readAll());
  if (file.error() != QFileDevice::NoError) {
    throw EDreUsage(
        QStringLiteral("não foi possível ler o arquivo de opções \"%1\": %2").arg(path, file.errorString()));
  }

  std::vector<FileOption> options;
  QSet<QString> given;
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (qsizetype index = 0; index < lines.size(); ++index) {
    const int number = static_cast<int>(index + 1);
    const QString content = withoutComment(lines[index]);
    if (content.isEmpty()) continue;
    const qsizetype blank = content.indexOf(QRegularExpression(QStringLiteral("\\s")));
    const QString option = blank < 0 ? content : content.left(blank);
    const QString value = blank < 0 ? QString() : content.mid(blank).trimmed();

    if (!option.startsWith(QLatin1String("--")))
      throw atLine(path, number,
                   QStringLiteral("esperava uma opção (--nome valor), recebeu \"%1\"").arg(content));
    if (option == kOptionsOption)
      throw atLine(path, number, QStringLiteral("um arquivo de opções não pode indicar outro (--options)"));
    if (given.contains(option))
      throw atLine(path, number, QStringLiteral("a opção %1 foi informada mais de uma vez").arg(option));
    given.insert(option);

    FileOption parsed{{option}, number};
    if (!value.isEmpty()) {
      if (isFlag(option, check))
        throw atLine(path, number,
                     QStringLiteral("a opção %1 não leva valor (recebeu \"%2\")").arg(option, value));
      parsed.arguments << value;
    }
    try {
      check(parsed.arguments);
    } catch (const EDreUsage& error) {
      throw atLine(path, number, QString::fromUtf8(error.what()));
    }
    options.push_back(std::move(parsed));
  }
  return options;
}

// The options of a stretch of the command line, each with its value skipped.
QSet<QString> optionsGiven(const QStringList& arguments, const DreArgumentsCheck& check) {
  QSet<QString> options;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    if (!arguments[i].startsWith(QLatin1String("--"))) continue;
    options.insert(arguments[i]);
    if (!isFlag(arguments[i], check)) ++i;
  }
  return options;
}

}  // namespace

QStringList ExpandDreOptionsFile(const QStringList& commandLine, const DreArgumentsCheck& check) {
  // Where `--options` stands as an option, not as the value of another one.
  qsizetype at = -1;
  for (qsizetype i = 0; i < commandLine.size(); ++i) {
    const QString& argument = commandLine[i];
    if (argument == kOptionsOption) {
      if (at >= 0) throw EDreUsage(QStringLiteral("a opção --options foi informada mais de uma vez"));
      at = i;
      ++i;
    } else if (argument.startsWith(QLatin1String("--")) && !isFlag(argument, check)) {
      ++i;
    }
  }
  if (at < 0) return commandLine;
  if (at + 1 >= commandLine.size()) throw EDreUsage(QStringLiteral("a opção --options exige um valor"));

  const QString path = commandLine[at + 1];
  const QStringList before = commandLine.mid(0, at);
  const QStringList after = commandLine.mid(at + 2);
  const QSet<QString> givenBefore = optionsGiven(before, check);
  const QSet<QString> givenAfter = optionsGiven(after, check);

  QStringList expanded = before;
  for (const FileOption& option : readOptionsFile(path, check)) {
    const QString& name = option.arguments.first();
    if (givenBefore.contains(name)) {
      throw atLine(path, option.line,
                   QStringLiteral("a opção %1 também foi informada antes de --options; para que a linha de "
                                  "comando prevaleça, informe-a depois de --options")
                       .arg(name));
    }
    if (!givenAfter.contains(name)) expanded << option.arguments;
  }
  return expanded + after;
}

}  // namespace income_statement
