#pragma once
// What the search dialog tests share: the products table under the dialogs' alias
// "Data_Base", and the gestures and readings the tests use on a grid.
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "tests/platform/ui/GridTestDatabase.h"

#include <QList>
#include <QStringList>
#include <memory>

namespace searchtest {

// Five products, in no order of their columns:
//   10 "Parafuso sextavado" 2.5   20 "Porca" 0.1   30 "Arruela lisa" 1.25
//   40 "parafuso fenda" 3         50 "PARAFUSO Allen" 4
std::vector<gridtest::Product> CincoProdutos();

// The statement the dialog tests search: codes, names and prices under quoted aliases.
inline constexpr char kProdutos[] =
    R"(select codigo "Código", nome "Nome", preco "Preço" from teste.produto)";

// A database of those products (or the given ones) under "Data_Base".
std::unique_ptr<gridtest::TestDatabase> BaseDeProdutos(
    const std::vector<gridtest::Product>& products = CincoProdutos());

// The first field of every row of the open query, without moving it.
QList<int> Codigos(const db::Query& query);

void ClickTitle(ui::TDBGrid& grid, int column);
void ClickRow(ui::TDBGrid& grid, int row, Qt::KeyboardModifiers modifiers = {});
void DoubleClickRow(ui::TDBGrid& grid, int row);

}  // namespace searchtest
