// erpdb: creates ERP database files and runs Oracle-dialect SQL against them.
#include "host/SystemUser.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/FileName.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "plugin/SecretFile.h"
#include "server/ErpServer.h"
#include "server/RoleSecurity.h"
#include "server/demo/DemoData.h"
#include "server/tools/CompanyAccess.h"
#include "server/tools/SqlScript.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// Exit status for a failed script and for any exception other than UsageError in main; kUsageError
// is the status for a wrong command line.
constexpr int kSqlFailed = 1;
constexpr int kUsageError = 2;
// Scale 1 holds a few thousand rows per large table; beyond this the file would take
// hundreds of gigabytes and days to build.
constexpr int kLargestDemoScale = 10000;

constexpr char kUsage[] = R"(Uso:
  erpdb create [--demo] [--scale N] [--seed N] [--role-password-file F] ARQUIVO
      Cria o banco de dados ARQUIVO (não pode existir) com o esquema vazio, ou com os dados
      de demonstração (--demo; --scale multiplica o volume, --seed escolhe outro conjunto).
      A senha do papel NORVA_USER vem do arquivo F (legível só pelo dono) ou da variável de
      ambiente NORVA_ROLE_PASSWORD; sem nenhum dos dois, o papel recebe uma senha aleatória
      que ninguém conhece (defina-a depois com set-role-password).
      Com --demo, quem cria o banco (o usuário do sistema: a variável USER ou, sem ela, o
      nome da conta) também pode ver todas as empresas, e o comando lista que usuário pode
      ver que empresa. Os usuários fixos da demonstração (NORVA, que vê todas, e MSOUZA, que
      vê só a filial 2) ficam como estão.
  erpdb sql [--user NOME] ARQUIVO [-c "comando"]
      Executa comandos no dialeto Oracle numa única conexão (usuário padrão NORVA): o de -c,
      ou os da entrada padrão, um por linha. O ';' final de um comando SQL é opcional; um
      bloco anônimo ocupa uma linha, de BEGIN até END;. Linhas vazias e iniciadas por "--"
      são ignoradas.
      Cada consulta imprime uma linha de cabeçalho com os nomes das colunas (mesmo sem
      linhas) e uma linha por registro, colunas separadas por " | ". Nulo sai vazio; números
      como o Oracle os escreve, com o separador decimal da sessão; datas como dd/mm/aaaa,
      seguidas de hh:nn:ss quando a hora não é meia-noite.
      As alterações ficam pendentes numa transação, como no Oracle, até um COMMIT ou ROLLBACK
      (também os de um bloco); um comando DDL (CREATE, ALTER, DROP, TRUNCATE, GRANT, ...)
      confirma antes as alterações pendentes, mesmo quando o servidor embutido o recusa.
      Se a entrada termina sem COMMIT, as alterações pendentes são desfeitas (ROLLBACK), o
      que é dito na saída de erro, e o código de saída é 1. Com -c, confirme no próprio
      comando: -c "BEGIN UPDATE ...; COMMIT; END;".
      Um comando com erro imprime a mensagem ORA- na saída de erro, desfaz as alterações
      pendentes (ROLLBACK) e encerra com código 1.
  erpdb set-role-password ARQUIVO
      Lê a nova senha do papel NORVA_USER da entrada padrão (primeira linha).
  erpdb set-clock-offset ARQUIVO DIAS
      Desloca o relógio do servidor (SYSDATE) em DIAS (pode ser fracionário ou negativo).
  erpdb grant ARQUIVO USUARIO EMPRESA[,EMPRESA...]
      Deixa o usuário do ERP USUARIO ver as empresas da lista (códigos separados por
      vírgula, por exemplo 1,2). O nome vale sem distinção de maiúsculas. Conceder o que o
      usuário já tem não muda nada. Uma empresa não cadastrada recusa o comando inteiro.
  erpdb revoke ARQUIVO USUARIO EMPRESA[,EMPRESA...]
      Retira do usuário o acesso às empresas da lista. Se ele não tinha acesso a alguma
      delas, o comando diz quais e não altera nada (código de saída 1).
      Os dois comandos mostram, ao final, as empresas que o usuário pode ver. Saem com 0
      quando feito; 1 para um arquivo que não existe, uma empresa não cadastrada ou um
      acesso que não existe para retirar; 2 para um usuário vazio ou uma lista inválida.
  erpdb --help
)";

