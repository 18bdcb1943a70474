#pragma once
// The framework's data grid over a data source: read-only, a title row, a row
// indicator and one column per field of the open query (titled with the field's
// DisplayLabel) unless columns were given. The grid's current row is the query's
// current row, both ways: moving in the grid moves the query and moving the query
// moves the grid. The selected column is the column of the current cell.
//
// Keys reach the window's key preview and the grid's own OnKeyDown / OnKeyPress
// before the grid moves (Control.h); Enter does nothing in the grid itself, so the
// windows' Enter rule (move the selected column) is theirs.
//
// With dgMultiSelect the grid keeps a set of selected rows, as bookmarks in result
// order: a click (with or without Shift) selects the clicked row alone, Ctrl+click adds
// or removes it, Shift+Up / Shift+Down extend the selection row by row (moving back
// shrinks it), a move by keys without Shift clears it. Closing the query empties it.
//
// Column widths: a column given a width keeps it. The others fit their title and the
// texts of their rows (measured once the query's AfterOpen has set its display formats),
// and the last visible text column takes whatever width the grid has left. A width the
// user drags a column to is kept while the grid shows, through searches and re-sorts
// that reopen the query.
//
// Form descriptions: class "TDBGrid" with, besides the control's properties,
//   "DataSource": the name of a data source registered with the form,
//   "Options": ["dgTitles", "dgIndicator", "dgColumnResize", "dgColLines", "dgRowLines",
//               "dgTabs", "dgRowSelect", "dgMultiSelect", "dgTitleClick", ...],
//   "Columns": [{"FieldName": "CODIGO", "Title": {"Caption": "Código",
//                "Alignment": "taCenter"}, "Width": 80, "Visible": true}, ...],
//   "ReadOnly" (accepted; the grid never edits), "TitleFont" (a font, Control.h),
//   events "OnDblClick" and "OnTitleClick". A description binds OnTitleClick to a
//   title-click handler (TColumn&) or to a notify handler (TObject*), whose Sender is
//   then the clicked TColumn.
#include "platform/db/DataSource.h"
#include "platform/ui/Control.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/StdCtrls.h"

#include <QHash>
#include <QTableView>
#include <functional>
#include <memory>
#include <vector>

namespace ui {

class TDBGrid;
class TColumn;

enum TDBGridOption {
  dgEditing = 0x1,
  dgAlwaysShowEditor = 0x2,
  dgTitles = 0x4,
  dgIndicator = 0x8,
  dgColumnResize = 0x10,
  dgColLines = 0x20,
  dgRowLines = 0x40,
  dgTabs = 0x80,
  dgRowSelect = 0x100,
  dgAlwaysShowSelection = 0x200,
  dgConfirmDelete = 0x400,
  dgCancelOnExit = 0x800,
  dgMultiSelect = 0x1000,
  dgTitleClick = 0x2000,
  dgTitleHotTrack = 0x4000,
};
using TDBGridOptions = QFlags<TDBGridOption>;

// The title of a column: its caption (the field's DisplayLabel until set) and alignment.
class TColumnTitle {
 public:
  explicit TColumnTitle(TColumn& column) : column_(column) {}
  TColumnTitle(const TColumnTitle&) = delete;
  TColumnTitle& operator=(const TColumnTitle&) = delete;

  QString Caption() const;
  void SetCaption(const QString& caption);
  TAlignment Alignment() const;
  void SetAlignment(TAlignment alignment);

 private:
  TColumn& column_;
};

// A column of the grid. A Qt object so that it can be the Sender of a notify handler;
// the grid owns it for its whole life. Default columns (one per field) are set up
// again on every open of the query: width and visibility go back to their defaults.
class TColumn : public QObject {
  Q_OBJECT
 public:
  TColumn(TDBGrid& grid, int index);

  TDBGrid& Grid() const { return grid_; }
  int Index() const { return index_; }
  QString FieldName() const;
  void SetFieldName(const QString& fieldName);
  // The field shown; null while the query is closed or has no field of that name.
  db::Field* Field() const;
  TColumnTitle& Title() { return title_; }
  const TColumnTitle& Title() const { return title_; }
  // Pixels; until set, a width that fits the field's display width and the title.
  int Width() const;
  void SetWidth(int width);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

 private:
  friend class TDBGrid;
  TDBGrid& grid_;
  int index_;
  TColumnTitle title_;
  int width_ = -1;  // -1: not set
  bool visible_ = true;
};

// The columns of a grid.
class TDBGridColumns {
 public:
  explicit TDBGridColumns(TDBGrid& grid) : grid_(grid) {}
  TDBGridColumns(const TDBGridColumns&) = delete;
  TDBGridColumns& operator=(const TDBGridColumns&) = delete;

