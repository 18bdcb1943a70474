/*
 * Adds the registry rows that appear only above scale 1: extra suppliers, product groups,
 * materials with one product each, depots, cost objects, and the monthly billing plans of newly
 * opened expense accounts. GrowthAt turns the scale into row counts, and every writer recomputes
 * them from model.scale, so the writers agree on how many suppliers, accounts and objects exist.
 * Each writer that draws random values uses its own stream seeded from model.seed. The catalogue,
 * warehouse and cost-object writers also append to the DemoModel (materials, materialIndex,
 * products, company depots, grownExpenses), which is what later parts of the generator read.
 */
#include "server/demo/Growth.h"

#include "server/demo/BrazilianIds.h"
#include "server/demo/Codes.h"
#include "server/demo/Random.h"
#include "server/demo/SqlWriter.h"

#include <cmath>
#include <map>

namespace server::demo {

namespace {

// Streams of their own, so the grown rows never reshuffle the rest of the data.
constexpr std::uint64_t kSupplierStream = 31;
constexpr std::uint64_t kCatalogueStream = 32;
constexpr std::uint64_t kExpenseStream = 33;

// The grown expense accounts' bills together, in per cent of a company's billing.
constexpr double kGrownExpensesPercent = 2.0;

// One bit per company, bit (code − 1), as MaterialInfo::tradedBy reads it: 0b011 marks companies 1
// and 2, and 0b111 marks all three.
constexpr unsigned kFoodCompanies = 0b011;
constexpr unsigned kAllCompanies = 0b111;

// A template for grown groups and materials. The sizes, kgPerUnit and costs arrays are indexed by
// the same size draw, so a label such as "400g" always goes with its weight and cost.
struct Category {
  int family;
  const char* name;
  int line;  // NORVA_VEN.LINHA_PRODUTO
  const char* items[4];
  const char* sizes[3];
  double kgPerUnit[3];
  Cents costs[3];  // usual purchase cost of a unit of each size
};

const Category kCategories[] = {
    {1,
     "Biscoitos e Bolachas",
     1,
     {"Biscoito Recheado", "Bolacha Água e Sal", "Biscoito Maisena", "Wafer"},
     {"140g", "200g", "400g"},
     {0.14, 0.2, 0.4},
     {229, 349, 619}},
    {1,
     "Enlatados e Conservas",
     2,
     {"Milho Verde", "Ervilha", "Sardinha em Óleo", "Atum Ralado"},
     {"170g", "200g", "300g"},
     {0.17, 0.2, 0.3},
     {359, 449, 829}},
    {1,
     "Temperos e Condimentos",
     2,
     {"Tempero Completo", "Sal Refinado", "Colorau", "Caldo de Carne"},
     {"60g", "300g", "1kg"},
     {0.06, 0.3, 1.0},
     {149, 319, 389}},
    {1,
     "Bebidas",
     2,
     {"Refrigerante Cola", "Suco de Uva Integral", "Água Mineral", "Chá Gelado"},
     {"350ml", "1L", "2L"},
     {0.35, 1.0, 2.0},
     {239, 699, 849}},
    {1,
     "Molhos e Atomatados",
     1,
     {"Molho de Tomate", "Extrato de Tomate", "Maionese", "Ketchup"},
     {"190g", "340g", "500g"},
     {0.19, 0.34, 0.5},
     {219, 429, 689}},
    {1,
     "Matinais",
     3,
     {"Cereal Matinal", "Aveia em Flocos", "Granola", "Achocolatado"},
     {"200g", "400g", "800g"},
     {0.2, 0.4, 0.8},
     {469, 789, 1390}},
    {1,
     "Doces e Sobremesas",
     2,
     {"Goiabada", "Gelatina", "Doce de Leite", "Pudim em Pó"},
     {"25g", "300g", "600g"},
     {0.025, 0.3, 0.6},
     {119, 589, 1090}},
    {1,
     "Farináceos",
     1,
     {"Farinha de Mandioca", "Fubá Mimoso", "Polvilho Doce", "Farinha de Milho"},
     {"500g", "1kg", "5kg"},
     {0.5, 1.0, 5.0},
     {289, 459, 1990}},
    {1,
     "Frios e Embutidos",
     3,
     {"Salsicha", "Linguiça Calabresa", "Mortadela", "Presunto Cozido"},
     {"500g", "1kg", "3kg"},
     {0.5, 1.0, 3.0},
     {789, 1490, 3890}},
    {1,
     "Massas Especiais",
     2,
     {"Lasanha", "Talharim com Ovos", "Nhoque", "Macarrão Integral"},
     {"200g", "500g", "1kg"},
     {0.2, 0.5, 1.0},
     {419, 659, 1190}},
    {2,
     "Cuidados com a Casa",
     4,
     {"Lustra-Móveis", "Limpa-Vidros", "Cera Líquida", "Tira-Manchas"},
     {"200ml", "500ml", "1L"},
     {0.2, 0.5, 1.0},
     {489, 689, 1190}},
    {2,
     "Higiene Bucal",
     5,
     {"Escova Dental", "Fio Dental", "Enxaguante Bucal", "Gel Dental"},
     {"unidade", "250ml", "500ml"},
     {0.03, 0.25, 0.5},
     {459, 1290, 1890}},
    {2,
     "Cabelos",
     5,
     {"Xampu", "Condicionador", "Creme de Pentear", "Xampu Infantil"},
     {"200ml", "350ml", "1L"},
     {0.2, 0.35, 1.0},
     {790, 1190, 2290}},
    {2,
     "Descartáveis de Cozinha",
     4,
     {"Papel-Toalha", "Guardanapo", "Papel-Alumínio", "Filme PVC"},
     {"pacote", "rolo 30m", "fardo"},
     {0.3, 0.4, 2.0},
     {459, 689, 2190}},
};

const char* const kBrands[] = {"Bom Sabor", "Da Fazenda", "Nossa Terra", "Sinhá",      "Primor",
                               "Vale Real", "Tio Juca",   "Estrela",     "Imperial",   "Caseiro",
                               "Paineiras", "Santa Fé",   "Bonança",     "Serra Azul", "Dona Benta",
                               "Alvorecer", "Campestre",  "Três Rios",   "Delícia",    "Mineirinho",
                               "Colonial",  "Ouro Fino",  "Rio Claro",   "Pioneira"};

const char* const kSupplierKinds[] = {"Indústria de Alimentos", "Distribuidora", "Comércio Atacadista",
                                      "Indústria e Comércio", "Fábrica de Produtos"};
const char* const kSupplierNames[] = {"Santa Rita",   "Boa Safra",    "Três Pinheiros", "Sul Mineira",
                                      "Vale do Mogi", "Nova Aliança", "Rio Pardo",      "São Bento",
                                      "Alto Paraná",  "Bela Fonte",   "Monte Sião",     "Campo Belo"};
const char* const kCities[][2] = {{"Campinas", "SP"}, {"Bauru", "SP"},      {"Marília", "SP"},
                                  {"Londrina", "PR"}, {"Cascavel", "PR"},   {"Varginha", "MG"},
                                  {"Uberaba", "MG"},  {"Anápolis", "GO"},   {"Chapecó", "SC"},
                                  {"Limeira", "SP"},  {"Piracicaba", "SP"}, {"Divinópolis", "MG"}};

struct ExpenseName {
  const char* parent;
  const char* description;
};

// Analytic expense accounts a growing company opens, in the order it opens them.
const ExpenseName kExpenseNames[] = {
    {"4.1", "Vigilância e Segurança"},
    {"4.2", "Assistência Médica"},
    {"4.3", "Brindes e Amostras"},
    {"4.1", "Serviços de Limpeza"},
    {"4.2", "Treinamento de Pessoal"},
    {"4.3", "Feiras e Eventos"},
    {"4.4", "Tarifas de Cartão"},
    {"4.1", "Consultoria Jurídica"},
    {"4.2", "Uniformes e EPI"},
    {"4.3", "Manutenção de Veículos"},
    {"4.5", "Taxas Municipais"},
    {"4.1", "Correios e Malotes"},
    {"4.2", "Seguro de Vida em Grupo"},
    {"4.3", "Pedágios"},
    {"4.4", "Juros sobre Desconto de Títulos"},
    {"4.1", "Sistemas e Licenças de Software"},
    {"4.2", "Cesta Básica"},
    {"4.3", "Aluguel de Veículos"},
    {"4.1", "Locação de Equipamentos"},
    {"4.5", "Contribuições Sindicais"},
    {"4.2", "Exames Ocupacionais"},
    {"4.3", "Material de Merchandising"},
    {"4.1", "Viagens e Estadias"},
    {"4.4", "Variação Cambial Passiva"},
    {"4.2", "Premiações e Bonificações"},
    {"4.3", "Rastreamento de Frota"},
    {"4.1", "Cartório e Registros"},
    {"4.5", "Licenciamento de Veículos"},
    {"4.2", "Auxílio-Creche"},
    {"4.3", "Pesquisa de Mercado"},
    {"4.1", "Associações de Classe"},
    {"4.4", "Multas Moratórias"},
    {"4.2", "Horas Extras de Logística"},
    {"4.3", "Armazenagem de Terceiros"},
    {"4.1", "Assinaturas e Publicações"},
    {"4.5", "Alvarás e Vistorias"},
    {"4.2", "Refeitório"},
    {"4.3", "Descarga e Chapas"},
    {"4.1", "Telefonia Móvel"},
    {"4.3", "Embalagens de Transporte"},
    {"4.2", "Previdência Privada"},
    {"4.1", "Arquivo e Guarda de Documentos"},
    {"4.3", "Seguro de Cargas"},
    {"4.4", "Tarifas de Transferência"},
    {"4.1", "Reformas e Pequenas Obras"},
    {"4.2", "Recrutamento e Seleção"},
    {"4.3", "Comissões de Marketplaces"},
    {"4.5", "Taxa de Fiscalização Sanitária"},
};

// The next free analytic position under each synthetic account of the hand-written chart.
int firstFreePosition(const char* parent) {
  const QString p = QString::fromLatin1(parent);
  if (p == QLatin1String("4.1")) return 11;  // 4.1.10 is the external audit
  if (p == QLatin1String("4.2")) return 5;
  if (p == QLatin1String("4.3")) return 5;
  if (p == QLatin1String("4.4")) return 4;
  // Among the parents in kExpenseNames, only "4.5" reaches this fallback.
  return 3;  // 4.5
}

// The second column is the owning company's code as text, parsed with toInt when the depot is
// written. Depots open in table order, so a larger scale only adds rows at the end.
const char* const kDepots[][2] = {
    {"Centro de Distribuição Franca", "1"},
    {"Depósito Uberaba", "2"},
    {"Centro de Distribuição Araraquara", "1"},
    {"Depósito Catalão", "2"},
    {"Depósito Barretos", "1"},
    {"Depósito Patos de Minas", "2"},
    {"Centro de Distribuição São Carlos", "1"},
    {"Depósito Ituiutaba", "2"},
    {"Depósito Bebedouro", "1"},
    {"Depósito Araguari", "2"},
    {"Depósito Batatais", "1"},
    {"Depósito Itumbiara", "2"},
};

const char* const kCostObjects[] = {"Rota Mogiana",
                                    "Rota Triângulo Mineiro",
                                    "Televendas",
                                    "Loja de Fábrica",
                                    "Frota Própria",
                                    "Projeto Atacarejo",
                                    "Rota Alta Paulista",
                                    "Comércio Eletrônico",
                                    "Centro de Treinamento",
                                    "Rota Sul de Minas",
                                    "Qualidade",
                                    "Compras Centralizadas",
                                    "Rota Noroeste Paulista",
                                    "Expansão Goiás",
                                    "Tecnologia da Informação",
                                    "Rota Oeste Paulista"};

}  // namespace

// Materials grow with the square root of the scale; warehouses, accounts and cost objects grow
// with log2 of it. For scale 4: doublings 2, materials 600, groups ceil(600/45) = 14, merchandise
// suppliers ceil(600/40) = 15, warehouses 3, accounts 12, cost objects 4, service suppliers 4.
Growth GrowthAt(int scale) {
  Growth growth;
  // Scale 1 and below return the default Growth. Every writer tests its counts and skips on it.
  if (scale <= 1) return growth;
  const double doublings = std::log2(static_cast<double>(scale));
  growth.materials = static_cast<int>(std::lround(300 * std::sqrt(static_cast<double>(scale))));
  growth.groups = (growth.materials + 44) / 45;
  growth.merchandiseSuppliers = (growth.materials + 39) / 40;
  // Caps keep each count within its name table: depots, expense names and cost-object names are
  // all read by index up to these counts.
  growth.warehouses = std::min<int>(static_cast<int>(doublings) + 1, std::size(kDepots));
  growth.accounts = std::min<int>(static_cast<int>(std::lround(6 * doublings)), std::size(kExpenseNames));
  growth.costObjects = std::min<int>(static_cast<int>(std::lround(2 * doublings)), std::size(kCostObjects));
  // One service supplier for every three grown accounts, rounded up. Each account's supplier is
  // chosen round-robin over them.
  growth.serviceSuppliers = (growth.accounts + 2) / 3;
  return growth;
}

std::vector<GrownAccount> GrownAccounts(int scale) {
  std::vector<GrownAccount> accounts;
  std::map<QString, int> next;
  for (int i = 0; i < GrowthAt(scale).accounts; ++i) {
    const ExpenseName& name = kExpenseNames[i];
    const QString parent = QString::fromLatin1(name.parent);
    // try_emplace seeds a parent's counter only the first time it appears, then keeps counting.
    // The first four names give 4111, 4205, 4305 and then 4112 for the second "4.1" account.
    auto [position, fresh] = next.try_emplace(parent, firstFreePosition(name.parent));
    const int analytic = position->second++;
    // 4.1 -> 41 -> 4100 + position, as the hand-written chart numbers them.
    const int number = QString(parent).remove(QLatin1Char('.')).toInt() * 100 + analytic;
    accounts.push_back({name.parent, number, analytic, QString::fromUtf8(name.description)});
  }
  return accounts;
}

void WriteGrownSuppliers(SqliteFile& file, const DemoModel& model) {
  const Growth growth = GrowthAt(model.scale);
  if (growth.merchandiseSuppliers + growth.serviceSuppliers == 0) return;
  Random random(model.seed, kSupplierStream);
  Insert supplier(file, QStringLiteral("NORVA_MAT.FORNECEDOR"),
                  {"CODIGO_FORNECEDOR", "RAZAO_SOCIAL", "NOME_FANTASIA", "CNPJ", "CIDADE", "UF", "ATIVO"});
  // Each supplier draws its city and then its CNPJ root in that order. Adding or reordering draws
  // changes every later grown supplier, but not data from other streams.
  auto write = [&](int code, const QString& tradeName, const char* legalForm) {
    const auto& city = kCities[random.index(std::size(kCities))];
    supplier.row({code, QStringLiteral("%1 %2").arg(tradeName, QString::fromLatin1(legalForm)), tradeName,
                  FormatCnpj(RandomCnpjRoot(random), 1), QString::fromUtf8(city[0]),
                  QString::fromLatin1(city[1]), 1});
  };
  for (int i = 0; i < growth.merchandiseSuppliers; ++i) {
    const std::size_t names = std::size(kSupplierNames), kinds = std::size(kSupplierKinds);
    // Kinds cycle fastest, then names, giving 60 distinct names. Beyond that a number is appended:
    // i = 61 gives kind 1 "Distribuidora", name (61/5) % 12 = 0 "Santa Rita", and suffix 61/60 + 1
    // = 2.
    QString tradeName = QStringLiteral("%1 %2").arg(QString::fromUtf8(kSupplierKinds[i % kinds]),
                                                    QString::fromUtf8(kSupplierNames[(i / kinds) % names]));
    if (i >= static_cast<int>(names * kinds)) tradeName += QStringLiteral(" %1").arg(i / (names * kinds) + 1);
    write(grown::kFirstMerchandiseSupplier + i, tradeName, "Ltda.");
  }
  // Service suppliers cycle through the twelve names. From the thirteenth on, i/12 + 1 is
  // appended, so i = 12 becomes "Prestadora de Serviços Santa Rita 2 S/S Ltda." after the legal
  // form is added.
  for (int i = 0; i < growth.serviceSuppliers; ++i)
    write(grown::kFirstServiceSupplier + i,
          QStringLiteral("Prestadora de Serviços %1")
                  .arg(QString::fromUtf8(kSupplierNames[i % std::size(kSupplierNames)])) +
              (i >= static_cast<int>(std::size(kSupplierNames)) ? QStringLiteral(" %1").arg(i / 12 + 1)
                                                                : QString()),
          "S/S Ltda.");
}

void WriteGrownCatalogue(SqliteFile& file, DemoModel& model) {
  const Growth growth = GrowthAt(model.scale);
  if (growth.materials == 0) return;
  Random random(model.seed, kCatalogueStream);

  // Groups: the categories in turn, numbered again once every one is in use.
  Insert group(file, QStringLiteral("NORVA_MAT.GRUPO"), {"CODIGO_GRUPO", "CODIGO_FAMILIA", "NOME", "ATIVO"});
  struct GroupInfo {
    int code;
    const Category* category;
  };
  std::vector<GroupInfo> groups;
  std::map<int, int> nextGroup;  // by family
  const int categories = static_cast<int>(std::size(kCategories));
  // Group codes are numbered per family from that family's base: the second food category becomes
  // family 1's base + 2. With more groups than categories, the names repeat with a number, so i =
  // 14 is "Biscoitos e Bolachas 2".
  for (int i = 0; i < growth.groups; ++i) {
    const Category& category = kCategories[i % categories];
    const int code = category.family * grown::kGroupsPerFamily + ++nextGroup[category.family];
    QString name = QString::fromUtf8(category.name);
    if (i >= categories) name += QStringLiteral(" %1").arg(i / categories + 1);
    group.row({code, category.family, name, 1});
    groups.push_back({code, &category});
  }

  Insert material(file, QStringLiteral("NORVA_MAT.MATERIAL"),
                  {"CODIGO_MATERIAL", "DESCRICAO", "CODIGO_FAMILIA", "CODIGO_GRUPO", "UNIDADE_ESTOQUE",
                   "TIPO_MATERIAL", "APLICACAO_DIRETA", "PESO_LIQUIDO", "ATIVO"});
  Insert conversion(file, QStringLiteral("NORVA_MAT.CONVERSAO_UNIDADE"),
                    {"CODIGO_MATERIAL", "UNIDADE_ORIGEM", "FATOR"});
  Insert product(file, QStringLiteral("NORVA_VEN.PRODUTO"),
                 {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "CODIGO_MATERIAL", "DESCRICAO",
                  "CODIGO_UNIDADE_MEDIDA", "SEQUENCIAL_LINHA", "PRECO_UNITARIO", "ATIVO"});
  // Product sequences continue after the last product already in the model, so grown products
  // never collide with earlier ones.
  int sequence = model.products.empty() ? 1 : model.products.back().sequence + 1;
  const double boxes[] = {6, 12, 24};
  // Materials are spread round-robin over the groups and merchandise suppliers. groups is never
  // empty here, because growth.groups is ceil(materials/45), which is at least 1 when there are
  // materials.
  for (int i = 0; i < growth.materials; ++i) {
    const GroupInfo& g = groups[static_cast<std::size_t>(i) % groups.size()];
    const Category& category = *g.category;
    // Per material, the random draws come in a fixed order: size, item, brand, cost factor, box
    // size. Changing that order reshuffles every grown material.
    const int size = random.between(0, 2);
    const QString description = QStringLiteral("%1 %2 %3")
                                    .arg(QString::fromUtf8(category.items[random.index(4)]),
                                         QString::fromUtf8(kBrands[random.index(std::size(kBrands))]),
                                         QString::fromUtf8(category.sizes[size]));
    MaterialInfo info;
    info.code = grown::kFirstMaterial + i;
    info.kind = 'P';
    info.stockUnit = QStringLiteral("UN");
    info.netWeight = category.kgPerUnit[size];
    // Cost is the category cost for the drawn size times a factor from 0.8 to 1.25. For example,
    // 349 cents × 1.1 gives about 384 cents.
    info.unitCost = ToCents(Money(category.costs[size]) * random.between(0.8, 1.25));
    info.purchaseUnit = QStringLiteral("CX");
    info.purchaseFactor = boxes[random.index(std::size(boxes))];
    info.supplier = grown::kFirstMerchandiseSupplier + i % growth.merchandiseSuppliers;
    info.companies = category.family == 1 ? kFoodCompanies : kAllCompanies;
    info.ipi = category.family == 2;
    info.purchaseCategory = purchasecategory::kResale;
    material.row({info.code, description, category.family, g.code, info.stockUnit, QStringLiteral("P"), 0,
                  info.netWeight, 1});
    // Purchases are typed in CX. The factor of 6, 12 or 24 gives the stock units per box.
    conversion.row({info.code, info.purchaseUnit, info.purchaseFactor});

    ProductInfo item;
    item.sequence = sequence++;
    item.material = info.code;
    item.unit = info.stockUnit;
    // The markup cycles from 44% to 54% with i % 11. For i = 3 and a unit cost of 400 cents, the
    // price is 400 × 1.47 = 588 cents.
    item.price = ToCents(Money(info.unitCost) * (1.44 + 0.01 * (i % 11)));
    product.row({item.sequence, QString::number(static_cast<qint64>(info.code) * 10 + 1), info.code,
                 description, item.unit, category.line, Money(item.price), 1});
    // The index is taken before push_back, so size() is exactly the position the material is about
    // to occupy.
    model.materialIndex[info.code] = model.materials.size();
    model.materials.push_back(info);
    model.products.push_back(item);
  }
}

void WriteGrownWarehouses(SqliteFile& file, DemoModel& model) {
  const Growth growth = GrowthAt(model.scale);
  if (growth.warehouses == 0) return;
  Insert warehouse(file, QStringLiteral("NORVA_MAT.ALMOXARIFADO"),
                   {"CODIGO_ALMOXARIFADO", "CODIGO_EMPRESA", "NOME", "ATIVO"});
  // At scale 4 the three depots are Franca and Araraquara for company 1 and Uberaba for company 2.
  // model.company uses at(code − 1), so a depot whose company is absent from the model throws.
  for (int i = 0; i < growth.warehouses; ++i) {
    const int code = grown::kFirstWarehouse + i;
    const int company = QByteArray(kDepots[i][1]).toInt();
    warehouse.row({code, company, QString::fromUtf8(kDepots[i][0]), 1});
    model.company(company).depots.push_back(code);
  }
}

void WriteGrownCostObjects(SqliteFile& file, DemoModel& model) {
  const Growth growth = GrowthAt(model.scale);
  if (growth.costObjects == 0 && growth.accounts == 0) return;
  Insert costObject(file, QStringLiteral("NORVA_GER.OBJETO_CUSTO"),
                    {"CODIGO_OBJETO_CUSTO", "DESCRICAO", "ATIVO"});
  std::vector<int> objects;
  // Cost-object codes run consecutively from grown::kFirstCostObject, in the order of
  // kCostObjects.
  for (int i = 0; i < growth.costObjects; ++i) {
    objects.push_back(grown::kFirstCostObject + i);
    costObject.row({objects.back(), QString::fromUtf8(kCostObjects[i]), 1});
  }
  // Each grown account is billed monthly by a service supplier, to two or three cost
  // objects. Together they take about kGrownExpensesPercent of each company's billing, however
  // many accounts the company has opened.
  Random random(model.seed, kExpenseStream);
  const std::vector<GrownAccount> accounts = GrownAccounts(model.scale);
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    GrownExpense expense;
    expense.account = accounts[i].number;
    expense.supplier = grown::kFirstServiceSupplier + static_cast<int>(i) % growth.serviceSuppliers;
    // Each account charges two or three cost objects, picked independently from the grown ones, so
    // the same object can be picked more than once. With no cost objects there are no shares.
    const int shares = objects.empty() ? 0 : random.between(2, 3);
    for (int n = 0; n < shares; ++n) expense.costObjects.push_back(random.pick(objects));
    // The factor from 0.2 to 1.8 averages 1, so the accounts add up to about 2% in total. With 12
    // accounts, each one takes between about 0.033% and 0.3%.
    const double percent =
        random.between(0.2, 1.8) * kGrownExpensesPercent / static_cast<double>(accounts.size());
    // The first company always bills the account. The second does with 70% chance and the third
    // with 30% chance; 0 means that company does not bill it.
    expense.percents[0] = percent;
    expense.percents[1] = random.chance(0.7) ? percent : 0;
    expense.percents[2] = random.chance(0.3) ? percent : 0;
    model.grownExpenses.push_back(expense);
  }
}

}  // namespace server::demo