// A separate type, so that main can tell a wrong command line, which is answered with the usage
// text and code 2, from any other failure.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

void PrintLine(std::ostream& stream, const QString& text) { stream << text.toStdString() << '\n'; }

// Advances i past the option's value, so the caller's loop skips it. For example, args
// {"--scale","3"} with i at 0 returns "3" and leaves i at 1. An option given as the last argument
// is a usage error.
QString TakeValue(const QStringList& args, int& i) {
  if (i + 1 >= args.size()) throw UsageError("a opção " + args[i].toStdString() + " exige um valor");
  return args[++i];
}

// toInt fails on text such as "2x" or "". Zero and negatives are refused too, so "0" and "-1" are
// usage errors that name the option.
int PositiveNumber(const QString& text, const char* option) {
  bool ok = false;
  const int value = text.toInt(&ok);
  if (!ok || value < 1) throw UsageError(std::string(option) + " exige um número inteiro positivo");
  return value;
}

// Keeps the bytes before the first line feed and drops one trailing carriage return, so
// "abc\r\nxyz" gives "abc". With no line feed, the whole buffer is the line.
QString FirstLine(const QByteArray& bytes) {
  QByteArray line = bytes;
  const qsizetype end = line.indexOf('\n');
  if (end >= 0) line.truncate(end);
  if (line.endsWith('\r')) line.chop(1);
  return QString::fromUtf8(line);
}

// The password file follows the module's rule for secret files.
QString ReadPasswordFile(const QString& path) {
  return plugin::ReadSecretLine(path,
                                QStringLiteral("de senha do papel %1").arg(QLatin1String(server::kErpRole)));
}

// The first line of standard input, read no further than its line break and refused at
// once when it is longer than a password file may be: a password is a line, not a stream
// to hold in memory.
QByteArray ReadFirstInputLine() {
  const QString tooLong =
      QStringLiteral("a senha lida da entrada padrão passa de %1 bytes, o limite de um arquivo de senha")
          .arg(plugin::kLargestSecret);
  // A regular file has a size that can be checked before reading: one larger than kLargestSecret
  // fails even when its first line is short. For pipes and terminals the loop below enforces the
  // limit.
  struct stat input {};
  if (::fstat(STDIN_FILENO, &input) == 0 && S_ISREG(input.st_mode) &&
      input.st_size > plugin::kLargestSecret) {
    throw std::runtime_error(tooLong.toStdString());
  }
  QByteArray line;
  char byte = 0;
  for (;;) {
    // Reads one byte at a time, so nothing past the line break is taken from the descriptor and
    // the rest of standard input stays unread.
    const ssize_t count = ::read(STDIN_FILENO, &byte, 1);
    // A read interrupted by a signal is retried, not reported.
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      // errno is copied first so the calls that follow cannot change what strerror reports.
      const int error = errno;
      plugin::Wipe(line);
      throw std::runtime_error(QStringLiteral("não foi possível ler a entrada padrão: %1")
                                   .arg(QString::fromLocal8Bit(std::strerror(error)))
                                   .toStdString());
    }
    // End of input before any line feed still returns what was read, so an empty input gives an
    // empty password.
    if (count == 0 || byte == '\n') break;
    // The check comes before append, so a line of exactly kLargestSecret bytes is accepted and
    // only one more byte fails it.
    if (line.size() >= plugin::kLargestSecret) {
      plugin::Wipe(line);
      throw std::runtime_error(tooLong.toStdString());
    }
    line.append(byte);
  }
  // Clears the last byte read, which may be a character of the password.
  byte = 0;
  return line;
}

