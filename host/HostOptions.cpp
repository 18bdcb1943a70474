/*
 * Turns the host's command-line arguments into HostOptions in one left-to-right pass, throwing
 * EUsageError with a Portuguese message at the first problem instead of returning partial options.
 * An option that carries a value consumes the next argument through takeValue, which moves the
 * loop's shared index. Numeric values pass through wholeNumber with a lower bound. HostUsage,
 * DisplayAvailable and DefaultDatabasePath are standalone helpers that main uses around the parse.
 */
#include "host/HostOptions.h"

#include "platform/sys/ShownValue.h"

#include <QDir>
#include <QSet>

namespace host {

namespace {

// Leaves i on the value, so the caller's ++i lands on the next option: for {"--company", "2"} and
// i = 0 it returns "2" with i = 1. An option in last place has no value and throws, naming that
// option.
QString takeValue(const QStringList& args, int& i) {
  if (i + 1 >= args.size()) throw EUsageError(QStringLiteral("a opção %1 exige um valor").arg(args[i]));
  return args[++i];
}

// toInt sets ok to false for empty text, non-digits and numbers beyond int, so "", "abc" and
// "99999999999" throw just like a number below minimum. With minimum 0, "--close-after-ms 0"
// passes.
int wholeNumber(const QString& option, const QString& text, int minimum) {
  bool ok = false;
  const int value = text.toInt(&ok);
  if (!ok || value < minimum) {
    throw EUsageError(
        QStringLiteral("a opção %1 exige um número inteiro maior ou igual a %2 (recebeu \"%3\")")
            .arg(option)
            .arg(minimum)
            .arg(sys::ShownValue(text)));
  }
  return value;
}

}  // namespace

HostOptions ParseHostOptions(const QStringList& args) {
  HostOptions options;
  // Holds option names only. takeValue consumes each value before the loop reaches it, so a value
  // that equals an option name is never counted as a repeat of that option.
  QSet<QString> given;
  for (int i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    // A second value would silently win over the first: which one the user meant is
    // theirs to say.
    if (arg != QLatin1String("--help") && arg != QLatin1String("-h") && given.contains(arg))
      throw EUsageError(QStringLiteral("a opção %1 foi informada mais de uma vez").arg(sys::ShownValue(arg)));
    given.insert(arg);
    if (arg == QLatin1String("--database")) {
      options.database = takeValue(args, i);
      // An empty path would be taken for no option at all, and the demo database made.
      if (options.database.trimmed().isEmpty()) {
        throw EUsageError(
            QStringLiteral("a opção --database exige o caminho do arquivo do banco de dados (recebeu \"%1\")")
                .arg(sys::ShownValue(options.database)));
      }
    } else if (arg == QLatin1String("--language")) {
      // The plug-in has texts for these three only; another number would leave it in
      // whatever language it had.
      options.language = wholeNumber(arg, takeValue(args, i), 1);
      // wholeNumber has already rejected values below 1, so only the upper bound is left to check.
      // args[i] is now the value, because takeValue advanced i.
      if (options.language > 3) {
        throw EUsageError(QStringLiteral("a opção --language aceita 1, 2 ou 3 (recebeu \"%1\")")
                              .arg(sys::ShownValue(args[i])));
      }
    } else if (arg == QLatin1String("--company")) {
      options.company = wholeNumber(arg, takeValue(args, i), 1);
    } else if (arg == QLatin1String("--non-modal")) {
      options.modal = false;
    } else if (arg == QLatin1String("--open-report")) {
      options.openReport = true;
    } else if (arg == QLatin1String("--trace")) {
      options.trace = true;
    } else if (arg == QLatin1String("--close-after-ms")) {
      options.closeAfterMs = wholeNumber(arg, takeValue(args, i), 0);
    } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
      options.help = true;
    } else {
      throw EUsageError(QStringLiteral("opção desconhecida: %1").arg(sys::ShownValue(arg)));
    }
  }
  // --help does not end the walk, so an unknown option after it still throws.
  return options;
}

QString HostUsage() {
  return QStringLiteral(
      "Uso: erp-host [opções]\n"
      "Aplicativo hospedeiro do ERP: abre o banco de dados, carrega o módulo do Demonstrativo do\n"
      "Resultado do Exercício (libDemonstrativoResultado.so, ao lado do executável) e oferece o\n"
      "relatório no menu.\n"
      "\n"
      "  --database ARQUIVO   banco de dados do ERP (padrão: o banco de demonstração\n"
      "                       <bin>/../demo/erp.db, criado com dados de demonstração se faltar)\n"
      "  --language N         idioma passado ao módulo: 1 português (padrão), 2 espanhol, 3 inglês\n"
      "  --company N          empresa padrão da sessão (padrão 1)\n"
      "  --non-modal          abre a janela do relatório sem bloquear o hospedeiro\n"
      "  --open-report        abre a janela do relatório ao iniciar\n"
      "  --trace              mostra na saída padrão cada passo da conversa com o módulo\n"
      "  --close-after-ms N   fecha as janelas do módulo N ms depois de abertas e encerra\n"
      "                       (para testes e demonstrações sem intervenção)\n"
      "  --help               mostra esta ajuda\n");
}

// A variable that is set but empty counts as absent. Any one non-empty value is enough.
bool DisplayAvailable(const QProcessEnvironment& environment) {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    if (!environment.value(QLatin1String(name)).isEmpty()) return true;
  }
  return false;
}

QString DefaultDatabasePath(const QString& executableDirectory) {
  // cleanPath folds the "..": "/opt/erp/bin" gives "/opt/erp/demo/erp.db".
  return QDir::cleanPath(QDir(executableDirectory).filePath(QStringLiteral("../demo/erp.db")));
}

}  // namespace host
