/*
 * Turns the `dre` command line into `DreOptions` and refuses what the report window would not
 * accept. `ParseDreOptions` expands an options file through `ExpandDreOptionsFile`, passing it
 * `ReadDreArguments`, then reads the expanded list again with `ReadDreArguments`. After that it
 * applies the checks that need every option known: a database and at least one output, the
 * by-month limit, dependent options and distinct output files. Small helpers validate each value
 * as it is read and throw `EDreUsage` naming the option and the text received. `DreUsage` builds
 * the help, with the detail options inserted before `--help`.
 */
#include "reports/income_statement/batch/DreOptions.h"

#include "platform/files/OutputTarget.h"
#include "platform/sys/ShownValue.h"
#include "reports/income_statement/batch/DreOptionsFile.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>

namespace income_statement {

namespace {

using sys::ShownValue;

// The dates the report window takes: its edits hold four-digit years, and the day count
// of 30/12/1899 and before stands for an empty edit.
const QDate kFirstDate(1900, 1, 1);
// The last date with a four-digit year.
const QDate kLastDate(9999, 12, 31);
// Each month of --by-month is a whole run of the statement, its rows kept for the outputs:
// twenty years of months is a long run already, centuries would never end.
constexpr int kMostMonths = 240;

// Throws when the option is the last argument. Otherwise it moves `i` onto the value, so the loop
// does not read the value as an option.
QString takeValue(const QStringList& args, qsizetype& i) {
  if (i + 1 >= args.size()) throw EDreUsage(QStringLiteral("a opção %1 exige um valor").arg(args[i]));
  return args[++i];
}

// Two outputs on one file would leave only the last one written.
void refuseSharedOutput(const DreOptions& o) {
  // Each pair is compared once (`k` after `i`), so the four outputs give six comparisons; an
  // output that was not given is skipped.
  const std::pair<const char*, const QString*> outputs[] = {
      {"--pdf", &o.pdf}, {"--json", &o.json}, {"--xlsx", &o.xlsx}, {"--details", &o.details.file}};
  for (size_t i = 0; i < std::size(outputs); ++i) {
    for (size_t k = i + 1; k < std::size(outputs); ++k) {
      const QString& first = *outputs[i].second;
      const QString& second = *outputs[k].second;
      if (first.isEmpty() || second.isEmpty() || !files::IsSameFile(first, second)) continue;
      throw EDreUsage(
          QStringLiteral(
              "as opções %1 e %2 gravariam o mesmo arquivo (\"%3\"); informe um arquivo para cada saída")
              .arg(QLatin1String(outputs[i].first), QLatin1String(outputs[k].first), ShownValue(first)));
    }
  }
}

// Trims the text and refuses anything that is not an `int`, including a number too large for one,
// and anything below `minimum`. " 7 " gives 7; "-1" with a minimum of 0 is refused.
int wholeNumber(const QString& option, const QString& text, int minimum) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  if (!ok || value < minimum) {
    throw EDreUsage(QStringLiteral("a opção %1 exige um número inteiro maior ou igual a %2 (recebeu \"%3\")")
                        .arg(option)
                        .arg(minimum)
                        .arg(ShownValue(text)));
  }
  return value;
}

// A list of whole numbers separated by commas, as the window's memos hold them one per
// line; blanks around a code are allowed, an empty item is not.
QStringList codeList(const QString& option, const QString& text) {
  QStringList codes;
  // An empty or blank text gives an empty list. `--warehouses` refuses it, while the other list
  // options take it as no codes.
  if (text.trimmed().isEmpty()) return codes;
  // Empty items survive the split, so "1,,2" or a trailing comma is refused by `wholeNumber`. Each
  // code is rewritten in canonical form: " 007" becomes "7".
  for (const QString& item : text.split(QLatin1Char(','))) {
    codes << QString::number(wholeNumber(option, item, 0));
  }
  return codes;
}

// A date the window's edits would take, as DD/MM/YYYY; blanks around it (the line break
// a script's `$(...)` or `read` may leave) are dropped.
QString date(const QString& option, const QString& text) {
  // The shape is checked before parsing, so "1/2/2026" is refused for its shape; "31/02/2026"
  // passes the shape and fails on `isValid`.
  static const QRegularExpression shape(
      QRegularExpression::anchoredPattern(QStringLiteral("\\d{2}/\\d{2}/\\d{4}")));
  const QString given = text.trimmed();
  if (!shape.match(given).hasMatch()) {
    throw EDreUsage(QStringLiteral("a opção %1 exige uma data DD/MM/AAAA (recebeu \"%2\")")
                        .arg(option, ShownValue(text)));
  }
  const QDate day = QDate::fromString(given, QStringLiteral("dd/MM/yyyy"));
  if (!day.isValid())
    throw EDreUsage(QStringLiteral("a opção %1 recebeu uma data inválida: %2").arg(option, given));
  if (day < kFirstDate || day > kLastDate) {
    throw EDreUsage(QStringLiteral("a opção %1 aceita datas de %2 a %3 (recebeu %4)")
                        .arg(option, kFirstDate.toString(QStringLiteral("dd/MM/yyyy")),
                             kLastDate.toString(QStringLiteral("dd/MM/yyyy")), given));
  }
  // Returns the trimmed text as given, which already has the shape the edits take.
  return given;
}

// The calendar months the period of the options spans (an empty date is today, as in the
// window); 0 or less when it ends before it starts, which the window refuses.
int monthsOfPeriod(const DreOptions& o) {
  const auto day = [](const QString& text) {
    return text.isEmpty() ? QDate::currentDate() : QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
  };
  const QDate from = day(o.from);
  const QDate to = day(o.to);
  // Counts calendar months, not days: 15/11/2025 to 10/02/2026 gives 12 + 2 - 11 + 1 = 4, the same
  // month gives 1, and 01/03/2026 to 01/01/2026 gives -1.
  return (to.year() - from.year()) * 12 + to.month() - from.month() + 1;
}

// Accepts a single letter of `letters`, trimmed and in either case: "v" gives 'V', while "VB" or
// "" is refused with the list of choices.
QChar oneOf(const QString& option, const QString& text, const QString& letters) {
  const QString upper = text.trimmed().toUpper();
  if (upper.size() != 1 || !letters.contains(upper[0])) {
    QStringList choices;
    for (QChar c : letters) choices << QString(c);
    throw EDreUsage(QStringLiteral("a opção %1 aceita %2 (recebeu \"%3\")")
                        .arg(option, choices.join(QStringLiteral(", ")), ShownValue(text)));
  }
  return upper[0];
}

}  // namespace

