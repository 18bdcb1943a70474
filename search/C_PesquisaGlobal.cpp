/*
 * Implements a modal single-selection search over a query that the caller fills in, plus
 * OrdenaGrid, a free function that re-sorts any grid's query by rewriting its text. Open shows the
 * form. FormShow opens the query and, when WordSearch is set, binds the LIKE pattern that
 * atribuiPadrao builds from the word box and the radio buttons. B_Pesquisa binds the pattern again
 * and reopens the query. The menu items and the grid double click route to the button clicks, and
 * B_OK or B_Cancela end the modal loop. After an OK, Open copies the current row into Results,
 * which GetResults reads until the next confirmed use.
 */
#include "search/C_PesquisaGlobal.h"

#include "platform/sys/TextCase.h"
#include "platform/ui/Exceptions.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Screen.h"
#include "search/C_PesquisaBase.h"
#include "search/PesquisaSql.h"

#include <QScopeGuard>

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

// Names the form, loads its layout description from the resource, and binds the data source, each
// event handler and each component field by name.
TF_PesquisaGlobal::TF_PesquisaGlobal() {
  RegistraRecursosDaPesquisa();
  SetName(QStringLiteral("F_PesquisaGlobal"));
  AddDescription(QStringLiteral(":/search/C_PesquisaGlobal.json"));
  RegisterDataSource(QStringLiteral("DataSource1"), &DataSource1);
  RegisterHandler(QStringLiteral("FormShow"), &TF_PesquisaGlobal::FormShow);
  RegisterHandler(QStringLiteral("B_PesquisaClick"), &TF_PesquisaGlobal::B_PesquisaClick);
  RegisterHandler(QStringLiteral("B_OKClick"), &TF_PesquisaGlobal::B_OKClick);
  RegisterHandler(QStringLiteral("B_CancelaClick"), &TF_PesquisaGlobal::B_CancelaClick);
  RegisterHandler(QStringLiteral("DBGrid1DblClick"), &TF_PesquisaGlobal::DBGrid1DblClick);
  RegisterHandler(QStringLiteral("DBGrid1TitleClick"), &TF_PesquisaGlobal::DBGrid1TitleClick);
  RegisterHandler(QStringLiteral("Pesquisar1Click"), &TF_PesquisaGlobal::Pesquisar1Click);
  RegisterHandler(QStringLiteral("Pesquisar2Click"), &TF_PesquisaGlobal::Pesquisar2Click);
  RegisterHandler(QStringLiteral("OK1Click"), &TF_PesquisaGlobal::OK1Click);
  RegisterHandler(QStringLiteral("Cancela1Click"), &TF_PesquisaGlobal::Cancela1Click);
  DeclareComponent(B_OK, QStringLiteral("B_OK"));
  DeclareComponent(B_Cancela, QStringLiteral("B_Cancela"));
  DeclareComponent(Panel1, QStringLiteral("Panel1"));
  DeclareComponent(RadioButton1, QStringLiteral("RadioButton1"));
  DeclareComponent(RadioButton2, QStringLiteral("RadioButton2"));
  DeclareComponent(RadioButton3, QStringLiteral("RadioButton3"));
  DeclareComponent(Word_Search, QStringLiteral("Word_Search"));
  DeclareComponent(B_Pesquisa, QStringLiteral("B_Pesquisa"));
  DeclareComponent(DBGrid1, QStringLiteral("DBGrid1"));
  DeclareComponent(PopupMenu1, QStringLiteral("PopupMenu1"));
  DeclareComponent(Pesquisar1, QStringLiteral("Pesquisar1"));
  DeclareComponent(PopupMenu2, QStringLiteral("PopupMenu2"));
}

sys::Variant TF_PesquisaGlobal::Open() {
  // Closes the query on every way out of Open, including the cancel return and any exception from
  // ShowModal or the field reads.
  const auto closeQuery = qScopeGuard([this] { Query.Close(); });
  // Any result but mrOk, for example closing the window, returns Null and leaves Results as the
  // last confirmed use left it.
  if (ShowModal() != ui::mrOk) return sys::Variant::Null();
  // Read before Results is refilled, from the row that was current when the dialog closed;
  // ResultField is passed to CampoNaPosicao as it stands.
  const sys::Variant result = db::VariantOf(pesquisa::CampoNaPosicao(Query, ResultField));
  // Results holds one value per query field, in field order, so a three-field row gives a vector
  // of size 3 and GetResults(1) is the first field.
  Results.clear();
  for (int i = 0; i < Query.FieldCount(); ++i) Results.push_back(db::VariantOf(Query.Fields()[i]));
  return result;
}

