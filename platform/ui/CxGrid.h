#pragma once
// A grid with a table view over a data source, for lists with a summary footer: given
// columns (caption, field name, width, header alignment; the last column takes the
// width that is left), read-only, on the query's current row both ways (GridModel), and
// a footer row whose cells show summaries: the count of the rows under a column,
// formatted with a FormatFloat mask ("Total:,0" gives "Total:1.234"). Nothing is shown
// in the footer while the query is closed.
//
// Keys typed in the grid go through the window's key preview and the grid's OnKeyDown /
// OnKeyPress first (Control.h); for the windows' Enter rule it is an ordinary control.
//
// Form descriptions: class "TcxGrid" with, besides the control's properties,
//   "DataSource": the name of a data source registered with the form,
//   "Columns": [{"Caption": "Empresa", "FieldName": "CODIGO_EMPRESA", "Width": 76,
//                "HeaderAlignment": "taCenter"}, ...]  (Width and HeaderAlignment optional;
//                headers are left-aligned unless told; without a Caption the title is
//                the field's label),
//   "Footer": true | false (shows the footer row; off by default),
//   "FooterSummary": [{"FieldName": "CODIGO_EMPRESA", "Kind": "skCount",
//                      "Format": "Total:,0"}, ...]  (the summary under that field's column),
//   "LookAndFeel" (accepted for looks only), "ReadOnly" (accepted; only check-box
//   columns edit).
//
// Besides, for lists where the user marks rows and rows have a status:
// - columns can be named, hidden, given a minimum width and bound to another field;
// - a check-box column shows its cells as check boxes (checked when the cell reads the
//   checked value). An editable one is toggled by a click on its cell or by Space while
//   the current cell is in it: the row is put into edit, the field set to the other
//   value and posted, so the query must take edits (cached updates). A toggle that
//   fails is cancelled and reaches the dispatch point;
// - automatic column widths (the columns share the grid's width) or a best fit (each
//   column as wide as its header and contents, the view scrolling sideways);
// - status painting: with a status column and the painting on, the text of a row whose
//   status cell does not read "1" is painted in red; the current row is painted in the
//   selection colours, which the description may give;
// - OnDblClick, on a double-click on a row.
// In descriptions: column entries also take "Name", "Visible", "MinWidth", "Editable"
// and "CheckBox": {"ValueChecked": "1", "ValueUnchecked": "0"}; the grid also takes
// "ColumnAutoWidth", "StatusColumn" (a column's name), "PaintStatus",
// "SelectionColor", "SelectionTextColor" (colours as Control.h reads them) and
// "OnDblClick".
#include "platform/db/DataSource.h"
#include "platform/ui/Control.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/StdCtrls.h"

#include <QColor>
#include <QFrame>
#include <memory>
#include <optional>
#include <vector>

class QTableView;

namespace ui {

enum TcxSummaryKind { skCount };

class TcxGrid : public TWidgetControl<QFrame> {
  Q_OBJECT
 public:
  struct Summary {
    QString fieldName;
    TcxSummaryKind kind = skCount;
    QString format;  // a FormatFloat mask; "" shows the plain number
  };

  explicit TcxGrid(QWidget* parent = nullptr);
  ~TcxGrid() override;

  db::DataSource* DataSource() const { return model_.DataSource(); }
  void SetDataSource(db::DataSource* source) { model_.SetDataSource(source); }

  // Adds a column; width -1 leaves the view's default. Returns its index.
  int AddColumn(const QString& caption, const QString& fieldName, int width = -1,
                TAlignment headerAlignment = taLeftJustify);
  int ColumnCount() const { return model_.ColumnCount(); }
  // The width the column has on screen (the last one: what is left).
  int ColumnWidth(int index) const;

  bool Footer() const { return footerVisible_; }
  void SetFooter(bool visible);
  void AddFooterSummary(const Summary& summary);
  // The footer text under a column; "" without a summary or while the query is closed.
  QString FooterText(int column) const;