  int Count() const { return count_; }
  std::size_t size() const { return static_cast<std::size_t>(count_); }
  // Index outside 0..Count()-1 -> std::out_of_range.
  TColumn& Items(int index) const;
  TColumn& operator[](int index) const { return Items(index); }
  // A given column; the first one given replaces the default columns.
  TColumn& Add();
  // Back to one column per field of the open query.
  void Clear();
  // True once columns were given.
  bool Customized() const;

 private:
  friend class TDBGrid;
  TDBGrid& grid_;
  // Column objects are kept when the query closes and used again when it opens, so a
  // title-click handler that re-sorts the query still holds a live column.
  std::vector<std::unique_ptr<TColumn>> items_;
  int count_ = 0;
};

// The selected rows of a multi-selection grid, as bookmarks in result order.
class TBookmarkList {
 public:
  explicit TBookmarkList(TDBGrid& grid) : grid_(grid) {}
  TBookmarkList(const TBookmarkList&) = delete;
  TBookmarkList& operator=(const TBookmarkList&) = delete;

  int Count() const { return static_cast<int>(rows_.size()); }
  // Index outside 0..Count()-1 -> std::out_of_range.
  db::Bookmark Items(int index) const;
  db::Bookmark operator[](int index) const { return Items(index); }
  bool Find(const db::Bookmark& bookmark) const;
  // Whether the query's current row is selected; setting it selects or unselects that
  // row (nothing happens on a closed or empty query).
  bool CurrentRowSelected() const;
  void SetCurrentRowSelected(bool selected);
  void Clear();

 private:
  friend class TDBGrid;
  bool rowSelected(int row) const;
  void setRowSelected(int row, bool selected);

  TDBGrid& grid_;
  std::vector<int> rows_;  // sorted; rows of the query as opened when the first was selected
  qint64 openId_ = 0;
};

class TDBGrid : public TWidgetControl<QTableView> {
  Q_OBJECT
 public:
  // Titles, indicator, column resizing, lines, Tab between cells, title clicks.
  static TDBGridOptions DefaultOptions();

  explicit TDBGrid(QWidget* parent = nullptr);
  ~TDBGrid() override;

  db::DataSource* DataSource() const { return model_.DataSource(); }
  void SetDataSource(db::DataSource* source) { model_.SetDataSource(source); }
  // The query behind the data source; null when none.
  db::Query* DataSet() const { return model_.DataSet(); }

  TDBGridColumns& Columns() { return columns_; }
  const TDBGridColumns& Columns() const { return columns_; }
  // Columns that show a field of the open query (0 while it is closed).
  int FieldCount() const;
  // The selected column's index in Columns(); out of range: nothing happens.
  int SelectedIndex() const { return cursor_->SelectedColumn(); }
  void SetSelectedIndex(int index) { cursor_->SetSelectedColumn(index); }

  TDBGridOptions Options() const { return options_; }
  void SetOptions(TDBGridOptions options);
  bool ReadOnly() const { return true; }

  TBookmarkList& SelectedRows() { return selectedRows_; }
  const TBookmarkList& SelectedRows() const { return selectedRows_; }

  GridModel& Model() { return model_; }

  TDBGridClickEvent OnTitleClick;  // a title clicked (with dgTitleClick)
  TNotifyEvent OnDblClick;         // a double click on a cell

  void SetProperty(const QString& name, const QJsonValue& value) override;
  TEventRef EventByName(const QString& name) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Typing does not jump to a row.
  void keyboardSearch(const QString&) override {}

 private:
  friend class TColumn;
  friend class TColumnTitle;
  friend class TDBGridColumns;
  friend class TBookmarkList;

  void titleClicked(int section);
  void rowClicked(int row, Qt::KeyboardModifiers modifiers);
  // Shift+Up / Shift+Down of the multi-selection.
  void extendSelection(int distance);
  // The column objects follow the model's columns (default ones are made anew).
  void columnsChanged();
  void applyColumnLook(int index);
  int defaultWidth(int index) const;
  // Fits the columns without a width of their own to their contents (queued: the rows
  // are read once the query has finished opening).
  void scheduleFit();
  void fitColumns();
  int contentWidth(int index) const;
  void stretchLastTextColumn();
  QString columnKey(int index) const;
  void showSelection();
  void setColumnsProperty(const QJsonValue& value);
  void setOptionsProperty(const QJsonValue& value);

  GridModel model_;
  GridCursor* cursor_;  // owned by this widget (Qt child)
  TDBGridColumns columns_;
  TBookmarkList selectedRows_;
  TDBGridOptions options_;
  int anchorRow_ = -1;           // where a Shift selection started
  bool customizedSeen_ = false;  // the columns were given when last counted
  bool applyingLook_ = false;    // widths set by the grid, not by the user
  bool fitPending_ = false;
  std::vector<int> fittedWidths_;   // by column: its contents' width, -1 until measured
  QHash<QString, int> userWidths_;  // by lower-case field name: dragged by the user
};

}  // namespace ui

Q_DECLARE_OPERATORS_FOR_FLAGS(ui::TDBGridOptions)