DreOptions ReadDreArguments(const QStringList& args) {
  DreOptions o;
  // Holds the options seen so far; values are skipped by `takeValue` and never land here. The
  // repeat check covers only arguments starting with "--", other than `--help`.
  QSet<QString> given;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    // A second value would silently win over the first: which one the user meant is
    // theirs to say.
    if (arg.startsWith(QLatin1String("--")) && arg != QLatin1String("--help") && given.contains(arg))
      throw EDreUsage(QStringLiteral("a opção %1 foi informada mais de uma vez").arg(ShownValue(arg)));
    given.insert(arg);
    if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
      // Reading goes on after `--help`, so a later unknown option or bad value still raises an
      // error.
      o.help = true;
    } else if (arg == QLatin1String("--database")) {
      o.database = takeValue(args, i);
    } else if (arg == QLatin1String("--company")) {
      o.company = wholeNumber(arg, takeValue(args, i), 0);
    } else if (arg == QLatin1String("--local-company")) {
      o.localCompany = wholeNumber(arg, takeValue(args, i), 0);
    } else if (arg == QLatin1String("--from")) {
      o.from = date(arg, takeValue(args, i));
    } else if (arg == QLatin1String("--to")) {
      o.to = date(arg, takeValue(args, i));
    } else if (arg == QLatin1String("--base-date")) {
      o.baseDate = date(arg, takeValue(args, i));
    } else if (arg == QLatin1String("--relative-to")) {
      o.relativeTo = oneOf(arg, takeValue(args, i), QStringLiteral("BEVC"));
    } else if (arg == QLatin1String("--account")) {
      o.account = wholeNumber(arg, takeValue(args, i), 0);
    } else if (arg == QLatin1String("--family")) {
      o.family = wholeNumber(arg, takeValue(args, i), 0);
    } else if (arg == QLatin1String("--group")) {
      o.group = wholeNumber(arg, takeValue(args, i), 0);
    } else if (arg == QLatin1String("--kind")) {
      o.kind = oneOf(arg, takeValue(args, i), QStringLiteral("PMT"));
    } else if (arg == QLatin1String("--warehouses")) {
      // `warehouses` is optional: an unset value means the option was not given, which differs
      // from the empty list refused just below.
      o.warehouses = codeList(arg, takeValue(args, i));
      // The run needs a warehouse; without the option it takes the company's active ones.
      if (o.warehouses->isEmpty())
        throw EDreUsage(
            QStringLiteral("a opção --warehouses exige ao menos um almoxarifado (sem a opção, "
                           "são usados todos os almoxarifados ativos da empresa)"));
    } else if (arg == QLatin1String("--categories")) {
      o.categories = codeList(arg, takeValue(args, i));
    } else if (arg == QLatin1String("--exclude-accounts")) {
      o.excludeAccounts = codeList(arg, takeValue(args, i));
    } else if (arg == QLatin1String("--exclude-groups")) {
      o.excludeGroups = codeList(arg, takeValue(args, i));
    } else if (arg == QLatin1String("--bank-debits")) {
      o.bankDebits = true;
    } else if (arg == QLatin1String("--bank-credits")) {
      o.bankCredits = true;
    } else if (arg == QLatin1String("--by-cost-object")) {
      o.byCostObject = true;
    } else if (arg == QLatin1String("--by-month")) {
      o.byMonth = true;
    } else if (arg == QLatin1String("--language")) {
      o.language = wholeNumber(arg, takeValue(args, i), 1);
      // `takeValue` has advanced `i`, so `args[i]` is now the value, shown in the message.
      if (o.language > 3)
        throw EDreUsage(
            QStringLiteral("a opção --language aceita 1, 2 ou 3 (recebeu \"%1\")").arg(ShownValue(args[i])));
    } else if (arg == QLatin1String("--pdf")) {
      o.pdf = takeValue(args, i);
    } else if (arg == QLatin1String("--json")) {
      o.json = takeValue(args, i);
    } else if (arg == QLatin1String("--xlsx")) {
      o.xlsx = takeValue(args, i);
    } else if (!ReadDreDetailOption(args, i, o.details)) {
      throw EDreUsage(QStringLiteral("opção desconhecida: %1").arg(ShownValue(arg)));
    }
  }
  return o;
}