  // --- Columns by name, visibility, binding and widths. An index outside the columns
  // -> std::out_of_range.
  // The index of the column of that name (without regard to case); -1 when none.
  int ColumnIndex(const QString& name) const;
  QString ColumnName(int index) const;
  void SetColumnName(int index, const QString& name);
  bool ColumnVisible(int index) const;
  void SetColumnVisible(int index, bool visible);
  QString ColumnFieldName(int index) const;
  void SetColumnFieldName(int index, const QString& fieldName);
  QString ColumnCaption(int index) const;
  void SetColumnCaption(int index, const QString& caption);
  void SetColumnMinWidth(int index, int width);
  // On: the visible columns share the grid's width. Off: each keeps its own width and
  // the view scrolls sideways. Until set, the last column takes the width left.
  bool ColumnAutoWidth() const { return widthMode_ == WidthMode::Shared; }
  void SetColumnAutoWidth(bool on);
  // Sizes every visible column to its header and its cells (not below its minimum).
  void ApplyBestFit();

  // --- Check-box columns
  void SetColumnCheckBox(int index, const QString& checkedValue, const QString& uncheckedValue);
  bool ColumnIsCheckBox(int index) const;
  void SetColumnEditable(int index, bool editable);
  bool ColumnEditable(int index) const;
  // The cell reads the checked value.
  bool CellChecked(int row, int column) const;
  // Sets the row's field to the other value of the check box, as a click on an
  // editable check-box cell does (the query moves to the row first). Outside the rows,
  // a column that is not an editable check box or has no field: nothing happens.
  void ToggleCheck(int row, int column);

  // --- Status painting
  // The column whose display text tells an active row ("1") from others; -1: none.
  int StatusColumn() const { return statusColumn_; }
  void SetStatusColumn(int index);
  bool PaintStatus() const { return paintStatus_; }
  void SetPaintStatus(bool on);
  void SetSelectionColors(const QColor& background, const QColor& text);
  // The colours a cell is painted with: the selection colours on the current row,
  // otherwise the base colour and the text colour (red for a row that is not active
  // while the status painting is on).
  QColor CellTextColor(int row, int column) const;
  QColor CellBackgroundColor(int row, int column) const;

  TNotifyEvent OnDblClick;

  QTableView& View() const;
  GridModel& Model() { return model_; }
  const GridModel& Model() const { return model_; }

  void SetProperty(const QString& name, const QJsonValue& value) override;
  TEventRef EventByName(const QString& name) override;

 private:
  class TableView;
  class FooterRow;
  class CellDelegate;

  // What a column has besides its binding and caption (kept by the model).
  struct ColumnLook {
    QString name;
    bool visible = true;
    int minWidth = 0;
    bool editable = false;
    std::optional<std::pair<QString, QString>> checkBox;  // checked, unchecked value
  };
  enum class WidthMode { LastTakesRest, Own, Shared };

  int addColumn(const std::optional<QString>& caption, const QString& fieldName, int width,
                TAlignment headerAlignment);
  void columnsChanged();
  void setColumnsProperty(const QJsonValue& value);
  void setFooterSummaryProperty(const QJsonValue& value);
  void applyWidthMode();
  void doubleClicked(const QModelIndex& index);
  ColumnLook& look(int index);
  const ColumnLook& look(int index) const;
  QColor colorValue(const QString& name, const QJsonValue& value) const;
  std::pair<QString, QString> checkBoxValue(const QString& name, const QJsonValue& value) const;

  GridModel model_;
  // Qt children of the grid, declared after the model so that they go before it.
  std::unique_ptr<TableView> view_;
  std::unique_ptr<FooterRow> footer_;
  GridCursor* cursor_;       // a Qt child of the table
  std::vector<int> widths_;  // given widths by column; -1: not given
  std::vector<Summary> summaries_;
  bool footerVisible_ = false;
  std::vector<ColumnLook> looks_;  // by column
  int statusColumn_ = -1;
  bool paintStatus_ = false;
  WidthMode widthMode_ = WidthMode::LastTakesRest;
};

}  // namespace ui
