#include "reports/income_statement/batch/DreOptionsFile.h"

#include "reports/income_statement/batch/DreOptions.h"

#include "platform/db/sqlite/FileName.h"
#include "platform/sys/ShownValue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

namespace income_statement {

namespace {

using sys::ShownValue;

const QString kOptionsOption = QStringLiteral("--options");
// An options file holds a few lines; reading stops past this so that a device that never
// ends (/dev/zero) or a runaway file is refused instead of filling the memory.
constexpr qsizetype kLargestFile = 64 * 1024;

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
  return EDreUsage(QStringLiteral("arquivo de opções \"%1\", linha %2: %3")
                       .arg(ShownValue(file), QString::number(line), reason));
}

EDreUsage unreadable(const QString& file, const QString& reason) {
  return EDreUsage(
      QStringLiteral("não foi possível ler o arquivo de opções \"%1\": %2").arg(ShownValue(file), reason));
}

QString readErrorText(int error) {
  switch (error) {
    case ENOENT:
      return QStringLiteral("o arquivo não existe");
    case EACCES:
    case EPERM:
      return QStringLiteral("sem permissão de leitura");
    case ENOTDIR:
      return QStringLiteral("uma parte do caminho não é uma pasta");
    case EISDIR:
      return QStringLiteral("o caminho indica uma pasta");
    case ELOOP:
      return QStringLiteral("os links simbólicos do caminho formam um ciclo");
    case ENAMETOOLONG:
      return QStringLiteral("o nome do arquivo é longo demais");
    case EIO:
      return QStringLiteral("erro de entrada e saída do disco");
    default:
      return QStringLiteral("erro do sistema %1 (%2)")
          .arg(error)
          .arg(QString::fromLocal8Bit(std::strerror(error)));
  }
}

// The file's bytes, at most kLargestFile of them.
QByteArray readBytes(const QString& path) {
  const int descriptor =
      ::open(db::sqlite::EncodeFileName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) throw unreadable(path, readErrorText(errno));
  const struct Closer {
    int descriptor;
    ~Closer() { ::close(descriptor); }
  } closer{descriptor};
  struct stat status {};
  if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode))
    throw unreadable(path, readErrorText(EISDIR));
  QByteArray content;
  char buffer[8192];
  for (;;) {
    const ssize_t read = ::read(descriptor, buffer, sizeof buffer);
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) throw unreadable(path, readErrorText(errno));
    if (read == 0) return content;
    content.append(buffer, read);
    if (content.size() > kLargestFile) {
      throw EDreUsage(QStringLiteral("o arquivo de opções \"%1\" passa de %2 KiB; ele deve ter uma opção por "
                                     "linha, em texto")
                          .arg(ShownValue(path), QString::number(kLargestFile / 1024)));
    }
  }
}

// The lines of the file, ended by LF, CR LF or CR alone (as old Mac editors leave them).
QList<QByteArray> splitLines(const QByteArray& content) {
  QList<QByteArray> lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < content.size(); ++i) {
    if (content[i] != '\n' && content[i] != '\r') continue;
    lines << content.mid(start, i - start);
    if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < content.size()) lines << content.mid(start);
  return lines;
}

// A line's text; a line that is not UTF-8 text, or holds a control character (a NUL, an
// escape) that no option or file name should carry, is refused.
QString lineText(const QString& path, int number, const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder(bytes);
  if (decoder.hasError())
    throw atLine(path, number, QStringLiteral("a linha não é texto UTF-8; grave o arquivo em UTF-8"));
  if (number == 1 && text.startsWith(QChar(0xFEFF))) text.remove(0, 1);  // the mark some editors write
  for (const QChar c : text) {
    if (c.category() == QChar::Other_Control && c != QLatin1Char('\t')) {
      throw atLine(path, number,
                   QStringLiteral("a linha contém o caractere de controle %1, que um arquivo de opções "
                                  "não aceita")
                       .arg(ShownValue(QString(c))));
    }
  }
  return text;
}

// A line's option and its value: the rest of the line up to a comment, inner blanks kept;
// or the text between quotes ("..." or '...'), blanks and `#` included.
struct LineParts {
  QString option;
  std::optional<QString> value;
};

LineParts lineParts(const QString& path, int number, const QString& text) {
  const QString content = text.trimmed();
  const qsizetype blank = content.indexOf(QRegularExpression(QStringLiteral("\\s")));
  LineParts parts{blank < 0 ? content : content.left(blank), std::nullopt};
  const QString rest = blank < 0 ? QString() : content.mid(blank).trimmed();
  if (!parts.option.startsWith(QLatin1String("--"))) {
    throw atLine(
        path, number,
        QStringLiteral("esperava uma opção (--nome valor), recebeu \"%1\"").arg(ShownValue(content)));
  }
  if (rest.isEmpty() || rest.startsWith(QLatin1Char('#'))) return parts;
  const QChar quote = rest.front();
  if (quote != QLatin1Char('"') && quote != QLatin1Char('\'')) {
    parts.value = withoutComment(rest);
    return parts;
  }
  const qsizetype closing = rest.indexOf(quote, 1);
  if (closing < 0) {
    throw atLine(path, number,
                 QStringLiteral("as aspas do valor da opção %1 não foram fechadas (recebeu %2)")
                     .arg(ShownValue(parts.option), ShownValue(rest)));
  }
  const QString after = rest.mid(closing + 1);
  const bool commentAfter =
      !after.isEmpty() && after.front().isSpace() && after.trimmed().startsWith(QLatin1Char('#'));
  if (!after.trimmed().isEmpty() && !commentAfter) {
    throw atLine(path, number,
                 QStringLiteral("há texto depois das aspas do valor da opção %1 (recebeu %2)")
                     .arg(ShownValue(parts.option), ShownValue(rest)));
  }
  parts.value = rest.mid(1, closing - 1);
  return parts;
}

std::vector<FileOption> readOptionsFile(const QString& path, const DreArgumentsCheck& check) {
  const QList<QByteArray> lines = splitLines(readBytes(path));
  std::vector<FileOption> options;
  QSet<QString> given;
  for (qsizetype index = 0; index < lines.size(); ++index) {
    const int number = static_cast<int>(index + 1);
    const QString text = lineText(path, number, lines[index]);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) continue;
    const LineParts parts = lineParts(path, number, text);
    const QString& option = parts.option;

    if (option == kOptionsOption)
      throw atLine(path, number, QStringLiteral("um arquivo de opções não pode indicar outro (--options)"));
    // Help in a job's file would print the help and skip the run the job is for.
    if (option == QLatin1String("--help"))
      throw atLine(path, number, QStringLiteral("a opção --help não pode estar num arquivo de opções"));
    if (given.contains(option)) {
      throw atLine(path, number,
                   QStringLiteral("a opção %1 foi informada mais de uma vez").arg(ShownValue(option)));
    }
    given.insert(option);

    FileOption parsed{{option}, number};
    if (parts.value) {
      if (isFlag(option, check)) {
        throw atLine(path, number,
                     QStringLiteral("a opção %1 não leva valor (recebeu \"%2\")")
                         .arg(ShownValue(option), ShownValue(*parts.value)));
      }
      parsed.arguments << *parts.value;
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
                       .arg(ShownValue(name)));
    }
    if (!givenAfter.contains(name)) expanded << option.arguments;
  }
  return expanded + after;
}

}  // namespace income_statement