DreOptions ParseDreOptions(const QStringList& commandLine) {
  // The expanded list is read as a whole, so every later check sees the options of the file and of
  // the command line together.
  const DreOptions o = ReadDreArguments(ExpandDreOptionsFile(commandLine, ReadDreArguments));
  // Help returns before any check, so `dre --help` needs no database.
  if (o.help) return o;
  if (o.database.isEmpty())
    throw EDreUsage(QStringLiteral("informe o banco de dados com --database ARQUIVO"));
  // `details.Any()` is true for `--details` or `--list-lines`; `--detail-of` alone counts as no
  // output.
  if (o.pdf.isEmpty() && o.json.isEmpty() && o.xlsx.isEmpty() && !o.details.Any())
    throw EDreUsage(
        QStringLiteral("informe ao menos uma saída: --pdf, --json, --xlsx, --details ou --list-lines"));
  CheckDreDetailOptions(o.details);
  // The months go only into the JSON and the workbook; the PDF and the details never receive them.
  if (o.byMonth && o.json.isEmpty() && o.xlsx.isEmpty())
    throw EDreUsage(QStringLiteral("a opção --by-month exige --json ou --xlsx"));
  // 01/01/2000 to 31/12/2025 is 312 months and is refused. A period ending before it starts gives
  // zero or fewer months and passes here, left for the window's own checks.
  if (o.byMonth && monthsOfPeriod(o) > kMostMonths) {
    throw EDreUsage(QStringLiteral("a opção --by-month aceita períodos de até %1 meses (o período de %2 a %3 "
                                   "tem %4 meses)")
                        .arg(kMostMonths)
                        .arg(o.from.isEmpty() ? QStringLiteral("hoje") : o.from,
                             o.to.isEmpty() ? QStringLiteral("hoje") : o.to)
                        .arg(monthsOfPeriod(o)));
  }
  // The window offers the credit option only while the debit option is on.
  if (o.bankCredits && !o.bankDebits)
    throw EDreUsage(QStringLiteral("a opção --bank-credits exige --bank-debits"));
  // The window enables the group and the groups to leave out only once a family is chosen.
  if (o.family == 0 && o.group != 0)
    throw EDreUsage(QStringLiteral("a opção --group exige --family (recebeu --group %1)").arg(o.group));
  if (o.family == 0 && !o.excludeGroups.isEmpty()) {
    throw EDreUsage(QStringLiteral("a opção --exclude-groups exige --family (recebeu --exclude-groups %1)")
                        .arg(ShownValue(o.excludeGroups.join(QLatin1Char(',')))));
  }
  // Comes after every other check, so a usage error about the options themselves is reported
  // before one about shared files.
  refuseSharedOutput(o);
  return o;
}

