#include "reports/income_statement/batch/DreRun.h"

#include "forms/NumEdit.h"
#include "forms/ReplacingFile.h"
#include "host/HostSession.h"
#include "host/SystemUser.h"
#include "platform/db/Query.h"
#include "platform/db/sqlite/FileName.h"
#include "platform/db/sqlite/OracleErrors.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "platform/files/OutputFile.h"
#include "platform/files/OutputTarget.h"
#include "platform/report/Report.h"
#include "platform/report/devices/PdfDevice.h"
#include "platform/sys/Format.h"
#include "platform/sys/ShownValue.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Exceptions.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StdCtrls.h"
#include "plugin/LibraryModule.h"
#include "reports/income_statement/BatchMessages.h"
#include "reports/income_statement/IncomeStatementReport.h"
#include "reports/income_statement/MonthlySheet.h"
#include "reports/income_statement/StatementMonths.h"
#include "reports/income_statement/StatementWorkbook.h"
#include "reports/income_statement/Statements.h"
#include "reports/income_statement/U_RDemonstrativoResultadoExercicio.h"
#include "reports/income_statement/batch/QueryJson.h"
#include "server/ErpServer.h"

#include <sys/stat.h>
#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace income_statement {

namespace {

// A check of the window refused the parameters; its messages were shown already.
class ECheckFailed : public std::runtime_error {
 public:
  ECheckFailed() : std::runtime_error("verificação") {}
};

// The window with its report going nowhere: the run stops once the layout is adapted
// to the options, and the batch takes the pages from there.
class TF_RDemonstrativoResultadoExercicioLote : public TF_RDemonstrativoResultadoExercicio {
 public:
  bool Pronto() const { return pronto_; }

 protected:
  void ImprimeRelatorio(ui::TObject*) override {
    AjustaRelatorio();
    pronto_ = true;
  }

 private:
  bool pronto_ = false;
};

// The companies `user` may see, as the server decides (the window's company list), on a
// connection of its own: a company that does not exist is refused before any session.
QList<int> companiesSeen(const QString& database, const QString& user) {
  db::sqlite::SqliteConnection connection(database, user, {server::ErpServerExtension()});
  const db::ResultSet result = connection.execute(
      QStringLiteral("select codigo_empresa from norva_fis.empresa "
                     "where norva.permissao_empresa(codigo_empresa) = 1 order by codigo_empresa"),
      {});
  QList<int> codes;
  for (const auto& row : result.rows) codes << static_cast<int>(std::get<double>(row[0]));
  return codes;
}

// A company the user may not see, told with what the user may see, or with how the
// administrator grants a company to a user who sees none. `kind` is "Empresa" or
// "Empresa local".
QString companyNotSeen(const QString& kind, int company, const QString& user, const QList<int>& seen,
                       const QString& database) {
  const QString refused = QStringLiteral("%1 %2 não está entre as empresas que o usuário %3 pode ver")
                              .arg(kind)
                              .arg(company)
                              .arg(user);
  if (seen.isEmpty()) {
    return refused + QStringLiteral(
                         ": ele não pode ver nenhuma empresa. O administrador do sistema concede o "
                         "acesso com \"erpdb grant %1 %2 <empresa>\".")
                         .arg(database, user);
  }
  QStringList codes;
  for (const int code : seen) codes << QString::number(code);
  return refused + QStringLiteral(" (%1).").arg(codes.join(QLatin1String(", ")));
}

void say(std::FILE* err, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), err);
  std::fputc('\n', err);
  std::fflush(err);
}

// The server's wording of an error, as the error dialog shows it; the raw text when the
// server cannot be asked.
QString translated(const std::exception& error) {
  const QString raw = QString::fromUtf8(error.what());
  try {
    db::Query query(QStringLiteral("Data_Base"));
    query.SQL().Add(QStringLiteral("select norva.pkg_erro.mensagem_erro(:1) mensagem from dual"));
    query.ParamByName(QStringLiteral("1")).SetAsString(raw);
    query.Open();
    const QString text = query.FieldByName(QStringLiteral("mensagem")).AsString();
    return text.isEmpty() ? raw : text;
  } catch (...) {
    return raw;
  }
}

