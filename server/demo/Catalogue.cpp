/*
 * Fills the demo database's unit, family, group, material, conversion, product-line, product and
 * category tables from fixed tables. It also records each material and product in the DemoModel.
 * Rows are written through Insert objects on the SqliteFile. WriteCatalogue fixes the order of the
 * steps: materials must be in the model before writeProducts looks them up by code, and
 * WriteGrownCatalogue runs once both are in place. Each material carries a bit set of the
 * companies that trade it, and a set of zero marks items used only by the scripted documents.
 */
#include "platform/sys/DateTime.h"
#include "server/demo/Codes.h"
#include "server/demo/Growth.h"
#include "server/demo/Registry.h"
#include "server/demo/SqlWriter.h"

#include <stdexcept>

namespace server::demo {

namespace {

// Each bit stands for one company. By the comment here, bit 0 is the head office and bit 1 the
// branch; bit 2 stands alone only in kCleaningOnly.
constexpr unsigned kFoodCompanies = 0b011;  // head office and branch
constexpr unsigned kAllCompanies = 0b111;
constexpr unsigned kHeadOffice = 0b001;
constexpr unsigned kCleaningOnly = 0b100;
// An empty set also stops writeMaterials from giving these rows a last trade day, even when they
// are inactive.
constexpr unsigned kScriptedOnly = 0;  // traded only by the scripted documents of Showcase*.cpp

// One catalogue material. unitCost is in Cents, purchaseFactor counts stock units per purchase
// unit, and companies is one of the masks above. writeProducts reads description and active back
// from this table.
struct MaterialRow {
  int code;
  const char* description;
  int family, group;
  const char* stockUnit;
  // Written as a single letter to TIPO_MATERIAL; the rows use P, M, C and S.
  char kind;
  bool direct;
  // A weight of zero is written as NULL in PESO_LIQUIDO.
  double netWeight;
  Cents unitCost;
  const char* purchaseUnit;
  double purchaseFactor;
  int supplier;
  unsigned companies;
  bool ipi, icmsSt;
  int category;
  bool active;
};

using namespace purchasecategory;

// Codes are distinct, and their order here becomes each material's position in model.materials.
// The last five rows take their codes from the material namespace and trade only through the
// scripted documents.
const MaterialRow kMaterials[] = {
    {1001, "Arroz Branco Tipo 1 5kg", 1, 101, "UN", 'P', false, 5.0, 2190, "FD", 6, 1, kFoodCompanies, false,
     false, kResale, true},
    {1002, "Feijão Carioca Tipo 1 1kg", 1, 101, "UN", 'P', false, 1.0, 740, "FD", 10, 1, kFoodCompanies,
     false, false, kResale, true},
    {1003, "Feijão Preto Tipo 1 1kg", 1, 101, "UN", 'P', false, 1.0, 810, "FD", 10, 1, kFoodCompanies, false,
     false, kResale, true},
    {1004, "Feijão Carioca a Granel", 1, 101, "KG", 'P', false, 1.0, 620, "FD", 25, 1, kFoodCompanies, false,
     false, kResale, true},
    {1005, "Milho de Pipoca 500g", 1, 101, "UN", 'P', false, 0.5, 360, "CX", 24, 1, kFoodCompanies, false,
     false, kResale, true},
    {1006, "Óleo de Soja 900ml", 1, 102, "UN", 'P', false, 0.83, 690, "CX", 20, 2, kFoodCompanies, false,
     false, kResale, true},
    {1007, "Azeite de Oliva Extra Virgem 500ml", 1, 102, "UN", 'P', false, 0.46, 2450, "CX", 12, 2,
     kFoodCompanies, false, true, kResale, true},
    {1008, "Margarina com Sal 500g", 1, 102, "UN", 'P', false, 0.5, 630, "CX", 12, 2, kFoodCompanies, false,
     false, kResale, true},
    {1009, "Macarrão Espaguete 500g", 1, 103, "UN", 'P', false, 0.5, 390, "CX", 20, 3, kFoodCompanies, false,
     false, kResale, true},
    {1010, "Macarrão Parafuso 500g", 1, 103, "UN", 'P', false, 0.5, 410, "CX", 20, 3, kFoodCompanies, false,
     false, kResale, true},
    {1011, "Farinha de Trigo Tipo 1 1kg", 1, 103, "UN", 'P', false, 1.0, 460, "FD", 10, 3, kFoodCompanies,
     false, false, kResale, true},
    {1012, "Farinha de Trigo a Granel", 1, 103, "KG", 'M', false, 1.0, 280, "SC", 50, 3, kHeadOffice, false,
     false, kRawMaterial, true},
    {1013, "Açúcar Cristal 5kg", 1, 104, "UN", 'P', false, 5.0, 1850, "FD", 6, 4, kFoodCompanies, false,
     false, kResale, true},
    {1014, "Açúcar Refinado 1kg", 1, 104, "UN", 'P', false, 1.0, 490, "FD", 10, 4, kFoodCompanies, false,
     false, kResale, true},
    {1015, "Café Torrado e Moído 500g", 1, 104, "UN", 'P', false, 0.5, 1580, "CX", 10, 5, kFoodCompanies,
     false, true, kResale, true},
    {1016, "Açúcar Cristal a Granel", 1, 104, "KG", 'M', false, 1.0, 320, "SC", 50, 4, kHeadOffice, false,
     false, kRawMaterial, true},
    {1017, "Leite em Pó Integral 400g", 1, 105, "UN", 'P', false, 0.4, 1690, "CX", 24, 6, kFoodCompanies,
     false, false, kResale, true},
    {1018, "Creme de Leite 200g", 1, 105, "UN", 'P', false, 0.2, 310, "CX", 27, 6, kFoodCompanies, false,
     false, kResale, true},
    {1019, "Leite Condensado 395g", 1, 105, "UN", 'P', false, 0.395, 540, "CX", 27, 6, kFoodCompanies, false,
     false, kResale, true},
    {1020, "Achocolatado em Pó 400g (fora de linha)", 1, 106, "UN", 'P', false, 0.4, 780, "CX", 24, 5,
     kFoodCompanies, false, false, kResale, false},
    {1021, "Sabão em Pó 1kg", 2, 201, "UN", 'P', false, 1.0, 980, "CX", 20, 7, kAllCompanies, true, false,
     kResale, true},
    {1022, "Amaciante de Roupas 2L", 2, 201, "UN", 'P', false, 2.0, 1120, "CX", 6, 7, kAllCompanies, true,
     false, kResale, true},
    {1023, "Água Sanitária 1L", 2, 201, "UN", 'P', false, 1.0, 290, "CX", 12, 7, kAllCompanies, false, false,
     kResale, true},
    {1024, "Detergente Líquido 500ml", 2, 202, "UN", 'P', false, 0.5, 220, "CX", 24, 7, kAllCompanies, true,
     false, kResale, true},
    {1025, "Desinfetante Lavanda 2L", 2, 202, "UN", 'P', false, 2.0, 670, "CX", 6, 7, kAllCompanies, true,
     false, kResale, true},
    {1026, "Esponja Dupla Face (pacote com 3)", 2, 202, "UN", 'P', false, 0.05, 340, "CX", 40, 8,
     kAllCompanies, false, false, kResale, true},
    {1027, "Limpador Multiuso 500ml", 2, 202, "UN", 'P', false, 0.5, 430, "CX", 12, 7, kAllCompanies, true,
     false, kResale, true},
    {1028, "Papel Higiênico Folha Dupla (pacote com 12)", 2, 203, "UN", 'P', false, 1.2, 1590, "FD", 8, 8,
     kAllCompanies, false, false, kResale, true},
    {1029, "Sabonete em Barra 90g", 2, 203, "UN", 'P', false, 0.09, 170, "CX", 72, 8, kAllCompanies, true,
     false, kResale, true},
    {1030, "Creme Dental 90g", 2, 203, "UN", 'P', false, 0.09, 380, "CX", 72, 8, kAllCompanies, true, true,
     kResale, true},
    {1031, "Saco Plástico Transparente para 1kg", 3, 301, "UN", 'M', false, 0.004, 9, "MI", 1000, 9,
     kHeadOffice, false, false, kRawMaterial, true},
    {1032, "Fita Adesiva Transparente 48mm x 100m", 3, 301, "UN", 'M', false, 0.1, 420, "CX", 36, 9,
     kHeadOffice, false, false, kRawMaterial, true},
    {1033, "Caixa de Papelão Ondulado 40x30x30", 3, 302, "UN", 'M', false, 0.35, 240, "PCT", 25, 10,
     kHeadOffice, false, false, kRawMaterial, true},
    {1034, "Papel Sulfite A4 (resma)", 4, 401, "UN", 'C', true, 2.3, 2490, "CX", 10, 11, kAllCompanies, false,
     false, kConsumption, true},
    {1035, "Cartucho de Toner para Impressora", 4, 401, "UN", 'C', true, 0.8, 28900, "UN", 1, 11,
     kAllCompanies, false, false, kConsumption, true},
    {1036, "Material de Expediente Diverso", 4, 401, "UN", 'C', true, 0.0, 3500, "UN", 1, 11, kAllCompanies,
     false, false, kConsumption, true},
    {1037, "Lâmpada LED 18W", 4, 402, "UN", 'C', true, 0.1, 1990, "CX", 10, 12, kAllCompanies, false, false,
     kConsumption, true},
    {1038, "Produtos de Limpeza para Uso Interno", 4, 402, "UN", 'C', true, 0.0, 4500, "UN", 1, 12,
     kAllCompanies, false, false, kConsumption, true},
    {1039, "Óleo Hidráulico para Empilhadeira", 4, 402, "L", 'C', false, 0.9, 1850, "GL", 20, 12,
     kFoodCompanies, false, false, kConsumption, true},
    {1040, "Palete de Madeira PBR", 4, 403, "UN", 'C', false, 25.0, 3800, "UN", 1, 13, kFoodCompanies, false,
     false, kConsumption, true},
    {1041, "Filme Stretch 500mm", 4, 403, "RL", 'C', false, 3.5, 2750, "CX", 6, 13, kFoodCompanies, false,
     false, kConsumption, true},
    {1042, "Estante de Aço para Porta-Paletes", 4, 403, "UN", 'C', true, 180.0, 385000, "UN", 1, 12,
     kHeadOffice, true, false, kFixedAssets, true},
    {1043, "Frete sobre Compras", 5, 501, "SV", 'S', true, 0.0, 45000, "SV", 1, supplier::kCarrier,
     kAllCompanies, false, false, kServices, true},
    {1044, "Manutenção de Empilhadeira", 5, 502, "SV", 'S', true, 0.0, 68000, "SV", 1,
     supplier::kForkliftService, kFoodCompanies, false, false, kServices, true},
    {1045, "Dedetização e Controle de Pragas", 5, 502, "SV", 'S', true, 0.0, 52000, "SV", 1,
     supplier::kPestControl, kAllCompanies, false, false, kServices, true},
    {1046, "Copo Descartável 200ml (pacote com 100)", 6, 601, "UN", 'P', false, 0.2, 450, "CX", 25, 8,
     kCleaningOnly, false, false, kResale, false},
    {material::kHeartOfPalm, "Palmito Pupunha em Conserva 300g", 1, 107, "UN", 'P', false, 0.3, 1290, "CX",
     12, supplier::kPreserves, kScriptedOnly, false, false, kResale, true},
    {material::kNitrileGloves, "Luva Nitrílica de Proteção (par)", 4, 402, "UN", 'C', true, 0.03, 390, "CX",
     100, 12, kScriptedOnly, false, false, kConsumption, true},
    {material::kChristmasBasket, "Cesta de Natal Alvorada (kit com 12 itens)", 1, 108, "UN", 'P', false, 6.5,
     8900, "UN", 1, supplier::kGiftBaskets, kScriptedOnly, false, false, kResale, true},
    {material::kGiftMug, "Caneca de Porcelana Alvorada (brinde)", 1, 108, "UN", 'P', false, 0.35, 1450, "CX",
     24, supplier::kGiftBaskets, kScriptedOnly, false, false, kResale, true},
    {material::kPanettone, "Panetone Tradicional 500g (Natal 2025)", 1, 109, "UN", 'P', false, 0.5, 1690,
     "CX", 12, supplier::kGiftBaskets, kScriptedOnly, false, false, kResale, false},
};

// line is the 1-based position in the lines list of writeProducts. A unit other than the stock
// unit must be the material's purchase unit, or writeProducts throws. For example, {1006, "CX", 1}
// is a box of 20 of the 900ml oil.
struct ProductRow {
  int material;
  const char* unit;  // the stock unit, or a unit with a conversion row
  int line;
};

// Materials listed twice are sold both by the unit and by the box.
const ProductRow kProducts[] = {
    {1001, "UN", 1}, {1002, "UN", 1}, {1003, "UN", 1}, {1004, "KG", 1}, {1005, "UN", 2}, {1006, "UN", 1},
    {1006, "CX", 1}, {1007, "UN", 2}, {1008, "UN", 3}, {1009, "UN", 1}, {1009, "CX", 1}, {1010, "UN", 1},
    {1011, "UN", 1}, {1013, "UN", 1}, {1014, "UN", 1}, {1015, "UN", 2}, {1015, "CX", 2}, {1017, "UN", 3},
    {1018, "UN", 3}, {1019, "UN", 3}, {1020, "UN", 2}, {1021, "UN", 4}, {1021, "CX", 4}, {1022, "UN", 4},
    {1023, "UN", 4}, {1024, "UN", 4}, {1025, "UN", 4}, {1026, "UN", 4}, {1027, "UN", 4}, {1028, "UN", 5},
    {1029, "UN", 5}, {1030, "UN", 5}, {1046, "UN", 6}, {1047, "UN", 2}, {1049, "UN", 2}, {1050, "UN", 2},
    {1051, "UN", 2},
};

// Every stock and purchase unit used in kMaterials is among these eleven codes.
void writeUnits(SqliteFile& file) {
  Insert unit(file, QStringLiteral("NORVA_MAT.UNIDADE_MEDIDA"), {"CODIGO_UNIDADE_MEDIDA", "DESCRICAO"});
  const char* const units[][2] = {{"UN", "Unidade"},    {"CX", "Caixa"},   {"FD", "Fardo"},
                                  {"KG", "Quilograma"}, {"SC", "Saco"},    {"L", "Litro"},
                                  {"GL", "Galão"},      {"PCT", "Pacote"}, {"RL", "Rolo"},
                                  {"MI", "Milheiro"},   {"SV", "Serviço"}};
  // Unit codes are plain ASCII, so Latin-1 decoding is enough for them; descriptions such as Galão
  // need the UTF-8 decode.
  for (const auto& row : units) unit.row({QString::fromLatin1(row[0]), QString::fromUtf8(row[1])});
}

// Family 6 and groups 106, 109 and 601 are written inactive, matching the inactive materials 1020,
// 1051 and 1046 placed in them.
void writeFamiliesAndGroups(SqliteFile& file) {
  Insert family(file, QStringLiteral("NORVA_MAT.FAMILIA"), {"CODIGO_FAMILIA", "NOME", "ATIVO"});
  family.row({1, QStringLiteral("Alimentos"), 1});
  family.row({2, QStringLiteral("Limpeza e Higiene"), 1});
  family.row({3, QStringLiteral("Embalagens"), 1});
  family.row({4, QStringLiteral("Materiais de Uso e Consumo"), 1});
  family.row({5, QStringLiteral("Serviços"), 1});
  family.row({6, QStringLiteral("Descartáveis"), 0});

  Insert group(file, QStringLiteral("NORVA_MAT.GRUPO"), {"CODIGO_GRUPO", "CODIGO_FAMILIA", "NOME", "ATIVO"});
  // Groups are written in list order, not code order, so 107 to 109 come last.
  const struct {
    int code, family;
    const char* name;
    bool active;
  } groups[] = {
      {101, 1, "Grãos e Cereais", true},
      {102, 1, "Óleos e Gorduras", true},
      {103, 1, "Massas e Farinhas", true},
      {104, 1, "Açúcares e Café", true},
      {105, 1, "Laticínios", true},
      {106, 1, "Linha Antiga", false},
      {201, 2, "Lavanderia", true},
      {202, 2, "Limpeza Doméstica", true},
      {203, 2, "Higiene Pessoal", true},
      {301, 3, "Embalagens Plásticas", true},
      {302, 3, "Papelão", true},
      {401, 4, "Escritório", true},
      {402, 4, "Manutenção e Conservação", true},
      {403, 4, "Movimentação de Carga", true},
      {501, 5, "Serviços Logísticos", true},
      {502, 5, "Serviços de Manutenção", true},
      {601, 6, "Copos e Pratos", false},
      {107, 1, "Conservas", true},
      {108, 1, "Cestas e Presentes", true},
      {109, 1, "Panetones", false},
  };
  for (const auto& g : groups) group.row({g.code, g.family, QString::fromUtf8(g.name), g.active ? 1 : 0});
}

// Writes one MATERIAL row per kMaterials entry and appends a matching MaterialInfo to the model. A
// CONVERSAO_UNIDADE row is added only where the purchase unit differs from the stock unit. For
// example, 1001 stocks UN and buys FD, so (1001, FD, 6) is written; 1035 stocks and buys UN and
// gets no conversion row.
void writeMaterials(SqliteFile& file, DemoModel& model) {
  Insert material(file, QStringLiteral("NORVA_MAT.MATERIAL"),
                  {"CODIGO_MATERIAL", "DESCRICAO", "CODIGO_FAMILIA", "CODIGO_GRUPO", "UNIDADE_ESTOQUE",
                   "TIPO_MATERIAL", "APLICACAO_DIRETA", "PESO_LIQUIDO", "ATIVO"});
  Insert conversion(file, QStringLiteral("NORVA_MAT.CONVERSAO_UNIDADE"),
                    {"CODIGO_MATERIAL", "UNIDADE_ORIGEM", "FATOR"});
  // The discontinued product was last bought and sold in the first half of the period.
  const Day discontinued = static_cast<Day>(sys::EncodeDate(2025, 6, 30));
  for (const MaterialRow& row : kMaterials) {
    material.row({row.code, QString::fromUtf8(row.description), row.family, row.group,
                  QString::fromLatin1(row.stockUnit), QString(QLatin1Char(row.kind)), row.direct ? 1 : 0,
                  row.netWeight > 0 ? SqlValue(row.netWeight) : SqlValue(Null), row.active ? 1 : 0});
    MaterialInfo info;
    info.code = row.code;
    info.kind = row.kind;
    info.direct = row.direct;
    info.stockUnit = QString::fromLatin1(row.stockUnit);
    info.netWeight = row.netWeight;
    info.unitCost = row.unitCost;
    info.purchaseUnit = QString::fromLatin1(row.purchaseUnit);
    info.purchaseFactor = row.purchaseFactor;
    info.supplier = row.supplier;
    info.companies = row.companies;
    info.ipi = row.ipi;
    info.icmsSt = row.icmsSt;
    info.purchaseCategory = row.category;
    // Only inactive materials traded by the simulation get a last trade day; scripted rows such as
    // 1051 are skipped. 1046 gets the day before the period's first day, so its last trade falls
    // before the period. 1020 gets the mid-year day above.
    if (!row.active && row.companies != kScriptedOnly)
      info.lastTradeDay = row.code == 1046 ? model.period.first - 1 : discontinued;
    if (info.purchaseUnit != info.stockUnit)
      conversion.row({row.code, info.purchaseUnit, row.purchaseFactor});
    // The index is taken from size() before push_back, so it equals the new element's position. A
    // repeated code would leave the index on the later entry.
    model.materialIndex[info.code] = model.materials.size();
    model.materials.push_back(info);
  }
}

// First writes the six product lines, numbered 1 to 6, which the line field of kProducts refers
// to. Then writes one product per kProducts row with a running sequence, a code and a price, and
// appends a ProductInfo to the model. Each material must already be in the model, or
// model.material throws.
void writeProducts(SqliteFile& file, DemoModel& model) {
  Insert line(file, QStringLiteral("NORVA_VEN.LINHA_PRODUTO"), {"SEQUENCIAL_LINHA", "DESCRICAO"});
  const char* const lines[] = {"Mercearia Básica", "Mercearia Especial", "Frios e Laticínios",
                               "Limpeza",          "Higiene Pessoal",    "Descartáveis"};
  int lineCode = 1;
  for (const char* name : lines) line.row({lineCode++, QString::fromUtf8(name)});

  Insert product(file, QStringLiteral("NORVA_VEN.PRODUTO"),
                 {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "CODIGO_MATERIAL", "DESCRICAO",
                  "CODIGO_UNIDADE_MEDIDA", "SEQUENCIAL_LINHA", "PRECO_UNITARIO", "ATIVO"});
  int sequence = 1;
  for (const ProductRow& row : kProducts) {
    const MaterialInfo& material = model.material(row.material);
    // writeMaterials copies neither the description nor the active flag into MaterialInfo, so the
    // source row is found again by scanning kMaterials.
    const MaterialRow* source = nullptr;
    for (const MaterialRow& candidate : kMaterials)
      if (candidate.code == row.material) source = &candidate;
    ProductInfo info;
    info.sequence = sequence;
    info.material = row.material;
    info.unit = QString::fromLatin1(row.unit);
    // factor is the number of stock units in one sold unit: 1 for the stock unit, or the purchase
    // factor for the purchase unit.
    if (info.unit == material.stockUnit) {
      info.factor = 1;
    } else if (info.unit == material.purchaseUnit) {
      info.factor = material.purchaseFactor;
    } else {
      throw std::logic_error("produto de demonstração sem fator de conversão");
    }
    // A box sells a little cheaper than its units one by one.
    const double markup = 1.42 + 0.01 * (row.material % 9);
    const double boxDiscount = info.factor > 1 ? 0.96 : 1.0;
    info.price = ToCents(Money(material.unitCost) * markup * info.factor * boxDiscount);
    QString description = QString::fromUtf8(source->description);
    // A whole factor prints without decimals, giving for example " - Caixa com 20".
    if (info.factor > 1) description += QStringLiteral(" - Caixa com %1").arg(info.factor);
    // Product codes are numeric text: the material code and a packing digit.
    const QString code = QString::number(row.material * 10 + (info.factor > 1 ? 2 : 1));
    // The active flag comes from the material row, so the products of 1020, 1046 and 1051 are
    // written inactive.
    product.row({sequence, code, row.material, description, info.unit, row.line, Money(info.price),
                 source->active ? 1 : 0});
    model.products.push_back(info);
    ++sequence;
  }
}

// Uses the purchasecategory codes that the category field of kMaterials refers to; fixed assets is
// the only inactive one.
void writeCategories(SqliteFile& file) {
  Insert purchase(file, QStringLiteral("NORVA_MAT.CATEGORIA_NOTA_ENTRADA"),
                  {"SEQUENCIAL_CATEGORIA_ENTRADA", "DESCRICAO", "ATIVA"});
  purchase.row({kResale, QStringLiteral("Mercadorias para Revenda"), 1});
  purchase.row({kRawMaterial, QStringLiteral("Matéria-Prima e Embalagens"), 1});
  purchase.row({kConsumption, QStringLiteral("Material de Uso e Consumo"), 1});
  purchase.row({kServices, QStringLiteral("Serviços Tomados"), 1});
  purchase.row({kFixedAssets, QStringLiteral("Ativo Imobilizado"), 0});
  purchase.row({kBonusReceived, QStringLiteral("Bonificação Recebida de Fornecedor"), 1});

  // OPERACAO holds one letter per kind of operation. Only the two complement categories set
  // NOTA_COMPLEMENTO.
  Insert order(file, QStringLiteral("NORVA_VEN.CATEGORIA_PEDIDO"),
               {"SEQUENCIAL_CATEGORIA_PEDIDO", "DESCRICAO", "OPERACAO", "NOTA_COMPLEMENTO"});
  order.row({ordercategory::kSale, QStringLiteral("Venda de Mercadorias"), QStringLiteral("V"), 0});
  order.row({ordercategory::kRetailSale, QStringLiteral("Venda a Consumidor Final"), QStringLiteral("V"), 0});
  order.row(
      {ordercategory::kShipment, QStringLiteral("Remessa para Entrega Futura"), QStringLiteral("R"), 0});
  order.row({ordercategory::kReturn, QStringLiteral("Devolução de Venda"), QStringLiteral("D"), 0});
  order.row({ordercategory::kBonus, QStringLiteral("Bonificação"), QStringLiteral("B"), 0});
  order.row(
      {ordercategory::kPriceComplement, QStringLiteral("Complemento de Preço"), QStringLiteral("V"), 1});
  order.row({ordercategory::kTaxComplement, QStringLiteral("Complemento de ICMS"), QStringLiteral("V"), 1});
}

}  // namespace

// Finds the code through materialIndex and throws logic_error for an unknown code. The returned
// reference points into materials, so it stays valid only until that vector grows again.
const MaterialInfo& DemoModel::material(int code) const {
  const auto found = materialIndex.find(code);
  if (found == materialIndex.end()) throw std::logic_error("material de demonstração desconhecido");
  return materials[found->second];
}

// The order matters. Units, families and groups are written before the materials that name them.
// writeMaterials fills the model that writeProducts reads, and WriteGrownCatalogue receives a
// model that already holds both.
void WriteCatalogue(SqliteFile& file, DemoModel& model) {
  writeUnits(file);
  writeFamiliesAndGroups(file);
  writeMaterials(file, model);
  writeProducts(file, model);
  WriteGrownCatalogue(file, model);
  writeCategories(file);
}

}  // namespace server::demo
