/*
 * Shows the rows of a query, reached through a data link, as a Qt table model, and keeps a table
 * view's current cell on the query's current record. The link's callbacks for open/close, scroll
 * and changed data reset or refresh the model and emit currentRowChanged. GridCursor listens to
 * that signal and to the view's selection model, and its syncing_ flag stops each direction from
 * feeding the other. Cell texts are cached in rows_ and marked stale_ on every change, then reread
 * on demand, while reading_ makes the model ignore the link's callbacks during that read. Columns
 * are either the visible fields, rebuilt on each open, or given ones, kept as added.
 */
#include "platform/ui/GridModel.h"

#include "platform/db/Fields.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/StdCtrls.h"

#include <QScopedValueRollback>
#include <QTableView>
#include <algorithm>
#include <stdexcept>

namespace ui {

namespace {

// data() right-aligns Float and Integer fields; every other type, and a column without a field, is
// left-aligned.
bool isNumeric(db::FieldType type) { return type == db::FieldType::Float || type == db::FieldType::Integer; }

}  // namespace

// link_ keeps a reference to this model and forwards the data set's notifications to the
// ...ByQuery handlers.
GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent), link_(*this) {}

GridModel::~GridModel() = default;

void GridModel::SetDataSource(db::DataSource* source) { link_.SetDataSource(source); }

const GridModel::Column& GridModel::ColumnAt(int index) const {
  checkColumn(index);
  return columns_[index];
}

void GridModel::checkColumn(int index) const {
  // With 3 columns, index 3 or -1 throws; every public column setter checks first.
  if (index < 0 || index >= ColumnCount())
    throw std::out_of_range("grid column index " + std::to_string(index) + " out of range");
}

int GridModel::AddColumn(const QString& fieldName) {
  // A reset is needed because the column count changes; Qt views require begin/end around it.
  beginResetModel();
  // Only the first given column drops the default per-field columns. With fields A, B, C open,
  // AddColumn("B") leaves one column and returns 0.
  if (!customized_) columns_.clear();
  customized_ = true;
  columns_.push_back({fieldName, QString(), false, taLeftJustify});
  endResetModel();
  emit columnsChanged();
  // The reset can drop the view's current index, so the current row is announced again and
  // GridCursor puts the cell back.
  emit currentRowChanged(CurrentRow());
  return ColumnCount() - 1;
}

void GridModel::SetColumnFieldName(int index, const QString& fieldName) {
  checkColumn(index);
  columns_[index].fieldName = fieldName;
  // A new field changes every cell of that column, so rows 0..rowCount_-1 are reported; with no
  // rows there is no valid index to report.
  if (rowCount_ > 0) emit dataChanged(this->index(0, index), this->index(rowCount_ - 1, index));
  emit headerDataChanged(Qt::Horizontal, index, index);
}

void GridModel::SetColumnCaption(int index, const QString& caption) {
  checkColumn(index);
  columns_[index].caption = caption;
  // captionSet makes TitleOf use the caption even when it is empty.
  columns_[index].captionSet = true;
  emit headerDataChanged(Qt::Horizontal, index, index);
}

void GridModel::SetColumnTitleAlignment(int index, TAlignment alignment) {
  checkColumn(index);
  columns_[index].titleAlignment = alignment;
  emit headerDataChanged(Qt::Horizontal, index, index);
}

void GridModel::RestoreDefaultColumns() {
  beginResetModel();
  customized_ = false;
  // While the query is closed this leaves no columns at all.
  rebuildDefaultColumns();
  endResetModel();
  emit columnsChanged();
  emit currentRowChanged(CurrentRow());
}

void GridModel::rebuildDefaultColumns() {
  columns_.clear();
  db::Query* query = DataSet();
  if (!query || !Active()) return;
  const db::Fields& fields = query->Fields();
  for (int i = 0; i < fields.Count(); ++i) {
    // Fields that are not Visible get no default column.
    if (fields[i].Visible()) columns_.push_back({fields[i].FieldName(), QString(), false, taLeftJustify});
  }
}

db::Field* GridModel::FieldOf(int column) const {
  db::Query* query = DataSet();
  if (!query || !Active() || column < 0 || column >= ColumnCount()) return nullptr;
  // TitleOf, CellText and data() all treat a null result as a column without a field.
  return query->FindField(columns_[column].fieldName);
}

QString GridModel::TitleOf(int column) const {
  const Column& c = ColumnAt(column);
  if (c.captionSet) return c.caption;
  if (const db::Field* field = FieldOf(column)) return field->DisplayLabel();
  // Titles fall back in order: set caption, then the field's DisplayLabel, then the bare field
  // name.
  return c.fieldName;
}

int GridModel::RowCount() const { return rowCount_; }

int GridModel::CurrentRow() const {
  db::Query* query = DataSet();
  if (!query || !Active()) return -1;
  // RecNo is 1-based: RecNo 1 is row 0.
  return query->RecNo() - 1;
}

void GridModel::SetCurrentRow(int row) {
  db::Query* query = DataSet();
  // Rows out of range and the current row itself are ignored, so no needless move of the query is
  // requested.
  if (!query || !Active() || row < 0 || row >= query->RecordCount() || row == CurrentRow()) return;
  query->SetRecNo(row + 1);
}

void GridModel::activeChangedByQuery() {
  // Notifications raised while readRows walks the query are ignored, so the walk cannot reset the
  // model it is filling.
  if (reading_) return;
  beginResetModel();
  rows_.clear();
  // Marks the cache stale so the next CellText rereads the rows.
  stale_ = true;
  db::Query* query = DataSet();
  rowCount_ = query && Active() ? query->RecordCount() : 0;
  if (!customized_) rebuildDefaultColumns();
  endResetModel();
  emit columnsChanged();
  emit activeChanged(Active());
  emit currentRowChanged(CurrentRow());
}