// The options' dates were checked when the command line was read.
sys::TDateTime dateOption(const QString& text) {
  const QDate date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
  return sys::EncodeDate(date.year(), date.month(), date.day());
}

// The connection's messages about its file speak of the host's setting; a dre user
// names the file with --database.
QString asDreMessage(const QString& connectionMessage) {
  return db::sqlite::NamedByOption(connectionMessage, QStringLiteral("--database"));
}

// The first code of `codes` the table has no row for: the window takes any code typed in
// its lists, but a code that names nothing would silently count nothing.
std::optional<QString> firstUnknownCode(const QStringList& codes, const QString& existsSql) {
  db::Query query(QStringLiteral("Data_Base"));
  query.SQL().Add(existsSql);
  for (const QString& code : codes) {
    query.Close();
    query.ParamByName(QStringLiteral("codigo")).SetAsFloat(code.toDouble());
    query.Open();
    if (query.IsEmpty()) return code;
  }
  return std::nullopt;
}

// The outputs the options name, each reserved beside its target before any work, so an
// unwritable target is told at once. They are published together: all or none.
struct Outputs {
  std::unique_ptr<files::OutputFile> pdf, json, xlsx, details;
  explicit Outputs(const DreOptions& o) {
    if (!o.pdf.isEmpty()) pdf = std::make_unique<files::OutputFile>(o.pdf);
    if (!o.json.isEmpty()) json = std::make_unique<files::OutputFile>(o.json);
    if (!o.xlsx.isEmpty()) xlsx = std::make_unique<files::OutputFile>(o.xlsx);
    if (!o.details.file.isEmpty()) details = std::make_unique<files::OutputFile>(o.details.file);
  }
  void Publish() {
    std::vector<files::OutputFile*> all;
    for (files::OutputFile* output : {json.get(), pdf.get(), xlsx.get(), details.get()})
      if (output) all.push_back(output);
    files::PublishTogether(all);
  }
};

// An output that would overwrite the database it is computed from, or one of the files
// SQLite keeps beside it (replacing the write-ahead log under a live database loses its
// committed transactions); empty when none does.
QString outputOnDatabase(const DreOptions& o) {
  const std::pair<const char*, const QString*> outputs[] = {
      {"--json", &o.json}, {"--pdf", &o.pdf}, {"--xlsx", &o.xlsx}, {"--details", &o.details.file}};
  const QStringList companions = db::sqlite::DatabaseCompanionFiles(o.database);
  for (const auto& [option, path] : outputs) {
    if (path->isEmpty()) continue;
    if (files::IsSameFile(*path, o.database))
      return QStringLiteral("A saída %1 '%2' é o próprio banco de dados '%3'; escolha outro arquivo.")
          .arg(QLatin1String(option), sys::ShownValue(*path), sys::ShownValue(o.database));
    for (const QString& companion : companions) {
      if (!files::IsSameFile(*path, companion)) continue;
      return QStringLiteral(
                 "A saída %1 '%2' é um arquivo auxiliar do banco de dados '%3' (%4, que o SQLite "
                 "mantém ao lado dele); escolha outro arquivo.")
          .arg(QLatin1String(option), sys::ShownValue(*path), sys::ShownValue(o.database),
               companion.mid(companion.lastIndexOf(QLatin1Char('-'))));
    }
  }
  return {};
}

class Run {
 public:
  Run(const DreOptions& options, std::FILE* err, bool progress)
      : o_(options), err_(err), progress_(progress) {}

  int Execute();