QString DreUsage() {
  QString usage = QStringLiteral(
      "Uso: dre --database ARQUIVO [opções] (--pdf SAIDA.pdf | --json SAIDA.json | --xlsx SAIDA.xlsx |\n"
      "           --details SAIDA | --list-lines)...\n"
      "Emite o Demonstrativo do Resultado do Exercício sem tela, com as mesmas verificações e\n"
      "consultas da janela do relatório.\n"
      "\n"
      "  --database ARQUIVO        banco de dados do ERP (obrigatório)\n"
      "  --company N               empresa (padrão: a empresa da sessão, 1); deve estar entre\n"
      "                            as empresas que o usuário do sistema (USER ou, sem ela, o\n"
      "                            nome da conta) pode ver, concedidas com \"erpdb grant\"\n"
      "  --local-company N         empresa local (padrão 0: todas)\n"
      "  --from DD/MM/AAAA         início do período (padrão: hoje; de 01/01/1900 a 31/12/9999,\n"
      "                            como as demais datas)\n"
      "  --to DD/MM/AAAA           fim do período (padrão: hoje)\n"
      "  --base-date DD/MM/AAAA    data base (padrão: hoje)\n"
      "  --relative-to B|E|V|C     período relativo a Baixa, Emissão, Vencimento ou Criação\n"
      "                            (padrão V)\n"
      "  --account N               conta contábil (padrão 0: todas)\n"
      "  --family N                família (padrão 0: todas)\n"
      "  --group N                 grupo (padrão 0: todos; exige --family)\n"
      "  --kind P|M|T              grupos do tipo Produtos, Materiais e Serviços ou Todos\n"
      "                            (padrão P)\n"
      "  --warehouses 1,2,...      almoxarifados do estoque (padrão: todos os ativos da empresa)\n"
      "  --categories 1,2,...      categorias de compra (padrão: todas)\n"
      "  --exclude-accounts 1,...  contas a desconsiderar (padrão: nenhuma)\n"
      "  --exclude-groups 1,...    grupos a desconsiderar (padrão: nenhum; exige --family)\n"
      "  --bank-debits             imprime a movimentação bancária débito\n"
      "  --bank-credits            imprime a movimentação bancária crédito (exige --bank-debits)\n"
      "  --by-cost-object          quebra as despesas por objeto de custo\n"
      "  --by-month                acrescenta o demonstrativo de cada mês do período ao --json\n"
      "                            (\"months\") e ao --xlsx (planilha \"Mensal\"); exige um deles e\n"
      "                            um período de até 240 meses\n"
      "  --options ARQUIVO         lê opções de um arquivo, uma por linha (\"--from 01/01/2026\");\n"
      "                            # inicia um comentário; um valor entre aspas (\"a #1.pdf\")\n"
      "                            vale como escrito; as opções informadas depois de\n"
      "                            --options prevalecem sobre as do arquivo\n"
      "  --language 1|2|3          idioma: 1 português (padrão), 2 espanhol, 3 inglês\n"
      "  --pdf ARQUIVO             grava as páginas do relatório em PDF\n"
      "  --json ARQUIVO            grava as linhas das seis consultas em JSON\n"
      "  --xlsx ARQUIVO            grava o demonstrativo numa planilha\n"
      "  --help                    mostra esta ajuda\n"
      "\n"
      "Saída: 0 concluído; 1 erro (mensagem traduzida pelo servidor); 2 uma verificação dos\n"
      "parâmetros falhou ou a linha de comando é inválida; 3 não há dados para os parâmetros.\n");
  // The documents of the lines, after the other outputs.
  usage.insert(usage.indexOf(QLatin1String("  --help ")), DreDetailUsage());
  return usage;
}

}  // namespace income_statement
