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
//                headers are left-aligned unless told),
//   "Footer": true | false (shows the footer row; off by default),
//   "FooterSummary": [{"FieldName": "CODIGO_EMPRESA", "Kind": "skCount",
//                      "Format": "Total:,0"}, ...]  (the summary under that field's column),
//   "LookAndFeel" (accepted for looks only), "ReadOnly" (accepted; the grid never edits).
#include "platform/db/DataSource.h"
#include "platform/ui/Control.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/StdCtrls.h"

#include <QFrame>
#include <memory>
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

  QTableView& View() const;
  GridModel& Model() { return model_; }
  const GridModel& Model() const { return model_; }

  void SetProperty(const QString& name, const QJsonValue& value) override;

 private:
  class TableView;
  class FooterRow;

  void columnsChanged();
  void setColumnsProperty(const QJsonValue& value);
  void setFooterSummaryProperty(const QJsonValue& value);

  GridModel model_;
  // Qt children of the grid, declared after the model so that they go before it.
  std::unique_ptr<TableView> view_;
  std::unique_ptr<FooterRow> footer_;
  GridCursor* cursor_;       // a Qt child of the table
  std::vector<int> widths_;  // given widths by column; -1: not given
  std::vector<Summary> summaries_;
  bool footerVisible_ = false;
};

}  // namespace ui