 private:
  void stage(const QString& text) {
    if (progress_) say(err_, text);
  }
  // Every message a check showed, on the error stream; true when there was one.
  bool reportMessages() {
    for (const QString& line : messages_.Lines()) say(err_, line);
    const bool any = !messages_.Empty();
    messages_.Clear();
    return any;
  }
  // Runs one step of the form; a check that spoke (with or without the silent abort)
  // refuses the run.
  template <class F>
  void check(F&& step) {
    try {
      step();
    } catch (const ui::EAbort&) {
      reportMessages();
      throw ECheckFailed();
    }
    if (reportMessages()) throw ECheckFailed();
  }
  void fillWindow();
  // The refusal of a company (or local company) the user may not see.
  QString companyRefusal(const QString& kind, int company) const {
    return companyNotSeen(kind, company, user_, companiesSeen(o_.database, user_), o_.database);
  }
  [[noreturn]] void refuseCompany(const QString& kind, int company) {
    say(err_, companyRefusal(kind, company));
    throw ECheckFailed();
  }
  void refuseUnknownCodes();
  QJsonObject statementJson() const;
  QJsonObject runJson() const;
  void runMonths();
  void writePdf(files::OutputFile& file);
  void writeXlsx(files::OutputFile& file);

  const DreOptions& o_;
  QString user_;  // the system user the run connects as
  std::FILE* err_;
  bool progress_;
  BatchMessages messages_;
  TF_RDemonstrativoResultadoExercicioLote* window_ = nullptr;
  // With --by-month: each month's queries (for --json) and lines (for --xlsx).
  QJsonArray monthsJson_;
  std::optional<MonthlyStatement> months_;
};

void Run::fillWindow() {
  TF_RDemonstrativoResultadoExercicioLote& w = *window_;
  // Before the window: it would tell a user who sees no company in its own words, which
  // cannot name the database.
  if (companiesSeen(o_.database, user_).isEmpty())
    refuseCompany(QStringLiteral("Empresa"), o_.company.value_or(1));
  check([&] { w.FormShow(&w); });

  const double company = w.Q_Empresa.Active() && !w.Q_Empresa.IsEmpty()
                             ? w.Q_Empresa.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsFloat()
                             : 0;
  const sys::Variant chosen = w.cbxEmpresa->KeyValue();
  const double chosenCode = chosen.isNull() || chosen.isEmpty() ? 0 : chosen.toDouble();
  // The company must be one of the list the user may see, and the list on its row.
  if (chosenCode == 0 || chosenCode != company || (o_.company && *o_.company != company))
    refuseCompany(QStringLiteral("Empresa"), o_.company ? *o_.company : static_cast<int>(chosenCode));
  if (o_.localCompany != 0) {
    w.cbxEmpresaLocal->SetKeyValue(sys::Variant::fromInteger(o_.localCompany));
    if (w.Q_EmpresaLocal.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsFloat() != o_.localCompany)
      refuseCompany(QStringLiteral("Empresa local"), o_.localCompany);
  }
  if (!o_.from.isEmpty()) w.Edt_DataInicio->SetDate(dateOption(o_.from));
  if (!o_.to.isEmpty()) w.Edt_DataFim->SetDate(dateOption(o_.to));
  if (!o_.baseDate.isEmpty()) w.Edt_DataBase->SetDate(dateOption(o_.baseDate));
  w.cxRadioGroup1->SetItemIndex(static_cast<int>(w.cxRadioGroup1->Values().indexOf(QString(o_.relativeTo))));
  w.RdG_GrupoTipo->SetItemIndex(static_cast<int>(w.RdG_GrupoTipo->Values().indexOf(QString(o_.kind))));

  // Each code is checked as leaving its field would; a code's check may empty the list
  // that depends on it, so the lists come after their codes.
  w.Edt_ContaContabil->SetValue(o_.account);
  check([&] { w.Edt_ContaContabilExit(w.Edt_ContaContabil); });
  w.Edt_Familia->SetValue(o_.family);
  check([&] { w.Edt_FamiliaExit(w.Edt_Familia); });
  w.Edt_Grupo->SetValue(o_.group);
  check([&] { w.Edt_GrupoExit(w.Edt_Grupo); });

  if (o_.warehouses) w.MAlmoxarifado->Lines().SetText(o_.warehouses->join(QLatin1Char('\n')));
  w.MCategoriaCompra->Lines().SetText(o_.categories.join(QLatin1Char('\n')));
  w.MDesconsideraContas->Lines().SetText(o_.excludeAccounts.join(QLatin1Char('\n')));
  w.MDesconsideraGrupo->Lines().SetText(o_.excludeGroups.join(QLatin1Char('\n')));

  w.ChkBxMovimentacaoBancaria->SetChecked(o_.bankDebits);
  w.ChkBxMovimentacaoBancariaClick(w.ChkBxMovimentacaoBancaria);
  w.ChkBxMovimentacaoBancariaCredito->SetChecked(o_.bankCredits);
  w.ChkBxMovimentacaoBancariaClick(w.ChkBxMovimentacaoBancariaCredito);
  w.ChkBxQuebrarObjetoCusto->SetChecked(o_.byCostObject);
}

