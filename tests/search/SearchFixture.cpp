/*
 * Supplies the product rows and database that the search dialog tests open, reads product codes
 * out of a query, and drives a TDBGrid with synthetic mouse clicks. Each click point is computed
 * from the header section or the cell geometry and sent to the matching viewport, so the grid
 * handles it as it would a user's click.
 */
#include "tests/search/SearchFixture.h"

#include <QHeaderView>
#include <QTest>

namespace searchtest {

// The rows are not in code order, and "parafuso" appears in three different casings.
std::vector<gridtest::Product> CincoProdutos() {
  return {{20, QStringLiteral("Porca"), 0.1},
          {50, QStringLiteral("PARAFUSO Allen"), 4},
          {10, QStringLiteral("Parafuso sextavado"), 2.5},
          {40, QStringLiteral("parafuso fenda"), 3},
          {30, QStringLiteral("Arruela lisa"), 1.25}};
}

std::unique_ptr<gridtest::TestDatabase> BaseDeProdutos(const std::vector<gridtest::Product>& products) {
  return std::make_unique<gridtest::TestDatabase>(QStringLiteral("Data_Base"), products);
}

// ReadRow runs the callback with row `row` current, so Fields()[0] reads that row's first field.
QList<int> Codigos(const db::Query& query) {
  QList<int> codes;
  for (int row = 0; row < query.RecordCount(); ++row) {
    query.ReadRow(row, [&] { codes << static_cast<int>(query.Fields()[0].AsInteger()); });
  }
  return codes;
}

// The click point is the middle of the section in viewport coordinates, at half the header's
// height.
void ClickTitle(ui::TDBGrid& grid, int column) {
  QHeaderView* header = grid.horizontalHeader();
  const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                  header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

namespace {

// The point is the centre of the row's first visible column, found by skipping hidden columns from
// 0 upward.
QPoint cellCentre(ui::TDBGrid& grid, int row) {
  // The first visible column of the row.
  int column = 0;
  while (grid.isColumnHidden(column)) ++column;
  return grid.visualRect(grid.model()->index(row, column)).center();
}

}  // namespace

void ClickRow(ui::TDBGrid& grid, int row, Qt::KeyboardModifiers modifiers) {
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, cellCentre(grid, row));
}

void DoubleClickRow(ui::TDBGrid& grid, int row) {
  const QPoint at = cellCentre(grid, row);
  // A single click at the same point comes before the double click.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
}

}  // namespace searchtest
