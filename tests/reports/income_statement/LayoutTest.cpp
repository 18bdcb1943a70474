// The income statement's pages: header, stock table, gross profit, expenses by cost
// object and account, net profit, and what the print-time handlers change between and
// during runs.
#include "platform/report/GraphicElements.h"
#include "tests/reports/income_statement/LayoutFixture.h"
#include "tests/reports/income_statement/LayoutTestSupport.h"

#include <gtest/gtest.h>

using namespace layouttest;
using namespace reporttest;
using income_statement::IncomeStatementReport;
using income_statement::RunOptions;

namespace {

// Positions are in millimetres, so 0.01 mm is the tolerance for every layout check.
constexpr double kEps = 0.01;
// Tops on the first page: the page header from the top margin, the stock table header
// below it, then the two stock rows and the closing section.
constexpr double kHeaderTop = kMargin;
// 6.35 + 66.1 + 11.4 = 83.85 mm: the top margin, the page header band and the stock caption band.
constexpr double kStockRowTop = kMargin + 66.1 + 11.4;  // first detail band
// Two stock rows of 3.7 mm each put the closing section at 83.85 + 7.4 = 91.25 mm.
constexpr double kClosingTop = kStockRowTop + 2 * 3.7;  // ppGroupFooterBand2
// 91.25 + 31.8 = 123.05 mm, where the first expense row starts.
constexpr double kExpenseRowsTop = kClosingTop + 31.8;  // the subreport's first band
// Page height less the bottom margin less 4.5 mm: 215.9 - 6.35 - 4.5 = 205.05 mm.
constexpr double kFooterTop = 215.9 - kMargin - 4.5;

// The fields are in the order the tests use them: break by cost object, bank movements, then the
// credit column.
constexpr RunOptions kEverything{true, true, true};
constexpr RunOptions kNothing{false, false, false};

// ---- report settings ----

TEST(Settings, LetterLandscapeInInchesForTheScreen) {
  Statement s;
  const TppReport& report = s.statement.ppReport;
  EXPECT_EQ(report.Paper().kind, PaperKind::Letter);
  EXPECT_EQ(report.Paper().orientation, Orientation::Landscape);
  // 279.4 × 215.9 mm is 11 × 8.5 in, with the long side across.
  EXPECT_EQ(report.Paper().SizeMm(), QSizeF(279.4, 215.9));
  for (double margin : {report.Paper().marginTop, report.Paper().marginBottom, report.Paper().marginLeft,
                        report.Paper().marginRight})
    EXPECT_DOUBLE_EQ(margin, 6.35);
  EXPECT_EQ(report.GetUnits(), Units::Inches);
  EXPECT_EQ(report.GetDeviceType(), DeviceType::Screen);
  EXPECT_TRUE(report.AllowPrintToFile());
  EXPECT_EQ(report.DocumentName(), "Report");
  EXPECT_TRUE(report.ResolvedTextFileName().endsWith("/Report.pdf"));
  // The report must have no event handlers left unbound.
  EXPECT_TRUE(report.UnboundHandlers().isEmpty());
  EXPECT_EQ(report.DataPipeline(), &report.Pipeline("ppBDEPipeline"));
  EXPECT_EQ(report.Pipeline("ppBDEPipeline_DespesaContabil").DataSource(), &s.dsDespesa);
  EXPECT_EQ(report.Pipeline("ppBDEPipeline_LucroLiquido").DataSource(), &s.dsLucroLiquido);
  // After construction the region stays hidden; Statement::Run shows it only when the expense
  // query has rows.
  EXPECT_FALSE(report.Component<TppRegion>("ppRegion1").Visible());  // until the expense query has rows
}

// ---- page header and footer ----

TEST(Header, ShowsEveryParameterBesideItsCaption) {
  Statement s;
  const auto pages = s.Run(kEverything);
  struct Row {
    const char* caption;
    double top;
    const char* value;
  };
  // Tops are measured from the page header's top. Every caption ends at 40.7 mm and every value
  // starts at 41.3 mm.
  const Row rows[] = {{"Empresa Local:", 21.4, "01 - MATRIZ COMERCIO LTDA"},
                      {"Empresa:", 25.2, "01 - COMERCIO DE FERRAGENS LTDA"},
                      {"Período:", 28.7, "01/01/2024 a 31/12/2024"},
                      {"Data Base:", 32.6, "15/01/2025"},
                      {"Conta Contábil:", 36.2, "0 - <Todas>"},
                      {"Almoxarifado Estoque:", 39.7, "1,7"},
                      {"Categoria Compra:", 43.4, "3"},
                      {"Listar Somente Grupos do Tipo:", 47.1, "Produtos"},
                      {"Família:", 50.9, "2 - FIXADORES"},
                      {"Grupo:", 54.7, "0 - <Todos>"},  // an empty group editor prints as 0
                      {"Desconsiderar Contas:", 58.4, "901,902"},
                      {"Desconsiderar Grupos:", 62.1, "99"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.caption);
    const TextRun* caption = FindRun(*pages, 0, QString::fromUtf8(row.caption));
    const TextRun* value = FindRun(*pages, 0, QString::fromUtf8(row.value));
    ASSERT_TRUE(caption && value);
    EXPECT_NEAR(Right(*caption), kMargin + 40.7, kEps);
    EXPECT_NEAR(caption->top, kHeaderTop + row.top, kEps);
    EXPECT_NEAR(value->x, kMargin + 41.3, kEps);
    EXPECT_NEAR(value->top, kHeaderTop + row.top, kEps);
    EXPECT_TRUE(pages->fonts.at(value->font).italic);
  }
  // The period line also carries "Relativo a:" and its value, to the right of the dates.
  EXPECT_EQ(LineAt(*pages, 0, kHeaderTop + 28.7),
            QStringList({"Período:", "01/01/2024 a 31/12/2024", "Relativo a:", "Vencimento"}));
  EXPECT_NEAR(FindRun(*pages, 0, "Vencimento")->x, kMargin + 92.4, kEps);

  const TextRun* title = FindRun(*pages, 0, "Demonstrativo do Resultado do Exercício");
  ASSERT_TRUE(title);
  EXPECT_NEAR(Right(*title), kMargin + 266.2, kEps);
  EXPECT_NEAR(title->top, kHeaderTop + 14.6, kEps);
  const TextRun* code = FindRun(*pages, 0, "CTB003");
  ASSERT_TRUE(code);
  // The form code must sit inside the grey box, which spans 252.3 to 252.3 + 14.6 mm.
  EXPECT_GT(code->x, kMargin + 252.3);
  EXPECT_LT(Right(*code), kMargin + 252.3 + 14.6);
}

TEST(Header, GreyBoxLogoAndCheckBoxesAsTheRunSetsThem) {
  Statement s;
  struct Case {
    RunOptions options;
    bool bancaria, objeto;
  };
  // The two cases flip both check boxes. The same Statement serves both runs, so the second run
  // shows that the boxes follow the new options rather than the first run.
  for (const Case& c : {Case{{false, true, false}, true, false}, Case{{true, false, true}, false, true}}) {
    const auto pages = s.Run(c.options);
    std::vector<CheckBoxCmd> boxes;
    std::vector<RectCmd> shapes;
    std::vector<ImageCmd> images;
    // Only filled rectangles count as shapes, so that rules and outlines are left out of the
    // grey-box count.
    for (const DrawCommand& command : pages->pages[0].commands) {
      if (const auto* box = std::get_if<CheckBoxCmd>(&command)) boxes.push_back(*box);
      if (const auto* rect = std::get_if<RectCmd>(&command); rect && rect->filled) shapes.push_back(*rect);
      if (const auto* image = std::get_if<ImageCmd>(&command)) images.push_back(*image);
    }
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NEAR(boxes[0].rect.left(), kMargin + 149.5, kEps);
    EXPECT_NEAR(boxes[0].rect.top(), kHeaderTop + 58.4, kEps);
    EXPECT_EQ(boxes[0].checked, c.bancaria);
    EXPECT_NEAR(boxes[1].rect.top(), kHeaderTop + 62.1, kEps);
    EXPECT_EQ(boxes[1].checked, c.objeto);
    EXPECT_TRUE(FindRun(*pages, 0, "Imprime Movimentação Bancária"));
    EXPECT_TRUE(FindRun(*pages, 0, "Quebrar por Objeto de Custo"));

    ASSERT_EQ(shapes.size(), 1u);  // ppShape1, colour value 13224393
    // 13224393 is 0xC9C9C9, with all three channels equal, so the fill is that grey at full
    // opacity.
    EXPECT_EQ(shapes[0].fill, 0xffc9c9c9u);
    EXPECT_EQ(shapes[0].penWidth, 0);
    EXPECT_NEAR(shapes[0].rect.left(), kMargin + 252.3, kEps);
    EXPECT_NEAR(shapes[0].rect.top(), kHeaderTop + 61.0, kEps);

    ASSERT_EQ(images.size(), 1u);  // the logo, stretched over its box
    EXPECT_NEAR(images[0].rect.left(), kMargin + 2.6, kEps);
    EXPECT_NEAR(images[0].rect.width(), 51.9, kEps);
    EXPECT_NEAR(images[0].rect.height(), 20.4, kEps);
  }
}

// Runs twice and changes the logo in between.
TEST(Header, LogoIsLoadedOnceWhateverChangesLater) {
  Statement s;
  s.Run(kEverything);
  s.logo.fill(Qt::red);  // as if another company were chosen
  const auto second = s.Run(kEverything);
  // The second run must not call LogoSource again, and its image must still be the first, dark
  // blue logo.
  EXPECT_EQ(s.logoLoads, 1);
  EXPECT_EQ(second->images.at(0).pixel(0, 0), QColor(Qt::darkBlue).rgb());
}

TEST(Header, MissingLogoLeavesTheImageEmpty) {
  Statement s;
  // A LogoSource that returns a null pointer must leave the report with no images while the rest
  // of the header still prints.
  s.statement.LogoSource = [] { return std::unique_ptr<QImage>(); };
  const auto pages = s.Run(kEverything);
  EXPECT_TRUE(pages->images.empty());
  EXPECT_TRUE(FindRun(*pages, 0, "CTB003"));
}

TEST(Footer, MakerUserPrintTimeAndPageNumber) {
  Statement s;
  // 120 one-line expenses need at least three pages, so the footer is checked on first, middle and
  // last pages.
  s.SetExpenses(ManyExpenses(120));
  const auto pages = s.Run(kEverything);
  ASSERT_GE(pages->PageCount(), 3);
  for (int page = 0; page < pages->PageCount(); ++page) {
    SCOPED_TRACE(page);
    // The footer's text sits 0.8 mm into the footer band, and the page number printed is the page
    // index plus one.
    EXPECT_EQ(LineAt(*pages, page, kFooterTop + 0.8),
              QStringList({"TREVALO Software", "CONTADOR", "Emissão:", "03/02/2025 09:05",
                           "Página:", QString::number(page + 1)}));
    EXPECT_NEAR(FindRun(*pages, page, "03/02/2025 09:05")->x, kMargin + 182.3, kEps);
    EXPECT_NEAR(FindRun(*pages, page, "Página:")->x, kMargin + 252.7, kEps);
  }
}

// ---- stock table ----

TEST(StockTable, CaptionsRowsAndTotals) {
  Statement s;
  const auto pages = s.Run(kEverything);
  // 83.85 - 11.4 = 72.45 mm, the top of the stock caption band.
  const double captionsTop = kStockRowTop - 11.4;
  EXPECT_EQ(LineAt(*pages, 0, captionsTop + 1.2),
            QStringList({"Grupos", "Estoque Inicial", "Compras", "Vendas", "Estoque Final"}));
  EXPECT_EQ(LineAt(*pages, 0, captionsTop + 6.9),
            QStringList({"Qtd", "Peso", "Valor", "Qtd", "Peso", "Valor", "Qtd", "Peso", "Valor", "Qtd",
                         "Peso", "Valor"}));

  // Quantities as the query returns them; weights and values with their masks.
  EXPECT_EQ(LineAt(*pages, 0, kStockRowTop + 0.3),
            QStringList({"10", "PARAFUSOS", "1500", "120,500", "3.000,75", "2500", "200,250", "5.000,50",
                         "1234,5", "98,765", "7.500,00", "2765,5", "221,985", "5.531,20"}));
  EXPECT_EQ(LineAt(*pages, 0, kStockRowTop + 3.7 + 0.3),
            QStringList({"20", "PORCAS", "800", "40,000", "1.200,00", "0", "0,000", "0,00", "300", "15,000",
                         "900,00", "500", "25,000", "750,00"}));
  // Quantity totals with separators and no decimals (1534,5 and 3265,5 round up).
  EXPECT_EQ(LineAt(*pages, 0, kClosingTop + 0.6),
            QStringList({"TOTAL", "2.300", "160,500", "4.200,75", "2.500", "200,250", "5.000,50", "1.535",
                         "113,765", "8.400,00", "3.266", "246,985", "6.281,20"}));

  // Each figure ends at the right edge of its column.
  const double rightEdges[] = {54.5 + 13.9,  69.1 + 15.6,  88.3 + 17.4,
                               109.8 + 13.8, 124.9 + 15.6, 142.0 + 17.4};
  const char* firstRow[] = {"1500", "120,500", "3.000,75", "2500", "200,250", "5.000,50"};
  for (int i = 0; i < 6; ++i)
    EXPECT_NEAR(Right(*FindRun(*pages, 0, firstRow[i])), kMargin + rightEdges[i], kEps) << firstRow[i];
  EXPECT_NEAR(FindRun(*pages, 0, "PARAFUSOS")->x, kMargin + 7.7, kEps);
  EXPECT_NEAR(FindRun(*pages, 0, "TOTAL")->x, kMargin + 4.2, kEps);
}

// ---- gross profit and net profit ----

TEST(Profit, GrossProfitBlockAsTheQueriesReturnIt) {
  Statement s;
  const auto pages = s.Run(kEverything);
  struct Row {
    double top;
    const char* caption;
    const char* value;
    bool bold;
  };
  // The query values map to the rows as follows: DESCONTO 200.1 to discounts given, ACRESCIMO
  // 150.3 to interest charged, PAGAMENTO_DESCONTO 75.25 to discounts obtained and
  // PAGAMENTO_ACRESCIMO 50 to interest paid. The last row prints the query's own 3375.45.
  const Row rows[] = {{5.5, "LUCRO BRUTO", "3.400,00", true},
                      {8.6, "Descontos Concedidos a Clientes (-)", "200,10", false},
                      {12.2, "Juros Cobrados de Clientes (+)", "150,30", false},
                      {15.7, "Descontos Obtidos de Fornecedores (+)", "75,25", false},
                      {19.2, "Juros Pagos a Fornecedores (-)", "50,00", false},
                      {22.9, "LUCRO BRUTO ATUALIZADO", "3.375,45", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.caption);
    // Each row's top is measured from the closing section that follows the two stock rows.
    const double top = kClosingTop + row.top;
    EXPECT_EQ(LineAt(*pages, 0, top), QStringList({QString::fromUtf8(row.caption), row.value}));
    const TextRun* caption = FindRun(*pages, 0, QString::fromUtf8(row.caption));
    const TextRun* value = FindBelow(*pages, 0, row.value, top - kEps);
    ASSERT_TRUE(caption && value);
    EXPECT_NEAR(Right(*caption), kMargin + 244.5, kEps);
    EXPECT_NEAR(Right(*value), kMargin + 245.4 + 20.6, kEps);
    EXPECT_EQ(pages->fonts.at(value->font).bold, row.bold);
  }
}

TEST(Profit, NetProfitBlockFollowsTheExpenseTotal) {
  Statement s;
  const auto pages = s.Run(kEverything);
  // Searching below the expense rows skips the stock TOTAL and finds the expense summary.
  const TextRun* total = FindBelow(*pages, 0, "TOTAL", kExpenseRowsTop);
  ASSERT_TRUE(total);
  // TOTAL is printed 0.6 mm into its summary band, so this is the band's top.
  const double summaryTop = total->top - 0.6;
  // The region keeps its designed 0.3 mm below the subreport's end.
  const double regionTop = summaryTop + 4.2 + 0.3;
  // The net profit row takes its values from the lucro_liquido query row; 1475.45 is 3375.45 less
  // the expense total of 1900.
  EXPECT_EQ(LineAt(*pages, 0, regionTop + 0.3), QStringList({"LUCRO LIQUIDO NO PERÍODO", "1.475,45"}));
  EXPECT_EQ(LineAt(*pages, 0, regionTop + 3.6), QStringList({"% sobre Faturamento", "17,56"}));
  EXPECT_EQ(LineAt(*pages, 0, regionTop + 8.4),
            QStringList({"Transferência Lucros e Prejuízos", "1.475,45"}));
  EXPECT_EQ(LineAt(*pages, 0, regionTop + 12.1), QStringList({"Saldo Apurado no Período", "0,00"}));
  EXPECT_NEAR(Right(*FindRun(*pages, 0, "% sobre Faturamento")), kMargin + 244.5, kEps);
}

TEST(Profit, NoExpenseRowsNoExpenseSection) {
  Statement s;
  // With an empty expense table, Run hides the expense region.
  s.SetExpenses({});
  const auto pages = s.Run(kEverything);
  ASSERT_EQ(pages->PageCount(), 1);
  for (const char* heading : {"Objeto de Custo", "Conta Contábil", "Débitos", "Saldo", "Proporção (%)"})
    EXPECT_FALSE(FindRun(*pages, 0, QString::fromUtf8(heading))) << heading;
  // Only the stock totals remain, so TOTAL appears on just one page.
  EXPECT_EQ(PagesOf(*pages, "TOTAL").size(), 1u);  // the stock totals only
  // The net profit stands where it was designed, below the gross profit block.
  EXPECT_NEAR(FindRun(*pages, 0, "LUCRO LIQUIDO NO PERÍODO")->top, kClosingTop + 35.0, kEps);
}

// ---- expenses ----

TEST(Expenses, ByCostObjectWithCredits) {
  Statement s;
  const auto pages = s.Run(kEverything);
  // 91.25 + 28.3 = 119.55 mm, the heading row above the first expense row at 123.05 mm.
  EXPECT_EQ(LineAt(*pages, 0, kClosingTop + 28.3),
            QStringList({"Código", "Objeto de Custo", "Código", "Conta Contábil", "Créditos", "Débitos",
                         "Saldo", "Proporção (%)"}));
  // Expense rows are 3.2 mm apart.
  const double row = kExpenseRowsTop + 0.1;
  EXPECT_EQ(LineAt(*pages, 0, row), QStringList({"1", "ADMINISTRATIVO", "101", "ALUGUEL", "0,00", "-1.000,00",
                                                 "-1.000,00", "52,632"}));
  EXPECT_EQ(LineAt(*pages, 0, row + 3.2),
            QStringList({"1", "ADMINISTRATIVO", "102", "ENERGIA", "50,00", "-300,00", "-250,00", "13,158"}));
  EXPECT_EQ(LineAt(*pages, 0, row + 6.4),
            QStringList({"1", "ADMINISTRATIVO", "103", "TELEFONE", "0,00", "-150,00", "-150,00", "7,895"}));
  // Three lines: the cost object's subtotals under short rules, in a 0.1979 in footer.
  const double footer = kExpenseRowsTop + 3 * 3.2;
  // Cost object 1 sums to: credits 0 + 50 + 0 = 50,00, debits -1.450,00, balances -1.400,00 and
  // shares 52.63158 + 13.15789 + 7.89474 = 73,684.
  EXPECT_EQ(LineAt(*pages, 0, footer + 0.8), QStringList({"50,00", "-1.450,00", "-1.400,00", "73,684"}));
  // One short rule above each of the four subtotals: credit, debit, balance and share.
  EXPECT_EQ(RulesBetween(*pages, 0, footer, footer + 1, 13.2).size(), 4u);
  // The full footer is 0.1979 in, about 5.03 mm, and the second cost object starts right below it.
  const double second = footer + 0.1979 * report::kMmPerInch;
  EXPECT_EQ(LineAt(*pages, 0, second + 0.1),
            QStringList({"2", "COMERCIAL", "201", "COMISSOES", "100,00", "-600,00", "-500,00", "26,316"}));
  // One line with the credit option: only the credit subtotal and its rule.
  const double secondFooter = second + 3.2;
  EXPECT_EQ(LineAt(*pages, 0, secondFooter + 0.8), QStringList({"100,00"}));
  const auto rules = RulesBetween(*pages, 0, secondFooter, secondFooter + 1, 13.2);
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_NEAR(rules[0].x2, kMargin + 166.7 + 22, kEps);
  // The summary follows the shortened footer, which holds its subtotal without overlap.
  const TextRun* total = FindBelow(*pages, 0, "TOTAL", kExpenseRowsTop);
  ASSERT_TRUE(total);
  // The shortened footer is 3.8 mm (0.8 + 3.0), and TOTAL sits 0.6 mm into the summary band below
  // it.
  EXPECT_NEAR(total->top, secondFooter + 3.8 + 0.6, kEps);
  // Grand totals: credits 50 + 100 = 150,00, debits -2.050,00, balances -1.900,00 and shares
  // 100,000.
  EXPECT_EQ(LineAt(*pages, 0, total->top),
            QStringList({"TOTAL", "150,00", "-2.050,00", "-1.900,00", "100,000"}));
}

TEST(Expenses, AccountColumnsStandBesideTheCostObjectOrAtTheLeftEdge) {
  struct Case {
    bool porObjeto;
    double codigo, descricao;  // inches
  };
  // With the break, the account columns sit to the right of the cost object columns at 3.5158 and
  // 3.9446 in. Without it they move to the left edge at 0.0937 and 0.5226 in, and the second case
  // also loads rows with no cost object.
  for (const Case& c : {Case{true, 3.5158, 3.9446}, Case{false, 0.0937, 0.5226}}) {
    SCOPED_TRACE(c.porObjeto);
    Statement s;
    if (!c.porObjeto) s.SetExpenses(ExpensesWithoutCostObject());
    const auto pages = s.Run({c.porObjeto, false, true});
    const auto& report = s.statement;
    EXPECT_NEAR(report.Component<TppLabel>("ppLblCodigoConta").Left(), c.codigo, 1e-9);
    EXPECT_NEAR(report.Component<TppLabel>("ppLblDescricaoConta").Left(), c.descricao, 1e-9);
    EXPECT_NEAR(report.Component<TppDBText>("ppDBTextCodigoConta").Left(), c.codigo, 1e-9);
    EXPECT_NEAR(report.Component<TppDBText>("ppDBTextDescricaoConta").Left(), c.descricao, 1e-9);

    // The code column is 10 mm wide with its text ending at the right edge. For example, 0.0937 in
    // is 2.38 mm, so the right edge is 6.35 + 2.38 + 10 = 18.73 mm.
    const double codeRight = kMargin + c.codigo * report::kMmPerInch + 10.0;
    const double descriptionLeft = kMargin + c.descricao * report::kMmPerInch;
    EXPECT_NEAR(FindRun(*pages, 0, "Conta Contábil")->x, descriptionLeft, kEps);
    EXPECT_NEAR(FindRun(*pages, 0, "ALUGUEL")->x, descriptionLeft, kEps);
    EXPECT_NEAR(Right(*FindRun(*pages, 0, "101")), codeRight, kEps);
    const TextRun* heading = FindBelow(*pages, 0, "Código", kClosingTop);
    ASSERT_TRUE(heading);
    // The cost object heading prints only when the run breaks by cost object.
    EXPECT_EQ(FindRun(*pages, 0, "Objeto de Custo") != nullptr, c.porObjeto);
    if (!c.porObjeto) {
      EXPECT_NEAR(Right(*heading), codeRight, kEps);
    }
  }
}

TEST(Expenses, WithoutCostObjectsOrCreditsNoSubtotalsAndNoCreditColumn) {
  Statement s;
  s.SetExpenses(ExpensesWithoutCostObject());
  // Every option is off: no cost object break, no bank movements and no credit column.
  const auto pages = s.Run(kNothing);
  EXPECT_EQ(LineAt(*pages, 0, kClosingTop + 28.3),
            QStringList({"Código", "Conta Contábil", "Débitos", "Saldo", "Proporção (%)"}));
  const double row = kExpenseRowsTop + 0.1;
  EXPECT_EQ(LineAt(*pages, 0, row), QStringList({"101", "ALUGUEL", "-1.000,00", "-1.000,00", "52,632"}));
  // row + 9.6 is the fourth row, three rows of 3.2 mm below the first.
  EXPECT_EQ(LineAt(*pages, 0, row + 9.6), QStringList({"201", "COMISSOES", "-600,00", "-500,00", "26,316"}));
  // One group (no cost object) whose footer is hidden: the summary follows at once.
  EXPECT_EQ(LineAt(*pages, 0, kExpenseRowsTop + 4 * 3.2 + 0.6),
            QStringList({"TOTAL", "-2.050,00", "-1.900,00", "100,000"}));
  // Nothing in the expense area, from the first row down to the footer, may draw a subtotal rule.
  EXPECT_TRUE(RulesBetween(*pages, 0, kExpenseRowsTop, kFooterTop, 13.2).empty());
  EXPECT_FALSE(FindRun(*pages, 0, "Créditos"));
  // Neither the credits of the rows (50 and 100) nor their sum (150) may print anywhere in the
  // expense area.
  const QStringList expenseTexts = TextsBetween(*pages, 0, kExpenseRowsTop, kFooterTop);
  for (const char* credit : {"50,00", "100,00", "150,00"})
    EXPECT_FALSE(expenseTexts.contains(credit)) << credit;
}

// A cost object's footer by its number of lines and the credit option.
TEST(Expenses, SubtotalRulesByLinesOfTheCostObject) {
  struct Case {
    int lines;
    bool credito;
    QStringList subtotals;  // left to right
    int rules;
    double footerHeight;  // mm
  };
  // Three lines sum to credits 10 + 20 + 30 = 60, debits -600, balances -540 and shares 60.
  // Without credit, a one-line footer shrinks to 0.0659666 in, about 1.68 mm, and holds no text.
  const Case cases[] = {
      {3, false, {"-600,00", "-540,00", "60,000"}, 3, 0.1979 * report::kMmPerInch},
      {3, true, {"60,00", "-600,00", "-540,00", "60,000"}, 4, 0.1979 * report::kMmPerInch},
      {1, false, {}, 0, 0.0659666 * report::kMmPerInch},
      // The shortened footer grows to hold the credit subtotal it still shows.
      {1, true, {"10,00"}, 1, 0.8 + 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lines << " linha(s), crédito " << c.credito);
    Statement s;
    std::vector<Expense> rows;
    for (int i = 1; i <= c.lines; ++i)
      rows.push_back(
          {double(100 + i), "CONTA", 7, "OBRAS", 10.0 * i, -100.0 * i, -90.0 * i, 10.0 * i, double(i)});
    s.SetExpenses(rows);
    const auto pages = s.Run({true, false, c.credito});
    const double footer = kExpenseRowsTop + c.lines * 3.2;
    const TextRun* total = FindBelow(*pages, 0, "TOTAL", kExpenseRowsTop);
    ASSERT_TRUE(total);
    // The summary band's top, 0.6 mm above TOTAL, must follow the footer directly, so its height
    // is what the case predicts.
    EXPECT_NEAR(total->top - 0.6, footer + c.footerHeight, kEps);
    // Only the subtotals may print between the footer's top and the summary band.
    EXPECT_EQ(TextsBetween(*pages, 0, footer, total->top - 0.6), c.subtotals);
    EXPECT_EQ(static_cast<int>(RulesBetween(*pages, 0, footer, footer + 1, 13.2).size()), c.rules);
  }
}

// The rows without a cost object end with the row whose account is missing from the chart,
// numbered last as it prints last: the footer shows every subtotal.
TEST(Expenses, FullFooterWhenTheLastLineOfTheCostObjectHasNoAccount) {
  Statement s;
  s.SetExpenses({{101, "ALUGUEL", 0, "Sem Objeto de Custo", 20, -100, -80, 40, 1},
                 {0, nullptr, 0, "Sem Objeto de Custo", 0, -120, -120, 60, 2}});
  const auto pages = s.Run(kEverything);
  EXPECT_EQ(
      LineAt(*pages, 0, kExpenseRowsTop + 3.2 + 0.1),
      QStringList({"Sem Objeto de Custo", "(sem conta contábil)", "0,00", "-120,00", "-120,00", "60,000"}));
  const double footer = kExpenseRowsTop + 2 * 3.2;
  // Subtotals: credits 20 + 0 = 20,00, debits -220,00, balances -200,00 and shares 40 + 60 =
  // 100,000.
  EXPECT_EQ(LineAt(*pages, 0, footer + 0.8), QStringList({"20,00", "-220,00", "-200,00", "100,000"}));
  EXPECT_EQ(RulesBetween(*pages, 0, footer, footer + 1, 13.2).size(), 4u);
}

// The line without an account is named as the workbook names it, in the account
// description's column wherever the run puts it; the code column stays empty.
TEST(Expenses, LineWithoutAccountReadsSemContaContabil) {
  // Runs both layouts. Without the break, the rows have cost object 0 and a null cost object name.
  for (const bool porObjeto : {true, false}) {
    SCOPED_TRACE(porObjeto);
    Statement s;
    const double codigo = porObjeto ? 2 : 0;
    const char* objeto = porObjeto ? "COMERCIAL" : nullptr;
    s.SetExpenses({{201, "COMISSOES", codigo, objeto, 0, -600, -600, 75, 1},
                   {0, nullptr, codigo, objeto, 0, -200, -200, 25, 2}});
    const auto pages = s.Run({porObjeto, false, false});
    const QStringList account = {"(sem conta contábil)", "-200,00", "-200,00", "25,000"};
    // With the break, the line first shows its cost object's code and name, then the account
    // columns.
    EXPECT_EQ(LineAt(*pages, 0, kExpenseRowsTop + 3.2 + 0.1),
              porObjeto ? QStringList({"2", "COMERCIAL"}) + account : account);
    // The component's left is read after the run, because the break option moves the account
    // columns.
    const double descricao = s.statement.Component<TppDBText>("ppDBTextDescricaoConta").Left();
    EXPECT_NEAR(FindRun(*pages, 0, "(sem conta contábil)")->x, kMargin + descricao * report::kMmPerInch,
                kEps);
    EXPECT_TRUE(FindRun(*pages, 0, "COMISSOES"));
  }
}

// A cost object's footer never starts a page alone: its last line goes down with it,
// under the expense headings printed again, and the totals follow.
TEST(Expenses, CostObjectFooterTakesItsLastLineToTheNextPage) {
  Statement s;
  s.SetExpenses(ExpensesFillingTheFirstPage());
  const auto pages = s.Run(kEverything);
  ASSERT_EQ(pages->PageCount(), 2);
  // Page 1 ends with the 20th line without a cost object, with room for one line more.
  const double lastOnFirstPage = kExpenseRowsTop + 3 * 3.2 + 0.1979 * report::kMmPerInch + 19 * 3.2;
  EXPECT_EQ(LineAt(*pages, 0, lastOnFirstPage + 0.1),
            QStringList({"Sem Objeto de Custo", "520", "DESPESA", "0,00", "-10,00", "-10,00", "1,000"}));
  // There is room for the 21st line (198.48 + 6.4 ≤ 205.05), but not for its footer as well, so
  // the line moves with the footer.
  EXPECT_LE(lastOnFirstPage + 2 * 3.2, kFooterTop + kEps);
  // Nothing may print below the 20th line on page 1.
  EXPECT_TRUE(TextsBetween(*pages, 0, lastOnFirstPage + 3.0, kFooterTop).isEmpty());

  const double headings = kMargin + 66.1;  // the page header, then the expense headings again
  EXPECT_NEAR(FindRun(*pages, 1, "Conta Contábil")->top, headings + 1.3, kEps);
  // The headings band starts 27.0 mm into the closing section and the first row 31.8 mm into it.
  // The band is therefore 4.8 mm tall, and the line comes right after it.
  const double line = headings + 31.8 - 27.0;
  EXPECT_EQ(TextsBetween(*pages, 1, headings + 2, line), QStringList());
  EXPECT_EQ(LineAt(*pages, 1, line + 0.1), QStringList({"Sem Objeto de Custo", "(sem conta contábil)", "0,00",
                                                        "-25,00", "-25,00", "2,000"}));
  // The subtotal covers all 22 lines without a cost object across both pages: 20 × -10 - 25 =
  // -225,00, and shares 20 × 1 + 2 = 22,000.
  EXPECT_EQ(LineAt(*pages, 1, line + 3.2 + 0.8), QStringList({"0,00", "-225,00", "-225,00", "22,000"}));
  EXPECT_EQ(RulesBetween(*pages, 1, line + 3.2, line + 3.2 + 1, 13.2).size(), 4u);
  const TextRun* total = FindBelow(*pages, 1, "TOTAL", line);
  ASSERT_TRUE(total);
  EXPECT_NEAR(total->top, line + 3.2 + 0.1979 * report::kMmPerInch + 0.6, kEps);
  // The net profit follows the totals onto page 2, index 1.
  EXPECT_EQ(PagesOf(*pages, "LUCRO LIQUIDO NO PERÍODO"), std::vector<int>{1});
}

TEST(Expenses, StockCaptionsLeaveContinuationPagesAndComeBackForTheNextRun) {
  Statement s;
  s.SetExpenses(ManyExpenses(120));
  // The second pass calls Generate directly without PrepareRun, so the stock captions must come
  // back on the first page without the run driver.
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    const auto pages = run == 1 ? s.Run(kEverything) : s.statement.ppReport.Generate();
    ASSERT_GE(pages->PageCount(), 3);
    EXPECT_EQ(PagesOf(*pages, "Estoque Inicial"), std::vector<int>{0});
    for (int page = 1; page < pages->PageCount(); ++page) {
      // The expense headings reprint at the top of each page the list continues on.
      const TextRun* heading = FindRun(*pages, page, "Conta Contábil");
      ASSERT_TRUE(heading) << page;
      EXPECT_NEAR(heading->top, kMargin + 66.1 + 1.3, kEps);
    }
    // Code 1120, the last of the 120 lines, must print only on the last page.
    EXPECT_EQ(PagesOf(*pages, "1120"), std::vector<int>{pages->PageCount() - 1});
    EXPECT_EQ(PagesOf(*pages, "LUCRO LIQUIDO NO PERÍODO"), std::vector<int>{pages->PageCount() - 1});
  }
}

