// The seven search buttons of the income statement window: three fill a code field
// through the shared single-selection dialog, four add codes to a list through a
// multiple-selection dialog of their own.
#include "forms/NumEdit.h"
#include "platform/sys/Format.h"
#include "platform/sys/Variant.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/Exceptions.h"
#include "platform/ui/RadioGroup.h"
#include "plugin/DBRoutines.h"
#include "reports/income_statement/ParameterSearches.h"
#include "reports/income_statement/U_RDemonstrativoResultadoExercicio.h"
#include "search/C_PesquisaGlobal5.h"
#include "search/C_PesquisaMultiplaSelecao5.h"

#include <cmath>
#include <stdexcept>

namespace parametros = income_statement::parametros;

namespace {

// The operators of the dialogs' list, 1-based.
constexpr int kIniciado = 1;
constexpr int kContendo = 3;

// A code field's value as the whole number the statements compare with (0 when empty).
std::int64_t codigo(const TNumEdit& field) { return std::llround(static_cast<double>(field.Value())); }

TF_PesquisaGlobal5& dialogoCompartilhado() {
  if (!F_PesquisaGlobal5) throw std::runtime_error("A janela de pesquisa não foi criada pelo módulo.");
  return *F_PesquisaGlobal5;
}

}  // namespace

// Reads `codigo_empresa` from the current row of `Q_Empresa` as a float and rounds it to the
// nearest whole number, so 12.0 gives 12; the row must already be positioned on the chosen
// company.
std::int64_t TF_RDemonstrativoResultadoExercicio::EmpresaSelecionada() const {
  return std::llround(Q_Empresa.FieldByName(QStringLiteral("codigo_empresa")).AsFloat());
}

// Every single-code search goes through the shared dialog with the "starting with" operator
// preselected. A null result means nothing was chosen, and each caller then returns without
// touching its field.
sys::Variant TF_RDemonstrativoResultadoExercicio::PesquisaCodigo(const QString& sql, int defaultField,
                                                                 const QString& orderField) {
  return dialogoCompartilhado().Open(sql, 1, defaultField, kIniciado, pgWordSearch, orderField);
}

void TF_RDemonstrativoResultadoExercicio::Btn_PesquisaEmpenhoClick(ui::TObject* Sender) {
  // The focus moves to the account before the dialog opens, so it stays there even when the search
  // is cancelled.
  Edt_ContaContabil->SetFocus();
  const sys::Variant conta =
      PesquisaCodigo(parametros::ContasContabeis(EmpresaSelecionada()), 1, QStringLiteral("Conta"));
  if (conta.isNull()) return;
  Edt_ContaContabil->SetValue(conta.toDouble());
  // The exit handler is called directly so the field's own checks and follow-up run as though the
  // user had typed the code and left the field.
  Edt_ContaContabilExit(Sender);
}

void TF_RDemonstrativoResultadoExercicio::Btn_PesquisaFamiliaClick(ui::TObject* Sender) {
  const sys::Variant familia =
      PesquisaCodigo(parametros::Familias(RdG_GrupoTipo->Value()), 2, QStringLiteral("Código"));
  if (familia.isNull()) return;
  Edt_Familia->SetFocus();
  Edt_Familia->SetValue(familia.toDouble());
  Edt_FamiliaExit(Sender);
}

void TF_RDemonstrativoResultadoExercicio::Btn_PesquisaGrupoClick(ui::TObject* Sender) {
  // The groups are filtered by kind and by the family typed so far; an empty family field
  // contributes 0.
  const sys::Variant grupo = PesquisaCodigo(parametros::Grupos(RdG_GrupoTipo->Value(), codigo(*Edt_Familia)),
                                            2, QStringLiteral("Código"));
  if (grupo.isNull()) return;
  Edt_Grupo->SetValue(grupo.toDouble());
  Edt_Grupo->SetFocus();
  Edt_GrupoExit(Sender);
}

// Rebuilds the exclusion clause under `chave` from the memo's current lines, builds the SQL, opens
// the multiple-selection dialog and appends the chosen codes below the existing lines.
void TF_RDemonstrativoResultadoExercicio::PesquisaLista(ui::TMemo& memo, std::int32_t chave,
                                                        bool ignoraLinhasEmBranco, int defaultOperator,
                                                        const std::function<QString()>& montaSql) {
  // The codes already listed are hidden from the dialog.
  LimpaClausulaIn(chave);
  for (const QString& line : memo.Lines().ToStringList()) {
    // With `ignoraLinhasEmBranco` set, lines holding only spaces are skipped as well; otherwise
    // only truly empty lines are, and a line of spaces reaches `StrToInt`.
    if (ignoraLinhasEmBranco ? line.trimmed().isEmpty() : line.isEmpty()) continue;
    InsereClausulaIn(chave, sys::Variant::fromInteger(sys::StrToInt(line)));
  }
  memo.SetFocus();
  // `montaSql` runs only after the clause is filled and the focus has moved, so any field values
  // it reads are taken at this point.
  const QString sql = montaSql();
  ui::TApplication* application = Application();
  if (!application) throw std::runtime_error("A janela de pesquisa não tem aplicação.");
  const std::unique_ptr<QStringList> escolhidos = PesquisaMultiplaSelecao(
      *application, sql, 1, 1, defaultOperator, pgWordSearchMultiplaSelecao, QString());
  // A null list means the dialog closed without a choice; the memo keeps its lines.
  if (!escolhidos) return;
  for (const QString& codigoEscolhido : *escolhidos) memo.Lines().Add(codigoEscolhido);
}

void TF_RDemonstrativoResultadoExercicio::Btn_PesquisaAlmoxarifadoClick(ui::TObject*) {
  PesquisaLista(*MAlmoxarifado, kChaveAlmoxarifado, true, kIniciado, [this] {
    const sys::Variant empresa = cbxEmpresa->KeyValue();
    // An empty company combo box gives company 0.
    return parametros::Almoxarifados(empresa.isNull() ? 0 : std::llround(empresa.toDouble()));
  });
}

void TF_RDemonstrativoResultadoExercicio::Btn_CategoriaCompraClick(ui::TObject*) {
  PesquisaLista(*MCategoriaCompra, kChaveCategoriaCompra, false, kContendo,
                [] { return parametros::CategoriasCompra(); });
}

void TF_RDemonstrativoResultadoExercicio::Btn_PesquisaDesconsiderarContaClick(ui::TObject*) {
  // The account is read before the focus moves to the list.
  const std::int64_t contaAtual = codigo(*Edt_ContaContabil);
  PesquisaLista(*MDesconsideraContas, kChaveDesconsideraContas, false, kContendo, [this, contaAtual] {
    return parametros::ContasADesconsiderar(EmpresaSelecionada(), contaAtual);
  });
}

void TF_RDemonstrativoResultadoExercicio::Btn_PesquisaDesconsiderarGrupoClick(ui::TObject*) {
  PesquisaLista(*MDesconsideraGrupo, kChaveDesconsideraGrupo, false, kContendo, [this] {
    // The group and family are read inside the callback, at the moment the SQL is built, not when
    // the button was clicked.
    return parametros::GruposADesconsiderar(codigo(*Edt_Grupo), codigo(*Edt_Familia));
  });
}
