/*
 * Implements the query's life cycle. The SQL lines' change hook closes the query and rebuilds its
 * parameters. Open runs the statement on the database found by alias and keeps every row in
 * memory, while Close or the destructor tear the cursor down. State changes, edits and moves reach
 * the attached data sources through notify, which DisableControls can silence. An edit copies the
 * current row into editBuffer_, which Field reads and writes through cellValue and setCellValue
 * until Post copies it back or Cancel drops it.
 */
#include "platform/db/Query.h"

#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"

#include <algorithm>
#include <stdexcept>

namespace db {

Query::Query() {
  sql_.SetOnChange([this] { sqlChanged(); });
}

Query::Query(const QString& databaseName) : Query() { databaseName_ = databaseName; }

Query::~Query() {
  // Sources are taken out first, so the notice sent by closeCursor's setState reaches none of
  // them; each is then told the data set is gone.
  const std::vector<DataSource*> sources = std::move(dataSources_);
  dataSources_.clear();
  closeCursor();
  for (DataSource* source : sources) source->dataSetDestroyed();
}

void Query::SetDatabaseName(const QString& alias) {
  if (alias == databaseName_) return;
  Close();
  databaseName_ = alias;
}

// The VCL query closes itself when its text changes; parameters are re-read so that a
// value set before the change survives under the same name.
void Query::sqlChanged() {
  // Close runs BeforeClose and AfterClose only when the query was open; the rebuilt list keeps the
  // values of names still in the text.
  Close();
  params_.Rebuild(ParseSqlParamNames(sql_.Lines().join(QLatin1Char('\n'))));
}

ResultSet Query::run(Database** used) {
  // Joining with an empty separator serves only the blank test; the statement itself is joined
  // with line breaks.
  if (sql_.Lines().join(QString()).trimmed().isEmpty())
    throw EDatabaseError(QStringLiteral("Nenhuma instrução SQL disponível"));
  Database* database = Database::FindDatabase(databaseName_);
  if (!database)
    throw EDatabaseError(QStringLiteral("Banco de dados '%1' não encontrado").arg(databaseName_));
  // Parameters are checked before the database is used, so a missing value throws before anything
  // runs.
  const std::vector<BoundParam> bound = params_.ToBound();
  if (used) *used = database;
  return database->Connection().execute(sql_.Lines().join(QLatin1Char('\n')), bound);
}

void Query::Open() {
  if (Active()) return;
  if (BeforeOpen) BeforeOpen(*this);
  Database* database = nullptr;
  ResultSet result = run(&database);
  rowsAffected_ = result.rowsAffected;
  // Checked after rowsAffected_ is stored, so a statement without rows still reports its count
  // when Open throws.
  if (!result.hasResult)
    throw EDatabaseError(QStringLiteral("A instrução SQL não retorna um conjunto de dados"));

  rows_ = std::move(result.rows);
  // Every row is padded or cut to the column count, so cellValue can index any field's column
  // without a bounds check.
  for (auto& row : rows_) row.resize(result.columns.size());
  fields_.Build(*this, result.columns);
  // A new openId_ invalidates every bookmark taken in an earlier open.
  ++openId_;
  current_ = rows_.empty() ? -1 : 0;
  bof_ = true;
  eof_ = rows_.empty();
  openedOn_ = database;
  database->attachDataSet(this);
  setState(DataSetState::Browse);

  // An exception from here on leaves the query open, as the VCL does.
  if (AfterOpen) AfterOpen(*this);
  // AfterOpen may close the query, hence Active is checked again before AfterScroll.
  if (Active() && !IsEmpty() && AfterScroll) AfterScroll(*this);
}

void Query::Close() {
  if (!Active()) return;
  if (BeforeClose) BeforeClose(*this);
  closeCursor();
  if (AfterClose) AfterClose(*this);
}

// Links hear of the close while the fields still exist, so they can let go of them.
void Query::closeCursor() {
  // The query detaches from its database first; setState(Inactive) then sends ActiveChanged while
  // fields_ still exists, and only after that are the fields and rows dropped.
  if (!Active()) return;
  if (openedOn_) openedOn_->detachDataSet(this);
  openedOn_ = nullptr;
  editBuffer_.clear();
  current_ = -1;
  bof_ = eof_ = true;
  setState(DataSetState::Inactive);
  fields_.Clear();
  rows_.clear();
}

void Query::SetActive(bool active) {
  if (active)
    Open();
  else
    Close();
}

void Query::ExecSQL() {
  if (Active())
    throw EDatabaseError(
        QStringLiteral("Não é possível executar esta operação num conjunto de dados aberto"));
  rowsAffected_ = run().rowsAffected;
}

void Query::checkActive() const {
  if (!Active())
    throw EDatabaseError(
        QStringLiteral("Não é possível executar esta operação num conjunto de dados fechado"));
}

void Query::setState(DataSetState state) {
  if (state == state_) return;
  // Entering or leaving Inactive sends ActiveChanged; Browse to Edit and back sends StateChanged.
  const bool activeChanged = state == DataSetState::Inactive || state_ == DataSetState::Inactive;
  state_ = state;
  notify(activeChanged ? DataNotice::ActiveChanged : DataNotice::StateChanged);
}

void Query::SetCachedUpdates(bool cached) {
  // Turning cached updates off discards a pending edit through Cancel.
  if (!cached) Cancel();
  cachedUpdates_ = cached;
}

void Query::Edit() {
  checkActive();
  if (state_ == DataSetState::Edit) return;
  if (!cachedUpdates_)
    throw EDatabaseError(QStringLiteral("Não é possível modificar um conjunto de dados somente leitura"));
  if (current_ < 0) throw EDatabaseError(QStringLiteral("Não é possível editar um conjunto de dados vazio"));
  // The buffer starts as a copy of the current row; Post moves it back and Cancel just clears it.
  editBuffer_ = rows_[current_];
  setState(DataSetState::Edit);
}

void Query::Post() {
  if (state_ != DataSetState::Edit) return;
  // Edit state implies an open query with a current row, because closing clears the state and
  // every move posts first.
  rows_[current_] = std::move(editBuffer_);
  editBuffer_.clear();
  setState(DataSetState::Browse);
  notify(DataNotice::DataSetChanged);
}

void Query::Cancel() {
  if (state_ != DataSetState::Edit) return;
  editBuffer_.clear();
  setState(DataSetState::Browse);
  notify(DataNotice::DataSetChanged);
}

void Query::checkBrowseMode() {
  if (state_ == DataSetState::Edit) Post();
}

void Query::ReadRow(int row, const std::function<void()>& read) const {
  if (row < 0 || row >= static_cast<int>(rows_.size()))
    throw std::out_of_range(QStringLiteral("Linha fora do resultado (%1)").arg(row).toStdString());
  // The guard puts readRow_ back even when read throws, so a nested ReadRow unwinds to the outer
  // row.
  struct Restore {
    int& slot;
    int saved;
    ~Restore() { slot = saved; }
  } restore{readRow_, readRow_};
  readRow_ = row;
  read();
}

const db::Value& Query::cellValue(int column) const {
  // Static, so a reference can be returned for a closed or empty query.
  static const db::Value null;
  // The chosen row is read from the fetched rows unless it is the row being edited; that case
  // falls through to the edit buffer, so pending changes show.
  if (readRow_ >= 0 && !(readRow_ == current_ && state_ == DataSetState::Edit))
    return rows_[readRow_][column];
  if (current_ < 0) return null;
  const auto& row = state_ == DataSetState::Edit ? editBuffer_ : rows_[current_];
  return row[column];
}

void Query::setCellValue(int column, db::Value value) {
  if (state_ != DataSetState::Edit)
    throw EDatabaseError(QStringLiteral("O conjunto de dados não está em modo de edição"));
  editBuffer_[column] = std::move(value);
  // The notice names the changed field by its column index in fields_.
  notify(DataNotice::RecordChanged, &fields_[column]);
}

void Query::DisableControls() {
  // Only the outermost call records whether the query was open, so EnableControls can tell whether
  // that changed meanwhile.
  if (controlsDisabled_++ == 0) activeWhenDisabled_ = Active();
}

void Query::EnableControls() {
  // Example: after two DisableControls, the first EnableControls only lowers the count and the
  // second notifies; a call at zero does nothing.
  if (controlsDisabled_ == 0 || --controlsDisabled_ > 0) return;
  if (Active() != activeWhenDisabled_) notify(DataNotice::ActiveChanged);
  if (Active()) notify(DataNotice::DataSetChanged);
}

void Query::notify(DataNotice notice, Field* field) {
  if (controlsDisabled_ > 0) return;
  // A link may detach data sources while it is told; only those still attached hear.
  const std::vector<DataSource*> sources = dataSources_;
  for (DataSource* source : sources)
    if (std::find(dataSources_.begin(), dataSources_.end(), source) != dataSources_.end())
      source->deliver(notice, field);
}

void Query::attach(DataSource* source) {
  // A second attach of the same source is ignored, so it hears each notice once.
  if (std::find(dataSources_.begin(), dataSources_.end(), source) == dataSources_.end())
    dataSources_.push_back(source);
}

// std::erase removes every occurrence; an unknown source leaves the list unchanged.
void Query::detach(DataSource* source) { std::erase(dataSources_, source); }

}  // namespace db