sys::Variant TF_PesquisaGlobal::GetResults(int index) const {
  // Valid indexes run from 1 to Results.size(). Before any confirmed use the vector is empty, so
  // every index throws; with three fields kept, GetResults(4) throws with 4 and 3 in the message.
  if (index < 1 || index > static_cast<int>(Results.size())) {
    throw ui::EInvalidOperation(QStringLiteral("A pesquisa não guardou o campo de número %1 (guardou %2)")
                                    .arg(index)
                                    .arg(Results.size()));
  }
  return Results[index - 1];
}

void TF_PesquisaGlobal::FormShow(ui::TObject*) {
  // The search menu item works only when the search panel is offered.
  Pesquisar1->SetEnabled(WordSearch);
  // The word box is emptied on every show, so a search word never carries over from one use to the
  // next.
  Word_Search->Clear();
  if (WordSearch) {
    Panel1->Show();
    Word_Search->SetFocus();
    // Binds the pattern of the empty word, for example "%%" with RadioButton1, which LIKE matches
    // against any non-null text.
    atribuiPadrao();
  } else {
    // Without the panel, this form never binds WordSearch, so the statement runs with whatever
    // parameters the caller set.
    Panel1->Hide();
  }
  // Close followed by Open reruns the statement even when it was already open, so the newly bound
  // pattern takes effect.
  Query.Close();
  Query.Open();
}

void TF_PesquisaGlobal::atribuiPadrao() {
  // Example: " abc " becomes "ABC".
  const QString word = sys::UpperCase(Word_Search->Text()).trimmed();
  QString pattern = word;
  // RadioButton1 wraps the word in %, RadioButton2 appends % and RadioButton3 prepends it, so
  // "ABC" gives %ABC%, ABC% or %ABC. With none checked the bare word is bound, which LIKE matches
  // exactly, apart from any % or _ the user typed.
  if (RadioButton1->Checked()) {
    pattern = QLatin1Char('%') + word + QLatin1Char('%');
  } else if (RadioButton2->Checked()) {
    pattern = word + QLatin1Char('%');
  } else if (RadioButton3->Checked()) {
    pattern = QLatin1Char('%') + word;
  }
  // Only binds the value; the callers reopen the query afterwards so that it takes effect.
  Query.ParamByName(QStringLiteral("WordSearch")).SetAsString(pattern);
}

void TF_PesquisaGlobal::B_PesquisaClick(ui::TObject*) {
  atribuiPadrao();
  Query.Close();
  Query.Open();
}

void TF_PesquisaGlobal::B_OKClick(ui::TObject*) { SetModalResult(ui::mrOk); }

void TF_PesquisaGlobal::B_CancelaClick(ui::TObject*) { SetModalResult(ui::mrCancel); }

// A double click confirms the current row by pressing B_OK, which sets mrOk and ends ShowModal.
void TF_PesquisaGlobal::DBGrid1DblClick(ui::TObject*) { B_OK->Click(); }

void TF_PesquisaGlobal::DBGrid1TitleClick(ui::TColumn& Column) { OrdenaGrid(*DBGrid1, Column); }

void TF_PesquisaGlobal::Pesquisar1Click(ui::TObject*) { B_Pesquisa->Click(); }

void TF_PesquisaGlobal::Pesquisar2Click(ui::TObject*) {
  // Runs the search, then moves focus to the grid so a row can be picked from the keyboard.
  B_Pesquisa->Click();
  DBGrid1->SetFocus();
}

void TF_PesquisaGlobal::OK1Click(ui::TObject*) { B_OK->Click(); }

void TF_PesquisaGlobal::Cancela1Click(ui::TObject*) { B_Cancela->Click(); }