// A warehouse of another company is taken, as the window takes it, and so are an account
// or a group the searches would not offer; only a code that names no row of its table at
// all is refused.
void Run::refuseUnknownCodes() {
  struct CodeList {
    const QStringList* codes;
    const char* existsSql;
    const char* refusal;  // %1: the code
  };
  const QStringList none;
  const CodeList lists[] = {
      {o_.warehouses ? &*o_.warehouses : &none,
       "select 1 from norva_mat.almoxarifado where codigo_almoxarifado = :codigo",
       "Almoxarifado %1 não cadastrado (opção --warehouses)."},
      {&o_.categories,
       "select 1 from norva_mat.categoria_nota_entrada where sequencial_categoria_entrada = :codigo",
       "Categoria de compra %1 não cadastrada (opção --categories)."},
      // The statement leaves out expense accounts by code; the window's search offers the
      // accounting accounts, whose numbers are those codes.
      {&o_.excludeAccounts,
       "select 1 from norva.dual "
       "where exists (select 1 from norva_ger.empenho where codigo_empenho = :codigo) "
       "or exists (select 1 from norva_fis.conta_contabil where conta = :codigo)",
       "Conta contábil %1 não cadastrada (opção --exclude-accounts)."},
      {&o_.excludeGroups, "select 1 from norva_mat.grupo where codigo_grupo = :codigo",
       "Grupo %1 não cadastrado (opção --exclude-groups)."},
  };
  for (const CodeList& list : lists) {
    if (const auto code = firstUnknownCode(*list.codes, QString::fromUtf8(list.existsSql))) {
      say(err_, QString::fromUtf8(list.refusal).arg(*code));
      throw ECheckFailed();
    }
  }
}

// The six queries' rows as the window's last run left them.
QJsonObject Run::statementJson() const {
  const TF_RDemonstrativoResultadoExercicioLote& w = *window_;
  QJsonObject queries;
  const std::pair<const char*, const db::Query*> all[] = {
      {"Qr_Relatorio", &w.Qr_Relatorio},
      {"Qr_Recebimentos", &w.Qr_Recebimentos},
      {"Qr_Pagamento", &w.Qr_Pagamento},
      {"Qr_DespesaContabil", &w.Qr_DespesaContabil},
      {"Qr_LucroBrutoAtualizado", &w.Qr_LucroBrutoAtualizado},
      {"Qr_LucroLiquido", &w.Qr_LucroLiquido},
  };
  for (const auto& [name, query] : all) queries.insert(QLatin1String(name), QueryRowsToJson(*query));
  return queries;
}

