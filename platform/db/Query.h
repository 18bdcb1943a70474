#pragma once
// A statement run on the database named by an alias, with named parameters, and the
// rows it returned. All rows are fetched at Open; navigation, bookmarks and cached
// edits work on that copy. Cached edits stay in memory: nothing is ever written back.
#include "platform/db/Driver.h"
#include "platform/db/Fields.h"
#include "platform/db/Params.h"
#include "platform/db/SqlLines.h"
#include "platform/db/Value.h"

#include <QString>
#include <functional>
#include <vector>

namespace db {

class DataSource;
class Database;

enum class DataSetState { Inactive, Browse, Edit };

// What a query tells its data sources.
enum class DataNotice { ActiveChanged, Scrolled, DataSetChanged, RecordChanged, StateChanged };

// A position in an open result. Good for the open it was taken in only.
struct Bookmark {
  qint64 openId = 0;  // 0: no position
  int row = -1;
  bool IsNull() const { return openId == 0; }
  bool operator==(const Bookmark&) const = default;
};

enum LocateOption { loCaseInsensitive = 1, loPartialKey = 2 };

class Query {
 public:
  using Event = std::function<void(Query&)>;

  Query();
  explicit Query(const QString& databaseName);
  // Closes without running the close events; data sources are left without a data set.
  ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  // Resolved at Open / ExecSQL time; unknown alias -> EDatabaseError
  // "Banco de dados 'X' não encontrado". Changing it closes the query.
  const QString& DatabaseName() const { return databaseName_; }
  void SetDatabaseName(const QString& alias);

  // Changing the lines closes the query and re-reads the parameters.
  SqlLines& SQL() { return sql_; }
  const SqlLines& SQL() const { return sql_; }

  db::Params& Params() { return params_; }
  const db::Params& Params() const { return params_; }
  int ParamCount() const { return params_.Count(); }
  Param& ParamByName(const QString& name) { return params_.ParamByName(name); }

  // Runs the statement and fetches every row. A statement without a result set ->
  // EDatabaseError. Already open: nothing happens. An exception from AfterOpen leaves
  // the query open.
  void Open();
  void Close();
  bool Active() const { return state_ != DataSetState::Inactive; }
  void SetActive(bool active);
  // Runs a statement for its effect; any rows it returns are ignored. Refused on an open
  // query (EDatabaseError).
  void ExecSQL();
  void Prepare() { prepared_ = true; }  // statements are prepared by the driver on each run
  void UnPrepare() { prepared_ = false; }
  bool Prepared() const { return prepared_; }
  qint64 RowsAffected() const { return rowsAffected_; }  // -1 before the first run
  DataSetState State() const { return state_; }

  // Navigation, with the VCL semantics: Next on the last row sets Eof and stays there,
  // Prior on the first row sets Bof. A move while in Edit state posts the edit first.
  void First();
  void Last();
  void Next() { MoveBy(1); }
  void Prior() { MoveBy(-1); }
  int MoveBy(int distance);  // returns the number of rows actually moved (signed)
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  int RecNo() const;         // 1-based; 0 when closed or empty
  void SetRecNo(int recNo);  // out of range: nothing happens
  int RecordCount() const;   // 0 when closed
  bool IsEmpty() const { return RecordCount() == 0; }
  // Moves to the first row whose field equals the value (numbers compared as numbers,
  // null matches null) and returns true; otherwise stays and returns false.
  // options: LocateOption flags, for text comparison.
  bool Locate(const QString& fieldName, const db::Value& value, int options = 0);

  Bookmark GetBookmark() const;
  // A null bookmark does nothing; one from another open or out of range ->
  // EDatabaseError "Registro não encontrado".
  void GotoBookmark(const Bookmark& bookmark);
  bool BookmarkValid(const Bookmark& bookmark) const;
  void FreeBookmark(Bookmark&) {}

  db::Fields& Fields() { return fields_; }
  const db::Fields& Fields() const { return fields_; }
  int FieldCount() const { return fields_.Count(); }
  Field& FieldByName(const QString& name) const { return fields_.FieldByName(name); }
  Field* FindField(const QString& name) const { return fields_.FindField(name); }

  // In-memory edits. Edit needs CachedUpdates (else EDatabaseError "Não é possível
  // modificar um conjunto de dados somente leitura") and a current row. Post keeps the
  // changed row in the fetched result, Cancel reverts it; Close drops everything.
  bool CachedUpdates() const { return cachedUpdates_; }
  void SetCachedUpdates(bool cached);
  void Edit();
  void Post();
  void Cancel();

  // Runs `read` with the fields reading row `row` (0-based) of the result, without
  // moving: no events, no notices, the current row, Bof and Eof untouched. For controls
  // that show many rows at once. A row outside the result -> std::out_of_range.
  void ReadRow(int row, const std::function<void()>& read) const;

  // While disabled, data sources hear nothing; the final EnableControls tells them the
  // whole data set changed.
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return controlsDisabled_ > 0; }

  // AfterOpen runs with the query open on its first row; AfterScroll after every move
  // (and after AfterOpen when there are rows).
  Event BeforeOpen;
  Event AfterOpen;
  Event BeforeClose;
  Event AfterClose;
  Event AfterScroll;

 private:
  friend class Field;
  friend class DataSource;
  friend class Database;

  void sqlChanged();
  ResultSet run(Database** database = nullptr);
  void closeCursor();  // no events
  void setState(DataSetState state);
  void checkActive() const;
  void checkBrowseMode();
  void moveTo(int row);  // to a row inside the result; clears Bof and Eof
  void scrolled();
  void notify(DataNotice notice, Field* field = nullptr);

  // For Field: the current row's cell (the edit buffer while editing) and edits to it.
  const db::Value& cellValue(int column) const;
  void setCellValue(int column, db::Value value);

  void attach(DataSource* source);
  void detach(DataSource* source);

  QString databaseName_;
  Database* openedOn_ = nullptr;  // the database this query is open on, while it is
  SqlLines sql_;
  db::Params params_;
  db::Fields fields_;
  DataSetState state_ = DataSetState::Inactive;
  bool prepared_ = false;
  bool cachedUpdates_ = false;
  qint64 rowsAffected_ = -1;

  std::vector<std::vector<db::Value>> rows_;
  std::vector<db::Value> editBuffer_;
  int current_ = -1;          // row index, -1 when closed or empty
  mutable int readRow_ = -1;  // the row the fields read during ReadRow, else -1
  bool eof_ = true;
  bool bof_ = true;
  qint64 openId_ = 0;

  int controlsDisabled_ = 0;
  bool activeWhenDisabled_ = false;
  std::vector<DataSource*> dataSources_;
};

}  // namespace db