namespace {

// A snapshot of one query parameter: its name, declared type, value, and whether it was bound.
struct SavedParam {
  QString name;
  db::FieldType type;
  db::Value value;
  bool bound;
};

std::vector<SavedParam> saveParams(const db::Query& query) {
  std::vector<SavedParam> saved;
  for (int i = 0; i < query.ParamCount(); ++i) {
    const db::Param& param = query.Params()[i];
    saved.push_back({param.Name(), param.DataType(), param.Value(), param.Bound()});
  }
  return saved;
}

// Matches parameters by name, so they survive a change of order; names absent from the new text,
// and parameters that were never bound, are skipped.
void restoreParams(db::Query& query, const std::vector<SavedParam>& saved) {
  for (const SavedParam& param : saved) {
    db::Param* target = query.Params().FindParam(param.name);
    if (target && param.bound) target->SetTypedValue(param.type, param.value);
  }
}

// Copy(text, from, count) with a 1-based start: nothing for a count below 1.
QString copy(const QString& text, qsizetype from, qsizetype count) {
  // Example: copy("abcdef", 2, 3) gives "bcd".
  return count > 0 ? text.mid(from - 1, count) : QString();
}

}  // namespace

void OrdenaGrid(ui::TDBGrid& Grid, ui::TColumn& Column) {
  // Shows the hourglass for the whole rewrite and reopen, and puts the default cursor back on
  // every exit.
  const ui::CursorGuard cursor(ui::crHourGlass, ui::crDefault);
  db::Query* query = Grid.DataSet();
  if (!query) return;
  // Each line followed by a two-character line break: the part lengths below leave
  // it out.
  QString text;
  // Example: the single line "select * from t where x = :p" has 28 characters, so with the break
  // the text length is 30.
  for (const QString& line : query->SQL().Lines()) text += line + QStringLiteral("\r\n");
  const qsizetype length = text.size();
  const std::vector<SavedParam> params = saveParams(*query);

  const QString lower = sys::LowerCase(text);  // the same length: positions carry over
  // Each position is 1-based, and 0 when the keyword is absent because indexOf gives -1. Only the
  // first occurrence counts; in the example where = 17 and orderBy = 0.
  const qsizetype where = lower.indexOf(QLatin1String("where")) + 1;
  const qsizetype orderBy = lower.indexOf(QLatin1String("order by")) + 1;
  QString head = text;
  QString wherePart;
  QString orderPart;
  // WHERE only: the condition starts 6 past the keyword, after "where ", so the example gives
  // copy(text, 23, 6) = "x = :p" and the head "select * from t ".
  if (where > 0 && orderBy == 0) {
    head = text.left(where - 1);
    wherePart = copy(text, where + 6, length - where - 7);
  } else if (where == 0 && orderBy > 0) {
    head = text.left(orderBy - 1);
    orderPart = copy(text, orderBy + 9, length - orderBy - 10);
  } else if (where > 0 && orderBy > 0) {
    head = text.left(where - 1);
    wherePart = copy(text, where + 6, orderBy - where - 6);
    orderPart = copy(text, orderBy + 9, length - orderBy - 10);
  }

  // With neither keyword, the head is the whole text with its break. The old ordering is never
  // carried over: only the head, the trimmed condition and at most one new ordering are written.
  QString rewritten = head;
  if (!wherePart.isEmpty()) rewritten += QStringLiteral(" where ") + wherePart.trimmed();
  // Double quotes inside the field name are doubled, so a"b becomes "a""b".
  const QString quoted = QLatin1Char('"') +
                         QString(Column.FieldName()).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                         QLatin1Char('"');
  const QString ascending = QStringLiteral(" ASC /* ORDER ASC */");
  // The marker comment written with the order lets the next click find it. A text holding this
  // column's ascending clause turns descending; anything else, including its descending clause or
  // another column, gives ascending.
  const QString direction = text.contains(QStringLiteral(" order by ") + quoted + ascending)
                                ? QStringLiteral(" DESC /* ORDER DESC */")
                                : ascending;
  // When the old ORDER BY section is exactly the quoted column with no direction, no ordering is
  // written at all.
  if (orderPart != quoted) rewritten += QStringLiteral(" order by ") + quoted + direction;

  db::SqlLines& sql = query->SQL();
  sql.BeginUpdate();
  sql.Clear();
  sql.Add(rewritten);
  sql.EndUpdate();
  // Parameters are put back only after the new text is in place, matched by name against it.
  restoreParams(*query, params);
  try {
    query->Close();
    query->Open();
  } catch (const std::exception&) {
    ui::MessageDlg(QStringLiteral("Erro no filtro!"), ui::mtError, ui::mbOK);
    // The original text, line breaks included, and its parameters are restored and reopened, so
    // the grid shows the previous result; an error in this reopen is not caught here.
    sql.SetText(text);
    restoreParams(*query, params);
    query->Close();
    query->Open();
    ui::Abort();
  }
}