void GridModel::scrolledByQuery() {
  if (reading_) return;
  if (rowCount_ > 0) emit headerDataChanged(Qt::Vertical, 0, rowCount_ - 1);
  emit currentRowChanged(CurrentRow());
}

void GridModel::rowsChangedByQuery() {
  if (reading_) return;
  db::Query* query = DataSet();
  stale_ = true;
  const int count = query && Active() ? query->RecordCount() : 0;
  // A changed count needs a reset. With the same count, dataChanged over all cells keeps the
  // view's selection and scroll position.
  if (count != rowCount_) {
    beginResetModel();
    rows_.clear();
    rowCount_ = count;
    endResetModel();
  } else if (rowCount_ > 0 && ColumnCount() > 0) {
    emit dataChanged(index(0, 0), index(rowCount_ - 1, ColumnCount() - 1));
  }
  // A change of the rows (reopen, refresh) may also have moved the current row.
  scrolledByQuery();
}

void GridModel::readRows() const {
  // reading_ also stops a nested read started from inside the walk.
  if (!stale_ || reading_) return;
  db::Query* query = DataSet();
  if (!query || !Active()) {
    rows_.clear();
    stale_ = false;
    return;
  }
  // The rollback sets reading_ back to false even if a read throws.
  QScopedValueRollback<bool> busy(reading_, true);
  // A failing read is not retried on every paint; the next change of the rows retries.
  stale_ = false;
  rows_.clear();
  const int count = query->RecordCount();
  rows_.reserve(count);
  const db::Fields& fields = query->Fields();
  // Each row is read in place: the query does not move, so its AfterScroll and its
  // other controls see nothing of it.
  for (int row = 0; row < count; ++row) {
    QStringList texts;
    texts.reserve(fields.Count());
    // Texts are collected in field order, so rows_[row][i] belongs to field index i, which
    // CellText looks up with field->Index().
    query->ReadRow(row, [&] {
      for (int i = 0; i < fields.Count(); ++i) texts << fields[i].DisplayText();
    });
    rows_.push_back(std::move(texts));
  }
}

QString GridModel::CellText(int row, int column) const {
  if (row < 0 || row >= rowCount_) return {};
  const db::Field* field = FieldOf(column);
  if (!field) return {};
  db::Query* query = DataSet();
  // While the current row is being edited, its text comes live from the field instead of the
  // cache, so changes in progress show.
  if (query->State() == db::DataSetState::Edit && row == CurrentRow()) return field->DisplayText();
  if (stale_) Dispatch(parent(), [this] { readRows(); });
  // If the read did not fill this row, the cell stays empty.
  if (row >= static_cast<int>(rows_.size())) return {};
  const QStringList& texts = rows_[row];
  return field->Index() < texts.size() ? texts[field->Index()] : QString();
}

// A flat table: a valid parent has no children.
int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rowCount_; }

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount(); }

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return CellText(index.row(), index.column());
    case Qt::TextAlignmentRole: {
      const db::Field* field = FieldOf(index.column());
      const bool right = field && isNumeric(field->DataType());
      return QVariant::fromValue(right ? Qt::AlignRight | Qt::AlignVCenter
                                       : Qt::AlignLeft | Qt::AlignVCenter);
    }
    default:
      return {};
  }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) {
    // The row indicator: a mark on the query's current row.
    if (role == Qt::DisplayRole) return section == CurrentRow() ? QStringLiteral("\u25B6") : QString();
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignCenter);
    return {};
  }
  if (section < 0 || section >= ColumnCount()) return {};
  if (role == Qt::DisplayRole) return TitleOf(section);
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(QtAlignment(columns_[section].titleAlignment));
  return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Without ItemIsEditable the view never opens an editor on a cell.
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// --- GridCursor

GridCursor::GridCursor(QTableView& view, GridModel& model) : QObject(&view), view_(view), model_(model) {
  // Each move of the query puts the view's current cell back on the query's row.
  connect(&model_, &GridModel::currentRowChanged, this, [this] { ShowQueryRow(); });
  connect(view_.selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { viewMoved(current); });
}

void GridCursor::SetSelectedColumn(int column) {
  if (column < 0 || column >= model_.ColumnCount()) return;
  selectedColumn_ = column;
  ShowQueryRow();
}

void GridCursor::ShowQueryRow() {
  // syncing_ makes viewMoved ignore the currentChanged raised by setCurrentIndex below.
  QScopedValueRollback<bool> busy(syncing_, true);
  // Keeps the column in range after columns are dropped: selected 4 of 5, now 3 columns, becomes
  // 2.
  if (model_.ColumnCount() > 0) selectedColumn_ = std::clamp(selectedColumn_, 0, model_.ColumnCount() - 1);
  const int row = model_.CurrentRow();
  if (row < 0 || model_.ColumnCount() == 0) {
    view_.selectionModel()->clearCurrentIndex();
    return;
  }
  const QModelIndex index = model_.index(row, selectedColumn_);
  view_.selectionModel()->setCurrentIndex(index, command_);
  view_.scrollTo(index);
}

void GridCursor::viewMoved(const QModelIndex& current) {
  if (syncing_ || !current.isValid()) return;
  // The column is remembered even when the row does not change.
  selectedColumn_ = current.column();
  if (current.row() == model_.CurrentRow()) return;
  const int row = current.row();
  // row is a local copy, so the lambda's capture by reference stays valid for the call.
  Dispatch(&view_, [&] { model_.SetCurrentRow(row); });
  // A move the query refused (its AfterScroll raised) puts the view back.
  if (model_.CurrentRow() != row) ShowQueryRow();
}

}  // namespace ui