// The whole period's queries at the top, with the parameters the window ran with.
QJsonObject Run::runJson() const {
  const TF_RDemonstrativoResultadoExercicioLote& w = *window_;
  QJsonObject document = statementJson();
  const auto list = [](const ui::TMemo& memo) {
    QJsonArray codes;
    for (const QString& line : memo.Lines().Text().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
      codes.append(line.trimmed().toDouble());
    return codes;
  };
  QJsonObject parameters{
      {"company", w.cbxEmpresa->KeyValue().toDouble()},
      {"localCompany", w.cbxEmpresaLocal->KeyValue().toDouble()},
      {"from", w.Edt_DataInicio->Text()},
      {"to", w.Edt_DataFim->Text()},
      {"baseDate", w.Edt_DataBase->Text()},
      {"relativeTo", w.cxRadioGroup1->Value()},
      {"account", static_cast<double>(w.Edt_ContaContabil->Value())},
      {"family", static_cast<double>(w.Edt_Familia->Value())},
      {"group", static_cast<double>(w.Edt_Grupo->Value())},
      {"kind", w.RdG_GrupoTipo->Value()},
      {"warehouses", list(*w.MAlmoxarifado)},
      {"categories", list(*w.MCategoriaCompra)},
      {"excludeAccounts", list(*w.MDesconsideraContas)},
      {"excludeGroups", list(*w.MDesconsideraGrupo)},
      {"bankDebits", w.ChkBxMovimentacaoBancaria->Checked()},
      {"bankCredits", w.ChkBxMovimentacaoBancariaCredito->Checked()},
      {"byCostObject", w.ChkBxQuebrarObjetoCusto->Checked()},
  };
  document.insert(QStringLiteral("parameters"), parameters);
  return document;
}

// Each month of the period with its queries and lines. They run before the whole period,
// whose queries the outputs are written from; the window's dates stay the period's.
void Run::runMonths() {
  const auto starting = [this](const StatementMonth& month, int place, int count) {
    if (!progress_) return;
    std::fprintf(err_, "\rMês %d de %d: %s", place, count,
                 qPrintable(month.from.toString(QStringLiteral("MM/yyyy"))));
    std::fflush(err_);
  };
  months_.emplace();
  const auto run = [this] { window_->B_VisualizaClick(window_->B_Visualiza); };
  RunStatementMonths(*window_, messages_, run, starting, [&](const StatementMonth& month, bool) {
    if (!messages_.Empty()) throw ui::EAbort();  // a warning fails the run, as for the whole period
    if (!o_.json.isEmpty())
      monthsJson_.append(QJsonObject{{"from", MonthDateText(month.from)},
                                     {"to", MonthDateText(month.to)},
                                     {"queries", statementJson()}});
    if (!o_.xlsx.isEmpty()) months_->months.push_back(window_->FigurasDaExecucao(month.from, month.to));
  });
  if (progress_) say(err_, QString());
}

int Run::Execute() {
  // Before anything is written, not even a temporary file.
  if (const QString refusal = outputOnDatabase(o_); !refusal.isEmpty()) {
    say(err_, refusal);
    return kDreCheckFailed;
  }
  std::optional<Outputs> outputs;
  try {
    outputs.emplace(o_);
  } catch (const std::exception& error) {
    say(err_, QString::fromUtf8(error.what()));
    return kDreFailed;
  }
  struct stat database {};
  if (::stat(db::sqlite::EncodeFileName(o_.database).constData(), &database) != 0) {
    say(err_, QStringLiteral("Banco de dados não encontrado: %1 (opção --database)").arg(o_.database));
    return kDreFailed;
  }

  try {
    user_ = host::SystemUserName();
    std::optional<host::HostSession> session;
    try {
      session.emplace(host::SessionSettings{o_.database, user_, o_.language, o_.company.value_or(1)});
    } catch (const std::exception& error) {
      // The server refuses to make a company that does not exist the session's company.
      const QString message = QString::fromUtf8(error.what());
      if (!o_.company || !message.contains(QLatin1String("ORA-20001"))) {
        say(err_, asDreMessage(message));
        return kDreFailed;
      }
      say(err_, companyRefusal(QStringLiteral("Empresa"), *o_.company));
      return kDreCheckFailed;
    }
    session->WriteSessionParameters();
    plugin::LibraryModule module;
    module.DBSync(session->Handle());
    // Errors from here on are worded by the server, while the connection is there.
    try {
      module.Application().CreateForm(window_);
      fillWindow();
      refuseUnknownCodes();
      if (o_.byMonth) {
        try {
          runMonths();
        } catch (const ui::EAbort&) {
          reportMessages();
          return kDreCheckFailed;
        }
      }
      stage(QStringLiteral("Consultas..."));
      window_->OnEtapa = [this](const QString& etapa) { stage(QStringLiteral("  %1...").arg(etapa)); };
      try {
        window_->B_VisualizaClick(window_->B_Visualiza);
      } catch (const ui::EAbort&) {
        const bool noData = !messages_.Empty() && messages_.Shown().back().text == NoDataMessage();
        reportMessages();
        return noData ? kDreNoData : kDreCheckFailed;
      }
      if (reportMessages()) return kDreCheckFailed;  // a family or group warned
      if (!window_->Pronto()) throw std::logic_error("o relatório não foi preparado");

      if (o_.details.Any()) {
        stage(QStringLiteral("Documentos das linhas..."));
        const TF_RDemonstrativoResultadoExercicio& w = *window_;
        const StatementQueries run{w.Qr_Relatorio,       w.Qr_Recebimentos,         w.Qr_Pagamento,
                                   w.Qr_DespesaContabil, w.Qr_LucroBrutoAtualizado, w.Qr_LucroLiquido};
        if (!WriteDreDetails(o_.details, run, outputs->details.get(), stdout, err_)) return kDreCheckFailed;
      }
      QJsonObject json;
      if (outputs->json) json = runJson();
      if (outputs->json && o_.byMonth) json.insert(QStringLiteral("months"), monthsJson_);
      if (outputs->pdf) writePdf(*outputs->pdf);
      if (outputs->xlsx) writeXlsx(*outputs->xlsx);
      if (outputs->json) outputs->json->Write(QJsonDocument(json).toJson(QJsonDocument::Indented));
      outputs->Publish();
      return kDreOk;
    } catch (const ECheckFailed&) {
      return kDreCheckFailed;
    } catch (const EDreUsage& error) {
      say(err_, QString::fromUtf8(error.what()));
      return kDreCheckFailed;
    } catch (const EWorkbookError& error) {
      say(err_, QString::fromUtf8(error.what()));
      return kDreFailed;
    } catch (const forms::EExportError& error) {
      say(err_, QString::fromUtf8(error.what()));
      return kDreFailed;
    } catch (const std::exception& error) {
      say(err_, translated(error));
      return kDreFailed;
    }
  } catch (const std::exception& error) {
    say(err_, QString::fromUtf8(error.what()));
    return kDreFailed;
  }
}

void Run::writePdf(files::OutputFile& file) {
  report::TppReport& report = window_->ppReport();
  report.OnProgress = [this](const report::GenerationProgress& progress) {
    if (progress_) std::fprintf(err_, "\rPáginas: %d", progress.page), std::fflush(err_);
  };
  const std::shared_ptr<const report::PageModel> pages = report.Generate();
  report.OnProgress = nullptr;
  if (progress_) say(err_, QStringLiteral("\rPáginas: %1").arg(pages->PageCount()));
  try {
    report::WritePdf(*pages, file.Device());
  } catch (const std::runtime_error&) {
    file.Finish();  // a failed write (a full disk) is told with its cause
    forms::RaiseWriteError(file.Target(), QStringLiteral("o arquivo PDF não pôde ser gerado"));
  }
}

void Run::writeXlsx(files::OutputFile& file) {
  if (!months_) return window_->GravaPlanilha(file);
  months_->period = window_->FigurasDaExecucao(
      QDate::fromString(window_->Edt_DataInicio->Text(), QStringLiteral("dd/MM/yyyy")),
      QDate::fromString(window_->Edt_DataFim->Text(), QStringLiteral("dd/MM/yyyy")));
  window_->GravaPlanilha(file, &*months_);
}

}  // namespace

int RunDre(const DreOptions& options, std::FILE* err, bool progress) {
  return Run(options, err, progress).Execute();
}

}  // namespace income_statement