// ---- the run driver's layout step ----

TEST(PrepareRun, SetsEveryComponentTheRunChangesAndOnlyThose) {
  Statement s;
  auto& report = s.statement;
  // Before each set of options, group header band 2 is hidden, to show that PrepareRun makes it
  // visible again.
  for (const RunOptions& options : {kEverything, kNothing, RunOptions{false, true, false}}) {
    report.Component<TppBand>("ppGroupHeaderBand2").SetVisible(false);
    report.PrepareRun(options);
    EXPECT_EQ(report.Component<TppLabel>("pplblCodigoObjetoCusto").Visible(), options.quebrarObjetoCusto);
    EXPECT_EQ(report.Component<TppLabel>("pplblDescricaoObjetoCusto").Visible(), options.quebrarObjetoCusto);
    EXPECT_EQ(report.Component<TppBand>("ppGroupFooterBand1").Visible(), options.quebrarObjetoCusto);
    for (const char* name : {"ppDBTextCredito", "ppLineCredito", "ppDBCalcCreditoObjetoCusto",
                             "ppDBCalcTotalCredito", "ppLabelCredito"})
      EXPECT_EQ(report.Component<TppPrintable>(name).Visible(), options.movimentacaoBancariaCredito) << name;
    EXPECT_EQ(report.Component<TppCheckBox>("myCheckBoxImprimeMovimentacaoBancaria").Checked(),
              options.movimentacaoBancaria);
    EXPECT_EQ(report.Component<TppCheckBox>("myCheckBoxQuebrarObjetoCusto").Checked(),
              options.quebrarObjetoCusto);
    // These two stay visible whatever the options.
    EXPECT_TRUE(report.Component<TppBand>("ppGroupHeaderBand2").Visible());
    EXPECT_TRUE(report.Component<TppLabel>("ppLabel51").Visible());
  }
  // ShowExpenseRegion sets the region's visibility on its own, in either direction.
  report.ShowExpenseRegion(true);
  EXPECT_TRUE(report.Component<TppRegion>("ppRegion1").Visible());
  report.ShowExpenseRegion(false);
  EXPECT_FALSE(report.Component<TppRegion>("ppRegion1").Visible());
}

TEST(PrepareRun, EveryDataSourceIsRequired) {
  Statement s;
  income_statement::ReportDataSources sources{&s.dsRelatorio, &s.dsRecebimentos,         &s.dsPagamento,
                                              nullptr,        &s.dsLucroBrutoAtualizado, &s.dsLucroLiquido};
  EXPECT_THROW(IncomeStatementReport{sources}, std::invalid_argument);
}

}  // namespace