QString ReadPasswordFromStdin() {
  // Only a terminal gets a prompt and has its echo turned off; a pipe or a file is read silently.
  const bool terminal = ::isatty(STDIN_FILENO) == 1;
  termios saved{};
  if (terminal) {
    std::cerr << "Senha do papel " << server::kErpRole << ": " << std::flush;
    ::tcgetattr(STDIN_FILENO, &saved);
    termios silent = saved;
    // Clearing ECHO keeps the typed password off the screen, and saved keeps the original modes to
    // put back.
    silent.c_lflag &= ~tcflag_t(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &silent);
  }
  // The terminal gets its echo back whatever the reading does.
  struct RestoreEcho {
    bool terminal;
    const termios& saved;
    // Runs on return and also when ReadFirstInputLine throws, so echo comes back in both cases.
    // The newline stands in for the one the unechoed Enter did not show.
    ~RestoreEcho() {
      if (!terminal) return;
      ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
      std::cerr << '\n';
    }
  } restore{terminal, saved};
  QByteArray line = ReadFirstInputLine();
  // ReadFirstInputLine already stopped at the line feed, so this only decodes the bytes and drops
  // a trailing carriage return.
  const QString password = FirstLine(line);
  // The raw bytes are wiped once the QString holds the password.
  plugin::Wipe(line);
  return password;
}

int Create(const QStringList& args) {
  bool demo = false;
  std::optional<int> scale;
  std::optional<int> seed;
  QString passwordFile;
  QString path;
  // Options may come in any order around the single file name; a second bare argument, or an
  // unknown "--" option, is refused.
  for (int i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (arg == QLatin1String("--demo")) {
      demo = true;
    } else if (arg == QLatin1String("--scale")) {
      scale = PositiveNumber(TakeValue(args, i), "--scale");
      if (*scale > kLargestDemoScale)
        throw UsageError("--scale aceita no máximo " + std::to_string(kLargestDemoScale));
    } else if (arg == QLatin1String("--seed")) {
      seed = PositiveNumber(TakeValue(args, i), "--seed");
    } else if (arg == QLatin1String("--role-password-file")) {
      passwordFile = TakeValue(args, i);
    } else if (arg.startsWith(QLatin1String("--")) || !path.isEmpty()) {
      throw UsageError("argumento inesperado: " + arg.toStdString());
    } else {
      path = arg;
    }
  }
  if (path.isEmpty()) throw UsageError("informe o arquivo do banco de dados");
  // Checked after the loop, so "--scale 2 --demo" is accepted in either order.
  if ((scale || seed) && !demo) throw UsageError("--scale e --seed valem só com --demo");

  QString password;
  bool randomPassword = false;
  // The password comes from the file first, then from a non-empty NORVA_ROLE_PASSWORD, and
  // otherwise is random; a random password is reported on stderr after creation.
  if (!passwordFile.isEmpty()) {
    password = ReadPasswordFile(passwordFile);
  } else if (!qEnvironmentVariableIsEmpty("NORVA_ROLE_PASSWORD")) {
    password = qEnvironmentVariable("NORVA_ROLE_PASSWORD");
  } else {
    password = server::RandomRolePassword();
    randomPassword = true;
  }

  server::DatabaseFiller fill;
  if (demo) {
    server::demo::DemoOptions options;
    if (scale) options.scale = *scale;
    if (seed) options.seed = std::uint64_t(*seed);
    // The demo is for whoever creates it: that user sees its companies at once.
    fill = [options, creator = host::SystemUserName()](const QString& building) {
      server::demo::GenerateDemoData(building, options);
      erpdb::GrantDemoCompaniesToCreator(building, creator);
    };
  }
  server::CreateDatabase(path, password, fill);
  PrintLine(std::cout, QStringLiteral("Banco de dados criado: %1").arg(path));
  // The listing is read back from the finished file, so it shows what the creator may now see.
  if (demo)
    for (const QString& line : erpdb::CompanyAccessLines(path)) PrintLine(std::cout, line);
  if (randomPassword) {
    PrintLine(std::cerr, QStringLiteral("O papel %1 recebeu uma senha aleatória; defina a senha com "
                                        "\"erpdb set-role-password %2\".")
                             .arg(QLatin1String(server::kErpRole), path));
  }
  return 0;
}

