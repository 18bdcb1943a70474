/*
 * Writes the organization's reference rows: the three companies with their branch link and user
 * grants, the warehouses, each company's chart of accounts with the expense and cost-object
 * registries, and the financial code tables. WriteOrganization runs the steps in a fixed order.
 * writeCompanies also fills model.companies with each company's warehouses, sales figures and bank
 * accounts, which the partner and payable writers read later. Chart rows come from one table
 * filtered per company, with parent links resolved by classification; the audit account and the
 * scale's grown accounts are appended after it. Growth's functions write the grown warehouses and
 * cost objects between these steps.
 */
#include "server/demo/BrazilianIds.h"
#include "server/demo/Codes.h"
#include "server/demo/Growth.h"
#include "server/demo/Logo.h"
#include "server/demo/Random.h"
#include "server/demo/Registry.h"
#include "server/demo/SqlWriter.h"

#include <map>

namespace server::demo {

namespace {

// One line of the shared chart. The number of dots in classification gives its level: "4" is
// synthetic, "4.1" is a group and "4.1.01" is analytic.
struct AccountRow {
  const char* classification;
  int number;
  const char* description;
  // Written as ATIVA. Inactive rows still go into every chart that uses them and into the expense
  // registry.
  bool active;
};

// One chart serves every company; company 3 leaves out the accounts it never used.
const AccountRow kChart[] = {
    {"3", 3000, "CUSTOS DAS MERCADORIAS", true},
    {"3.1", 3100, "Custo das Mercadorias Vendidas", true},
    {"3.1.01", account::kMerchandise, "Compras de Mercadorias", true},
    {"3.1.02", account::kPurchaseFreight, "Fretes sobre Compras", true},
    {"4", 4000, "DESPESAS OPERACIONAIS", true},
    {"4.1", 4100, "Despesas Administrativas", true},
    {"4.1.01", account::kRent, "Aluguel", true},
    {"4.1.02", account::kEnergy, "Energia Elétrica", true},
    {"4.1.03", account::kWater, "Água e Esgoto", true},
    {"4.1.04", account::kPhone, "Telefone e Internet", true},
    {"4.1.05", account::kOfficeSupplies, "Material de Escritório", true},
    {"4.1.06", account::kAccountingFees, "Honorários Contábeis", true},
    {"4.1.07", account::kBankFees, "Despesas Bancárias", true},
    {"4.1.08", account::kMaintenance, "Manutenção e Conservação", true},
    {"4.1.09", account::kInsurance, "Seguros", false},
    {"4.2", 4200, "Despesas com Pessoal", true},
    {"4.2.01", account::kSalaries, "Salários e Ordenados", true},
    {"4.2.02", account::kPayrollCharges, "Encargos Sociais (INSS e FGTS)", true},
    {"4.2.03", account::kTransportVouchers, "Vale-Transporte", true},
    {"4.2.04", account::kMealVouchers, "Vale-Refeição", true},
    {"4.3", 4300, "Despesas Comerciais", true},
    {"4.3.01", account::kSalesFreight, "Fretes sobre Vendas", true},
    {"4.3.02", account::kCommissions, "Comissões sobre Vendas", true},
    {"4.3.03", account::kAdvertising, "Propaganda e Publicidade", true},
    {"4.3.04", account::kFuel, "Combustíveis e Lubrificantes", true},
    {"4.4", 4400, "Despesas Financeiras", true},
    {"4.4.01", account::kInterestPaid, "Juros Pagos", true},
    {"4.4.02", account::kIof, "IOF", true},
    {"4.4.03", account::kCollectionFees, "Tarifas de Cobrança", true},
    {"4.5", 4500, "Despesas Tributárias", true},
    {"4.5.01", account::kPropertyTax, "IPTU", true},
    {"4.5.02", account::kLicenses, "Taxas e Licenças", true},
    {"4.6", 4600, "Despesas Não Dedutíveis", false},
    {"4.6.01", account::kOldDonations, "Doações e Brindes", false},
    {"5", 5000, "OUTRAS RECEITAS", true},
    {"5.1", 5100, "Receitas Diversas", true},
    {"5.1.01", account::kFinancialIncome, "Rendimentos de Aplicações Financeiras", true},
    {"5.1.02", account::kRentIncome, "Aluguéis Recebidos", true},
    {"5.1.03", account::kReimbursements, "Reembolsos e Recuperações de Despesas", true},
};

// Company 3's chart leaves out the whole 4.6 subtree and the rent income account. The prefix match
// drops both "4.6" and "4.6.01". Companies 1 and 2 take every row.
bool usedByCompany(const AccountRow& row, int company) {
  if (company != 3) return true;
  const QString classification = QString::fromLatin1(row.classification);
  return !classification.startsWith(QLatin1String("4.6")) && row.number != account::kRentIncome;
}

// Only a classification with two dots, such as "4.1.01", is analytic. Only these rows go into the
// expense registry.
bool isAnalytic(const AccountRow& row) { return QString::fromLatin1(row.classification).count(u'.') == 2; }

// Drops the last segment: "4.1.01" gives "4.1" and "4.1" gives "4". A top-level "3" gives an empty
// string, which matches no classification, so its parent is written as NULL.
QString parentOf(const QString& classification) {
  const int dot = classification.lastIndexOf(u'.');
  return dot < 0 ? QString() : classification.left(dot);
}

// Writes the three companies, the branch link and the grants, then sets model.companies in code
// order 1, 2, 3. Partners and Payables index per-company arrays by code - 1, so the codes must
// stay 1..3.
void writeCompanies(SqliteFile& file, Random& random, DemoModel& model) {
  Insert company(
      file, QStringLiteral("NORVA_FIS.EMPRESA"),
      {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "NOME_FANTASIA", "CNPJ", "CIDADE", "UF", "LOGOTIPO", "ATIVA"});
  // Companies 1 and 2 share this CNPJ root and differ only in the branch number, 1 and 2. Company
  // 3 draws a root of its own.
  const int groupRoot = RandomCnpjRoot(random);
  // One bitmap serves both rows of the group. Company 3 gets NULL in LOGOTIPO.
  const Blob logo{DrawLogoBitmap()};
  company.row({1, QStringLiteral("Distribuidora Alvorada de Alimentos Ltda."),
               QStringLiteral("Alvorada Alimentos"), FormatCnpj(groupRoot, 1),
               QStringLiteral("Ribeirão Preto"), QStringLiteral("SP"), logo, 1});
  company.row({2, QStringLiteral("Distribuidora Alvorada de Alimentos Ltda."),
               QStringLiteral("Alvorada Alimentos - Filial Uberlândia"), FormatCnpj(groupRoot, 2),
               QStringLiteral("Uberlândia"), QStringLiteral("MG"), logo, 1});
  company.row({3, QStringLiteral("Comercial Serra Verde Produtos de Limpeza Ltda."),
               QStringLiteral("Serra Verde Limpeza"), FormatCnpj(RandomCnpjRoot(random), 1),
               QStringLiteral("Londrina"), QStringLiteral("PR"), Null, 1});

  Insert branch(file, QStringLiteral("NORVA_FIS.FILIAL"), {"CODIGO_EMPRESA", "CODIGO_EMPRESA_FILIAL"});
  // Records company 2 as a branch of company 1.
  branch.row({1, 2});

  // NORVA administers every company; the branch's office clerk sees only the branch.
  Insert grant(file, QStringLiteral("NORVA.USUARIO_EMPRESA"), {"USUARIO", "CODIGO_EMPRESA"});
  for (int code = 1; code <= 3; ++code) grant.row({QStringLiteral("NORVA"), code});
  grant.row({QStringLiteral("MSOUZA"), 2});

  // These warehouse codes must match the rows of writeWarehouses. The head office uses 1 (main and
  // consumption), 2 (annex) and 3 (damaged, inactive). The branch uses 4 and 5, and company 3 uses
  // only 6. Warehouse 7 is written, but no company refers to it.
  CompanyInfo head;
  head.code = 1;
  head.mainWarehouse = 1;
  head.annexWarehouse = 2;
  head.damagedWarehouse = 3;
  head.consumptionWarehouse = 1;
  head.salesPerDay = 1.2;
  // In cents, because Payables divides by it when scaling bills. The commission value of 395100 in
  // Payables is 3% of 13170000.
  head.monthlySales = 13170000;
  head.bankAccount = QStringLiteral("AG 0472 CC 18345-6");
  head.investmentAccount = QStringLiteral("AG 0472 CC 20991-0 APLIC");
  head.cashAccount = QStringLiteral("CAIXA MATRIZ");
  // The branch and company 3 leave their annex and damaged warehouses at CompanyInfo's defaults.
  CompanyInfo branchOffice;
  branchOffice.code = 2;
  branchOffice.mainWarehouse = 4;
  branchOffice.consumptionWarehouse = 5;
  branchOffice.salesPerDay = 0.7;
  branchOffice.monthlySales = 7886000;
  branchOffice.bankAccount = QStringLiteral("AG 1150 CC 07733-2");
  branchOffice.investmentAccount = QStringLiteral("AG 1150 CC 09120-4 APLIC");
  branchOffice.cashAccount = QStringLiteral("CAIXA FILIAL");
  CompanyInfo cleaning;
  cleaning.code = 3;
  cleaning.mainWarehouse = 6;
  cleaning.consumptionWarehouse = 6;
  cleaning.salesPerDay = 0.4;
  cleaning.monthlySales = 3538000;
  cleaning.bankAccount = QStringLiteral("AG 3308 CC 44120-9");
  cleaning.investmentAccount = QStringLiteral("AG 3308 CC 44987-1 APLIC");
  cleaning.cashAccount = QStringLiteral("CAIXA");
  // Kept in code order; Partners walks this list to number customers company by company.
  model.companies = {head, branchOffice, cleaning};
}

// Codes 1-7, each with its owning company; rows 3 and 7 are inactive.
void writeWarehouses(SqliteFile& file) {
  Insert warehouse(file, QStringLiteral("NORVA_MAT.ALMOXARIFADO"),
                   {"CODIGO_ALMOXARIFADO", "CODIGO_EMPRESA", "NOME", "ATIVO"});
  warehouse.row({1, 1, QStringLiteral("Depósito Central"), 1});
  warehouse.row({2, 1, QStringLiteral("Depósito Anexo - Expedição"), 1});
  warehouse.row({3, 1, QStringLiteral("Depósito de Avarias"), 0});
  warehouse.row({4, 2, QStringLiteral("Depósito Uberlândia"), 1});
  warehouse.row({5, 2, QStringLiteral("Almoxarifado de Consumo"), 1});
  warehouse.row({6, 3, QStringLiteral("Depósito Londrina"), 1});
  warehouse.row({7, 3, QStringLiteral("Depósito Cambé (desativado)"), 0});
}

// Writes the per-company chart, then the audit and grown accounts, then the expense registry and
// the hand-written cost objects. Account ids come from one counter shared by all companies, so the
// same account number gets a different id in each company.
void writeChartOfAccounts(SqliteFile& file, int scale) {
  Insert account(file, QStringLiteral("NORVA_FIS.CONTA_CONTABIL"),
                 {"CODIGO_CONTA_CONTABIL", "CODIGO_EMPRESA", "CONTA", "CLASSIFICACAO", "DESCRICAO",
                  "CODIGO_CONTA_CONTABIL_PAI", "ATIVA"});
  int nextId = 1;
  int headAdministrative = 0;                    // the head office's "4.1"
  // Maps classification to id for each company, so a child finds its parent only within its own
  // company's chart.
  std::map<QString, int> idByClassification[3];  // by company
  for (int company = 1; company <= 3; ++company) {
    std::map<QString, int>& ids = idByClassification[company - 1];
    // kChart lists each parent before its children. The parent is looked up when the child is
    // written, so a child listed before its parent would get a NULL parent.
    for (const AccountRow& row : kChart) {
      if (!usedByCompany(row, company)) continue;
      const QString classification = QString::fromLatin1(row.classification);
      const auto parent = ids.find(parentOf(classification));
      const int id = nextId++;
      ids[classification] = id;
      // Remembered so the audit account, written after the loop, can sit under the head office's
      // administrative group.
      if (company == 1 && classification == QLatin1String("4.1")) headAdministrative = id;
      account.row({id, company, row.number, classification, QString::fromUtf8(row.description),
                   parent == ids.end() ? SqlValue(Null) : SqlValue(std::int64_t{parent->second}),
                   row.active ? 1 : 0});
    }
  }
  // The head office alone hires the external audit, for the whole group.
  const QString audit = QStringLiteral("Auditoria Externa");
  // The audit account is written for company 1 only.
  account.row({nextId++, 1, account::kExternalAudit, QStringLiteral("4.1.10"), audit, headAdministrative, 1});
  // A bigger company opens more expense accounts, in every company's chart.
  const std::vector<GrownAccount> grownAccounts = GrownAccounts(scale);
  // Each grown account goes into all three charts. at() throws std::out_of_range when a company's
  // chart lacks the parent, so a grown account's parent must be a classification every company
  // keeps, never one under 4.6.
  for (int company = 1; company <= 3; ++company)
    for (const GrownAccount& grownAccount : grownAccounts) {
      const QString parent = QString::fromLatin1(grownAccount.parent);
      // Position 7 under "4.2" gives "4.2.07". A position of 100 or more prints all its digits.
      account.row({nextId++, company, grownAccount.number,
                   QStringLiteral("%1.%2").arg(parent).arg(grownAccount.position, 2, 10, QLatin1Char('0')),
                   grownAccount.description, idByClassification[company - 1].at(parent), 1});
    }

  // The expense registry is keyed by account number, not by company. It holds one row per analytic
  // row of kChart, inactive ones included, followed by the audit account and the grown accounts.
  Insert expense(file, QStringLiteral("NORVA_GER.EMPENHO"), {"CODIGO_EMPENHO", "DESCRICAO", "ATIVO"});
  for (const AccountRow& row : kChart)
    if (isAnalytic(row)) expense.row({row.number, QString::fromUtf8(row.description), row.active ? 1 : 0});
  expense.row({account::kExternalAudit, audit, 1});
  for (const GrownAccount& grownAccount : grownAccounts)
    expense.row({grownAccount.number, grownAccount.description, 1});

  // Only the hand-written cost objects are written here; WriteGrownCostObjects adds the grown ones
  // afterwards. The new-store project is inactive.
  Insert costObject(file, QStringLiteral("NORVA_GER.OBJETO_CUSTO"),
                    {"CODIGO_OBJETO_CUSTO", "DESCRICAO", "ATIVO"});
  costObject.row({costobject::kAdministrative, QStringLiteral("Administrativo"), 1});
  costObject.row({costobject::kCommercial, QStringLiteral("Comercial"), 1});
  costObject.row({costobject::kLogistics, QStringLiteral("Logística e Expedição"), 1});
  costObject.row({costobject::kBoard, QStringLiteral("Diretoria"), 1});
  costObject.row({costobject::kNewStoreProject, QStringLiteral("Projeto Filial Goiânia"), 0});
}

// Writes the code tables the financial writers refer to: title kinds, settlement kinds,
// per-company parameters, bank histories, movement kinds and collection instructions.
void writeFinancialReferences(SqliteFile& file) {
  Insert kind(file, QStringLiteral("NORVA_FIN.ESPECIE_TITULO"),
              {"CODIGO_ESPECIE_TITULO", "SIGLA", "DESCRICAO"});
  kind.row({titlekind::kDuplicata, QStringLiteral("DUP"), QStringLiteral("Duplicata Mercantil")});
  kind.row({titlekind::kBoleto, QStringLiteral("BOL"), QStringLiteral("Boleto Bancário")});
  kind.row({titlekind::kNotaFiscal, QStringLiteral("NF"), QStringLiteral("Nota Fiscal")});
  kind.row({titlekind::kRecibo, QStringLiteral("REC"), QStringLiteral("Recibo")});
  kind.row({titlekind::kCheque, QStringLiteral("CH"), QStringLiteral("Cheque")});
  kind.row({titlekind::kFatura, QStringLiteral("FAT"), QStringLiteral("Fatura")});
  kind.row({titlekind::kContrato, QStringLiteral("CT"), QStringLiteral("Contrato")});

  Insert settlementKind(file, QStringLiteral("NORVA_FIN.TIPO_BAIXA"),
                        {"CODIGO_TIPO_BAIXA", "DESCRICAO", "TIPO"});
  // The letter that ends each settlement constant's name repeats its TIPO column: D, F, N or V.
  settlementKind.row({settlement::kDepositD, QStringLiteral("Depósito em Conta"), QStringLiteral("D")});
  settlementKind.row({settlement::kCashD, QStringLiteral("Dinheiro"), QStringLiteral("D")});
  settlementKind.row({settlement::kBankSlipF, QStringLiteral("Liquidação de Boleto"), QStringLiteral("F")});
  settlementKind.row({settlement::kBankDebitF, QStringLiteral("Débito em Conta"), QStringLiteral("F")});
  settlementKind.row({settlement::kRenegotiationN, QStringLiteral("Renegociação"), QStringLiteral("N")});
  settlementKind.row(
      {settlement::kCreditOffsetN, QStringLiteral("Compensação com Crédito"), QStringLiteral("N")});
  settlementKind.row({settlement::kLossN, QStringLiteral("Baixa por Perda"), QStringLiteral("N")});
  settlementKind.row(
      {settlement::kCancellationN, QStringLiteral("Cancelamento de Nota Fiscal"), QStringLiteral("N")});
  settlementKind.row({settlement::kReturnN, QStringLiteral("Devolução de Mercadoria"), QStringLiteral("N")});
  settlementKind.row(
      {settlement::kLinkedInvoiceV, QStringLiteral("Baixa por Fatura Vinculada"), QStringLiteral("V")});

  Insert parameters(file, QStringLiteral("NORVA_FIN.PARAMETROS"),
                    {"CODIGO_EMPRESA", "INSTRUCAO_INTEGRAL_DEPOSITO", "CODIGO_INSTRUCAO_INTEGRAL"});
  parameters.row({1, instruction::kFullAbatementDeposit, instruction::kFullAbatement});
  parameters.row({2, instruction::kFullAbatementDeposit, instruction::kFullAbatement});
  // Company 3 has no full-abatement instruction, so its CODIGO_INSTRUCAO_INTEGRAL is NULL.
  parameters.row({3, instruction::kFullAbatementDeposit, Null});

  Insert bankHistory(file, QStringLiteral("NORVA_FIN.HISTORICO_BANCARIO"),
                     {"CODIGO_HISTORICO_BANCARIO", "DESCRICAO", "TRANSFERENCIA", "TRANSFERENCIA_AUTOMATICA",
                      "GERA_MOVIMENTO_CONTRAPARTIDA"});
  // The flags are 0 or 1. Only the transfer history sets TRANSFERENCIA, only automatic investment
  // sets TRANSFERENCIA_AUTOMATICA, and only the cash supply sets GERA_MOVIMENTO_CONTRAPARTIDA.
  const struct {
    int code;
    const char* description;
    int transfer, automatic, counterpart;
  } histories[] = {
      {history::kTitlePayment, "Pagamento de título", 0, 0, 0},
      {history::kTitleReceipt, "Recebimento de título", 0, 0, 0},
      {history::kBankFee, "Tarifa bancária", 0, 0, 0},
      {history::kTransfer, "Transferência entre contas", 1, 0, 0},
      {history::kAutoInvestment, "Aplicação automática", 0, 1, 0},
      {history::kCashSupply, "Suprimento de caixa", 0, 0, 1},
      {history::kCashExpense, "Despesa paga pelo caixa", 0, 0, 0},
      {history::kInvestmentIncome, "Rendimento de aplicação financeira", 0, 0, 0},
      {history::kUnidentifiedCredit, "Crédito não identificado", 0, 0, 0},
      {history::kPaymentReversal, "Estorno de pagamento", 0, 0, 0},
      {history::kPostDatedCheque, "Cheque pré-datado emitido", 0, 0, 0},
      {history::kIof, "IOF sobre saldo devedor", 0, 0, 0},
      {history::kAccountAdjustment, "Acerto entre contas", 0, 0, 0},
      {history::kCashDeposit, "Depósito em dinheiro", 0, 0, 0},
      {history::kScrapSale, "Venda de sucata e aparas", 0, 0, 0},
  };
  for (const auto& h : histories)
    bankHistory.row({h.code, QString::fromUtf8(h.description), h.transfer, h.automatic, h.counterpart});

  // The two movement kinds may already come with the schema's reference rows.
  file.exec(
      QStringLiteral("INSERT OR IGNORE INTO \"NORVA_FIN.ESPECIE_MOVIMENTO\" "
                     "(CODIGO_ESPECIE_MOVIMENTO, DESCRICAO) VALUES ('DB', 'Débito'), ('CR', 'Crédito')"));

  // Every abatement row has CAMPO_MODIFICACAO A, the due-date extension has V and the interest
  // charge has J. The protest has none and updates no title. Only the abatement returned by the
  // bank sets DEVOLUCAO.
  Insert collection(
      file, QStringLiteral("NORVA_FIN.INSTRUCAO_COBRANCA"),
      {"CODIGO_INSTRUCAO_COBRANCA", "DESCRICAO", "DEVOLUCAO", "ATUALIZA_TITULO", "CAMPO_MODIFICACAO"});
  collection.row({instruction::kFullAbatementDeposit, QStringLiteral("Abatimento integral por depósito"), 0,
                  1, QStringLiteral("A")});
  collection.row({instruction::kFullAbatement, QStringLiteral("Concessão de abatimento integral"), 0, 1,
                  QStringLiteral("A")});
  collection.row(
      {instruction::kPartialAbatement, QStringLiteral("Concessão de abatimento"), 0, 1, QStringLiteral("A")});
  collection.row({instruction::kDueDateExtension, QStringLiteral("Prorrogação de vencimento"), 0, 1,
                  QStringLiteral("V")});
  collection.row(
      {instruction::kInterestCharge, QStringLiteral("Cobrança de juros de mora"), 0, 1, QStringLiteral("J")});
  collection.row({instruction::kReturnedByBank, QStringLiteral("Abatimento devolvido pelo banco"), 1, 1,
                  QStringLiteral("A")});
  collection.row({instruction::kAbatementNoUpdate,
                  QStringLiteral("Abatimento informativo (não altera o título)"), 0, 0, QStringLiteral("A")});
  collection.row({instruction::kProtest, QStringLiteral("Pedido de protesto"), 0, 0, Null});
}

}  // namespace

// writeCompanies runs first because it fills model.companies. The grown warehouses are written
// right after the hand-written ones, and the chart reads model.scale. writeCompanies is the only
// step here that draws from random, so reordering the others does not change the generated CNPJs.
void WriteOrganization(SqliteFile& file, Random& random, DemoModel& model) {
  writeCompanies(file, random, model);
  writeWarehouses(file);
  WriteGrownWarehouses(file, model);
  writeChartOfAccounts(file, model.scale);
  WriteGrownCostObjects(file, model);
  writeFinancialReferences(file);
}

}  // namespace server::demo
