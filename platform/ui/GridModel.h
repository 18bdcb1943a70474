#pragma once
// The rows of a query as a Qt table model, shared by the data grids (TDBGrid, TcxGrid),
// and the cursor link that keeps a table view's current row and the query's current
// row together.
//
// The model follows the query through a DataLink: opening and closing reset it,
// a changed row content refreshes it, a move of the query moves the row indicator.
// Columns are either given (each names a field) or, when none are given, one per
// field of the open query, rebuilt on every open and gone while the query is closed.
//
// The query only hands out its current row, so the model reads the rows' display
// texts by walking the query (controls disabled, position restored). It does so
// lazily, the first time a cell is asked for after the rows changed: by then the
// query's AfterOpen has run and set its display formats. AfterScroll handlers of the
// query run during that walk, as they do for any code that walks a data set.
#include "platform/db/DataSource.h"
#include "platform/ui/StdCtrls.h"

#include <QAbstractTableModel>
#include <QItemSelectionModel>
#include <QPointer>
#include <vector>

class QTableView;

namespace ui {

class GridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  struct Column {
    QString fieldName;
    QString caption;  // used when captionSet; otherwise the field's DisplayLabel
    bool captionSet = false;
    TAlignment titleAlignment = taLeftJustify;
  };

  explicit GridModel(QObject* parent = nullptr);
  ~GridModel() override;

  db::DataSource* DataSource() const { return link_.GetDataSource(); }
  void SetDataSource(db::DataSource* source);
  db::Query* DataSet() const { return link_.DataSet(); }
  bool Active() const { return link_.Active(); }

  // --- Columns
  // True once columns were given; false: one column per field.
  bool Customized() const { return customized_; }
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  // Index outside 0..ColumnCount()-1 -> std::out_of_range.
  const Column& ColumnAt(int index) const;
  // Adds a given column (the default ones are dropped first); returns its index.
  int AddColumn(const QString& fieldName);
  void SetColumnFieldName(int index, const QString& fieldName);
  void SetColumnCaption(int index, const QString& caption);
  void SetColumnTitleAlignment(int index, TAlignment alignment);
  // Back to one column per field.
  void RestoreDefaultColumns();
  // The field a column shows; null while the query is closed or has no such field.
  db::Field* FieldOf(int column) const;
  QString TitleOf(int column) const;

  // --- Rows
  int RowCount() const;
  // The query's current row (0-based); -1 when closed or empty.
  int CurrentRow() const;
  // Moves the query to the row; its AfterScroll handler may raise.
  void SetCurrentRow(int row);
  // The display text of a cell; "" outside the rows or for a column without field.
  QString CellText(int row, int column) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  // The set of columns changed (default columns rebuilt on open or close, a given
  // column added): views put their widths and hidden flags back.
  void columnsChanged();
  // The query opened or closed (after the model was reset).
  void activeChanged(bool active);
  // The query's current row moved (0-based; -1 when closed or empty).
  void currentRowChanged(int row);

 private:
  class Link : public db::DataLink {
   public:
    explicit Link(GridModel& owner) : owner_(owner) {}

   protected:
    void ActiveChanged() override { owner_.activeChangedByQuery(); }
    void DataSetScrolled() override { owner_.scrolledByQuery(); }
    void DataSetChanged() override { owner_.rowsChangedByQuery(); }
    void RecordChanged(db::Field*) override { owner_.rowsChangedByQuery(); }

   private:
    GridModel& owner_;
  };

  void activeChangedByQuery();
  void scrolledByQuery();
  void rowsChangedByQuery();
  void rebuildDefaultColumns();
  void checkColumn(int index) const;
  // Reads every row's display texts when they are out of date and the query can be
  // walked (browsing, not editing).
  void readRows() const;

  Link link_;
  std::vector<Column> columns_;
  bool customized_ = false;
  int rowCount_ = 0;
  // Display texts by row, then by the query's field index.
  mutable std::vector<QStringList> rows_;
  mutable bool stale_ = true;
  mutable bool reading_ = false;
};

// Keeps a table view over a GridModel on the query's current row, and moves the query
// when the user moves the view's current row. It also remembers the selected column,
// which the view shows as the current cell's column.
class GridCursor : public QObject {
  Q_OBJECT
 public:
  // Lives as long as the view (its Qt parent).
  GridCursor(QTableView& view, GridModel& model);

  int SelectedColumn() const { return selectedColumn_; }
  // Out of range (no such column): nothing happens.
  void SetSelectedColumn(int column);
  // How the view's selection follows the current cell when the query moves it.
  void SetSelectionCommand(QItemSelectionModel::SelectionFlags command) { command_ = command; }
  // Puts the view's current cell on the query's current row and the selected column.
  void ShowQueryRow();

 private:
  void viewMoved(const QModelIndex& current);

  QTableView& view_;
  GridModel& model_;
  int selectedColumn_ = 0;
  bool syncing_ = false;
  QItemSelectionModel::SelectionFlags command_ = QItemSelectionModel::ClearAndSelect;
};

}  // namespace ui