int Sql(const QStringList& args) {
  QString user = QStringLiteral("NORVA");
  QString path;
  std::optional<QString> command;
  for (int i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (arg == QLatin1String("--user")) {
      user = TakeValue(args, i);
    } else if (arg == QLatin1String("-c")) {
      command = TakeValue(args, i);
    } else if (arg.startsWith(QLatin1Char('-')) || !path.isEmpty()) {
      throw UsageError("argumento inesperado: " + arg.toStdString());
    } else {
      path = arg;
    }
  }
  if (path.isEmpty()) throw UsageError("informe o arquivo do banco de dados");

  db::sqlite::SqliteConnection connection(path, user, {server::ErpServerExtension()});
  // With -c, that one command is the script and standard input is not read.
  erpdb::LineSource lines = [&command] { return std::exchange(command, std::nullopt); };
  if (!command) {
    // Without -c, each call yields one line of standard input, and end of input ends the script.
    lines = []() -> std::optional<QString> {
      std::string line;
      if (!std::getline(std::cin, line)) return std::nullopt;
      return QString::fromStdString(line);
    };
  }
  return erpdb::RunScript(connection, lines, std::cout, std::cerr) ? 0 : kSqlFailed;
}

// A database file to change must be there before anything is asked of the user.
void RequireDatabaseFile(const QString& path) {
  // A missing name and a path that is not a regular file get different messages; either one stops
  // the command before it reads a password or changes anything.
  struct stat status {};
  if (::stat(db::sqlite::EncodeFileName(path).constData(), &status) != 0) {
    throw std::runtime_error(QStringLiteral("o banco de dados '%1' não existe; crie-o com \"erpdb create\"")
                                 .arg(path)
                                 .toStdString());
  }
  if (!S_ISREG(status.st_mode)) {
    throw std::runtime_error(
        QStringLiteral("'%1' não é um arquivo de banco de dados").arg(path).toStdString());
  }
}

int SetRolePassword(const QStringList& args) {
  if (args.size() != 1) throw UsageError("uso: erpdb set-role-password ARQUIVO");
  // The file is checked before the password is read, so a wrong path is reported without a prompt.
  RequireDatabaseFile(args[0]);
  const QString password = ReadPasswordFromStdin();
  server::SetRolePassword(args[0], QLatin1String(server::kErpRole), password);
  PrintLine(std::cout, QStringLiteral("Senha do papel %1 definida.").arg(QLatin1String(server::kErpRole)));
  return 0;
}

int SetClockOffset(const QStringList& args) {
  if (args.size() != 2) throw UsageError("uso: erpdb set-clock-offset ARQUIVO DIAS");
  RequireDatabaseFile(args[0]);
  QString text = args[1];
  bool ok = false;
  // A comma counts as the decimal point, so "1,5" and "1.5" both give 1.5 days. replace edits only
  // the copy in text, and args[1] stays as typed for the message.
  const double days = text.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  if (!ok || !std::isfinite(days))
    throw UsageError("DIAS deve ser um número finito: " + args[1].toStdString());
  server::SetClockOffset(args[0], days);
  return 0;
}

// The first argument picks the command and the rest goes to it; grant and revoke share one
// function, told apart by its first argument.
int Dispatch(const QStringList& args) {
  if (args.isEmpty()) throw UsageError("informe um comando");
  const QString command = args.front();
  const QStringList rest = args.mid(1);
  if (command == QLatin1String("--help") || command == QLatin1String("-h") ||
      command == QLatin1String("help")) {
    std::cout << kUsage;
    return 0;
  }
  if (command == QLatin1String("create")) return Create(rest);
  if (command == QLatin1String("sql")) return Sql(rest);
  if (command == QLatin1String("set-role-password")) return SetRolePassword(rest);
  if (command == QLatin1String("set-clock-offset")) return SetClockOffset(rest);
  if (command == QLatin1String("grant")) return erpdb::ChangeCompanyAccess(false, rest, std::cout, std::cerr);
  if (command == QLatin1String("revoke")) return erpdb::ChangeCompanyAccess(true, rest, std::cout, std::cerr);
  throw UsageError("comando desconhecido: " + command.toStdString());
}

}  // namespace

// Every argument after the program name is decoded as a file name, options included.
int main(int argc, char* argv[]) {
  QStringList args;
  // File names are the file system's bytes, whatever the locale says.
  for (int i = 1; i < argc; ++i) args << db::sqlite::DecodeFileName(QByteArray(argv[i]));
  try {
    return Dispatch(args);
  } catch (const UsageError& e) {
    std::cerr << "erpdb: " << e.what() << "\n\n" << kUsage;
    return kUsageError;
  } catch (const std::exception& e) {
    // Any other exception, such as a database or file error, prints only its message and exits
    // with 1.
    std::cerr << "erpdb: " << e.what() << '\n';
    return kSqlFailed;
  }
}
