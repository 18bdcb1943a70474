#include "plugin/U_Erro.h"

#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/Messages.h"
#include "plugin/ErroArtwork.h"
#include "plugin/U_ProcessarContabilizacaoInconsistencia.h"

#include <QClipboard>
#include <QGuiApplication>
#include <stdexcept>

TF_Erro* F_Erro = nullptr;

// The library may start before the static initialisers of its resources have run.
static void registerModuleResources() { Q_INIT_RESOURCE(erpmodule_resources); }

namespace {

constexpr QLatin1String kMarcaContabilizacao("CTB_ONLINE");
constexpr QLatin1String kCrLf("\r\n");

// One temporary query on "Data_Base" per call, gone on every path.
QString traduz(const QString& mensagem) {
  db::Query query(QStringLiteral("Data_Base"));
  query.SQL().Add(QStringLiteral("select norva.pkg_erro.mensagem_erro(:1) mensagem from dual"));
  query.ParamByName(QStringLiteral("1")).SetAsString(mensagem);
  query.Open();
  return query.FieldByName(QStringLiteral("mensagem")).AsString();
}

void executaBloco(const QString& bloco) {
  db::Query query(QStringLiteral("Data_Base"));
  query.SQL().Add(bloco);
  query.ExecSQL();
}

// Line breaks of any kind as the memo keeps them (one per line).
QString quebrasDeLinha(QString texto) {
  texto.replace(kCrLf, QStringLiteral("\n"));
  texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return texto;
}

}  // namespace

TF_Erro::TF_Erro() {
  registerModuleResources();
  SetName(QStringLiteral("F_Erro"));
  AddDescription(QStringLiteral(":/plugin/U_Erro.json"));
  RegisterHandler(QStringLiteral("SpeedButton1Click"), &TF_Erro::SpeedButton1Click);
  RegisterHandler(QStringLiteral("Copiarinformaestcnicas1Click"), &TF_Erro::Copiarinformaestcnicas1Click);
  DeclareComponent(Image1, QStringLiteral("Image1"));
  DeclareComponent(SpeedButton1, QStringLiteral("SpeedButton1"));
  DeclareComponent(Image2, QStringLiteral("Image2"));
  DeclareComponent(Memo1, QStringLiteral("Memo1"));
  DeclareComponent(PopupMenu1, QStringLiteral("PopupMenu1"));
  DeclareComponent(Copiarinformaestcnicas1, QStringLiteral("Copiarinformaestcnicas1"));
  DeclareComponent(Fechar1, QStringLiteral("Fechar1"));
}

void TF_Erro::CreateComponents() {
  // The fields are not filled yet: the pictures go to the components by name.
  auto* background = dynamic_cast<ui::TImage*>(FindComponent(QStringLiteral("Image1")));
  auto* icon = dynamic_cast<ui::TImage*>(FindComponent(QStringLiteral("Image2")));
  if (background) background->SetPicture(plugin::ErroBackground(QSize(ClientWidth(), ClientHeight())));
  if (icon) icon->SetPicture(plugin::ErroIcon(QSize(icon->Width(), icon->Height())));
}

void TF_Erro::Translate(const std::exception& E) {
  const QString mensagem = QString::fromUtf8(E.what());
  if (mensagem.contains(kMarcaContabilizacao, Qt::CaseSensitive)) {
    processaInconsistencias();
  } else {
    mostraMensagem(mensagem);
  }
}

void TF_Erro::mostraMensagem(const QString& mensagemTecnica) {
  QString traduzida;
  try {
    traduzida = traduz(mensagemTecnica);
  } catch (const std::exception&) {
    // Without the server's translation the user still sees the error itself: a failing
    // translation must not make the original error vanish.
    traduzida = mensagemTecnica;
  }
  if (isVisible()) {
    // Raised while the dialog is up (from one of its own handlers): the dialog keeps the
    // error it shows, and this one comes in a box of its own rather than not at all.
    ui::MessageDlg(quebrasDeLinha(traduzida), ui::mtError, ui::mbOK);
    return;
  }
  sMensagemTecnica = mensagemTecnica;
  Memo1->SetText(quebrasDeLinha(traduzida));
  Memo1->moveCursor(QTextCursor::Start);
  Memo1->SetFocus();
  ShowModal();
}

void TF_Erro::processaInconsistencias() {
  executaBloco(QStringLiteral("BEGIN") +
               QStringLiteral("  NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;") +
               QStringLiteral("END;"));
  const auto encerra = [](TF_ProcessarContabilizacaoInconsistencia* lista) {
    if (lista) lista->Release();
    executaBloco(QStringLiteral("BEGIN") +
                 QStringLiteral("  NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;") +
                 QStringLiteral("  DELETE NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;") +
                 QStringLiteral("END;"));
  };
  ui::TApplication* application = Application();
  if (!application) throw std::logic_error("F_Erro não pertence ao objeto de aplicação do módulo");
  TF_ProcessarContabilizacaoInconsistencia* lista = nullptr;
  try {
    application->CreateForm(lista);
    lista->Q_Inconsistencia.Close();
    lista->Q_Inconsistencia.Open();
    if (!lista->Q_Inconsistencia.IsEmpty()) lista->ShowModal();
  } catch (...) {
    encerra(lista);
    throw;
  }
  encerra(lista);
}

void TF_Erro::SpeedButton1Click(ui::TObject*) { SetModalResult(ui::mrOk); }

QString TF_Erro::MensagemExibida() const {
  QString texto = Memo1->Text();
  return texto.replace(QLatin1Char('\n'), kCrLf);
}

void TF_Erro::Copiarinformaestcnicas1Click(ui::TObject*) {
  const QString texto = QString::fromUtf8("****** Mensagem Exibida ******") + kCrLf + MensagemExibida() +
                        kCrLf + kCrLf + QString::fromUtf8("****** Mensagem Técnica ******") + kCrLf +
                        sMensagemTecnica + kCrLf;
  QGuiApplication::clipboard()->setText(texto);
}
