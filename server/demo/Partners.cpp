/*
 * Writes the suppliers and customers. Suppliers come from a fixed table, each drawing a fresh
 * CNPJ. Customers are generated for each company in model.companies, placed in that company's
 * region of cities, with codes running on from one company to the next. The active customers are
 * appended to each company's customers list for later writers. WritePartners draws for suppliers
 * before customers from one Random, so the order of calls fixes what every row draws.
 */
#include "server/demo/BrazilianIds.h"
#include "server/demo/Codes.h"
#include "server/demo/Growth.h"
#include "server/demo/Random.h"
#include "server/demo/Registry.h"
#include "server/demo/SqlWriter.h"

namespace server::demo {

namespace {

struct City {
  const char* name;
  const char* state;
};

// When hasCnpj is false, CNPJ is written as NULL; when tradeName is null, NOME_FANTASIA is written
// as NULL.
struct SupplierRow {
  int code;
  const char* name;
  const char* tradeName;
  City city;
  bool hasCnpj;
  bool active;
};

// Codes 1-13 sell the materials of the catalogue; the rest bill services and expenses
// (see Codes.h).
const SupplierRow kSuppliers[] = {
    {1, "Cerealista Vale do Paranapanema Ltda.", "Cerealista Vale", {"Assis", "SP"}, true, true},
    {2, "Indústria de Óleos Vegetais Cruzeiro S.A.", "Óleos Cruzeiro", {"Maringá", "PR"}, true, true},
    {3, "Moinho Santa Clara Ltda.", "Moinho Santa Clara", {"Ponta Grossa", "PR"}, true, true},
    {4, "Usina Açucareira Boa Esperança S.A.", "Usina Boa Esperança", {"Sertãozinho", "SP"}, true, true},
    {5, "Torrefação Serra Negra Ltda.", "Café Serra Negra", {"Poços de Caldas", "MG"}, true, true},
    {6, "Laticínios Campo Verde Ltda.", "Campo Verde", {"Patos de Minas", "MG"}, true, true},
    {7, "Química Brilho Limpo Indústria e Comércio Ltda.", "Brilho Limpo", {"Joinville", "SC"}, true, true},
    {8, "Higiene Total Distribuidora Ltda.", "Higiene Total", {"Campinas", "SP"}, true, true},
    {9, "Embalagens Plastsul Ltda.", "Plastsul", {"Caxias do Sul", "RS"}, true, true},
    {10, "Papelão Ondulado Paulista Ltda.", "Ondulado Paulista", {"Jundiaí", "SP"}, true, true},
    {11, "Papelaria e Suprimentos Central Ltda.", "Papelaria Central", {"Ribeirão Preto", "SP"}, true, true},
    {12, "Comercial Elétrica e Ferragens Luz Ltda.", "Ferragens Luz", {"Ribeirão Preto", "SP"}, true, true},
    {13, "Paletes e Embalagens Madeirense Ltda.", "Madeirense", {"Mogi Guaçu", "SP"}, true, true},
    {supplier::kCarrier, "Transportadora Rota Certa Ltda.", "Rota Certa", {"Uberaba", "MG"}, true, true},
    {supplier::kForkliftService,
     "Empilhadeiras Força Máxima Serviços Ltda.",
     "Força Máxima",
     {"Ribeirão Preto", "SP"},
     true,
     true},
    {supplier::kPestControl,
     "Dedetizadora Ambiente Seguro Ltda.",
     "Ambiente Seguro",
     {"Ribeirão Preto", "SP"},
     true,
     true},
    {supplier::kEnergy,
     "Companhia Energética Regional S.A.",
     "Energética Regional",
     {"Campinas", "SP"},
     true,
     true},
    {supplier::kWater, "Serviço Municipal de Água e Esgoto", "SAE", {"Ribeirão Preto", "SP"}, true, true},
    {supplier::kTelecom, "Conecta Telecomunicações Ltda.", "Conecta", {"São Paulo", "SP"}, true, true},
    {supplier::kLandlord,
     "Imobiliária Horizonte Ltda.",
     "Horizonte Imóveis",
     {"Ribeirão Preto", "SP"},
     true,
     true},
    {supplier::kAccountant,
     "Exato Contabilidade e Assessoria S/S Ltda.",
     "Exato Contabilidade",
     {"Ribeirão Preto", "SP"},
     true,
     true},
    {supplier::kPayroll, "Folha de Pagamento - Empregados", nullptr, {"Ribeirão Preto", "SP"}, false, true},
    {supplier::kPayrollCharges,
     "Encargos Sociais - Guias de Recolhimento",
     nullptr,
     {"Brasília", "DF"},
     false,
     true},
    {supplier::kVouchers, "Benefícios Vale Mais Ltda.", "Vale Mais", {"São Paulo", "SP"}, true, true},
    {supplier::kFuelStation,
     "Auto Posto Estrada Real Ltda.",
     "Posto Estrada Real",
     {"Ribeirão Preto", "SP"},
     true,
     true},
    {supplier::kAdvertising,
     "Agência de Propaganda Criativa Ltda.",
     "Criativa",
     {"Ribeirão Preto", "SP"},
     true,
     true},
    {supplier::kMunicipality,
     "Prefeitura Municipal de Ribeirão Preto",
     nullptr,
     {"Ribeirão Preto", "SP"},
     true,
     true},
    {supplier::kSalesAgents,
     "Representações Comerciais Souza & Lima Ltda.",
     "Souza & Lima",
     {"Franca", "SP"},
     true,
     true},
    {supplier::kInsurer, "Seguradora Amparo S.A.", "Amparo Seguros", {"São Paulo", "SP"}, true, false},
};

// The cities each company sells to.
const std::vector<std::vector<City>> kRegions = {
    {{"Ribeirão Preto", "SP"},
     {"Sertãozinho", "SP"},
     {"Jaboticabal", "SP"},
     {"Franca", "SP"},
     {"Batatais", "SP"},
     {"Araraquara", "SP"},
     {"São Carlos", "SP"},
     {"Barretos", "SP"},
     {"Bebedouro", "SP"},
     {"Cravinhos", "SP"}},
    {{"Uberlândia", "MG"},
     {"Uberaba", "MG"},
     {"Araguari", "MG"},
     {"Ituiutaba", "MG"},
     {"Patos de Minas", "MG"},
     {"Monte Carmelo", "MG"},
     {"Catalão", "GO"},
     {"Itumbiara", "GO"}},
    {{"Londrina", "PR"},
     {"Cambé", "PR"},
     {"Rolândia", "PR"},
     {"Apucarana", "PR"},
     {"Arapongas", "PR"},
     {"Ibiporã", "PR"},
     {"Maringá", "PR"}},
};

// Twelve kinds and the thirty names below give the 360 combinations that customer naming walks
// through.
const std::vector<const char*> kBusinessKinds = {"Supermercado", "Mercado",     "Mercearia", "Empório",
                                                 "Padaria",      "Restaurante", "Atacadão",  "Minimercado",
                                                 "Lanchonete",   "Hotel",       "Cantina",   "Sacolão"};
const std::vector<const char*> kBusinessNames = {
    "Bom Preço",    "São Jorge",   "Santa Luzia",   "Boa Vista",  "Dois Irmãos",  "Primavera",
    "Estrela",      "Central",     "Paulista",      "Bela Vista", "Nova Era",     "Progresso",
    "Ipê Amarelo",  "Três Marias", "Vale Verde",    "Recanto",    "Da Família",   "Real",
    "Serrano",      "Aurora",      "Santo Antônio", "Pioneiro",   "Sol Nascente", "Popular",
    "Bandeirantes", "Jardim",      "Da Praça",      "Do Povo",    "Cidade Alta",  "Vitória"};
// Ltda. fills three of the six entries.
const std::vector<const char*> kLegalForms = {"Ltda.", "Ltda.", "Ltda.", "ME", "EIRELI", "S.A."};
const std::vector<const char*> kFirstNames = {
    "Maria Aparecida", "José Carlos", "Ana Paula",       "Antônio",   "Francisca",     "João Batista",
    "Luiz Fernando",   "Sebastiana",  "Marcos Vinícius", "Rosângela", "Paulo Roberto", "Cláudia"};
const std::vector<const char*> kSurnames = {"da Silva", "dos Santos", "Oliveira", "de Souza",
                                            "Pereira",  "Rodrigues",  "Ferreira", "Almeida",
                                            "Costa",    "Gomes",      "Ribeiro",  "Martins"};

// Draws one CNPJ root for each supplier that has a CNPJ, always with branch number 1. Rows without
// one draw nothing, so the draws follow the table's order.
void writeSuppliers(SqliteFile& file, Random& random) {
  Insert supplierRow(file, QStringLiteral("NORVA_MAT.FORNECEDOR"),
                     {"CODIGO_FORNECEDOR", "RAZAO_SOCIAL", "NOME_FANTASIA", "CNPJ", "CIDADE", "UF", "ATIVO"});
  for (const SupplierRow& row : kSuppliers) {
    supplierRow.row({row.code, QString::fromUtf8(row.name),
                     row.tradeName ? SqlValue(QString::fromUtf8(row.tradeName)) : SqlValue(Null),
                     row.hasCnpj ? SqlValue(FormatCnpj(RandomCnpjRoot(random), 1)) : SqlValue(Null),
                     QString::fromUtf8(row.city.name), QString::fromLatin1(row.city.state),
                     row.active ? 1 : 0});
  }
}

// Company code c gets perCompany[c - 1] * scale customers. At scale 1, codes 1-20 go to company 1,
// 21-32 to company 2 and 33-40 to company 3. Codes run on across companies instead of restarting.
void writeCustomers(SqliteFile& file, Random& random, DemoModel& model) {
  Insert customer(file, QStringLiteral("NORVA_VEN.CLIENTE"),
                  {"CODIGO_CLIENTE", "RAZAO_SOCIAL", "NOME_FANTASIA", "CNPJ_CPF", "CIDADE", "UF", "ATIVO"});
  const int perCompany[] = {20, 12, 8};
  int code = 1;
  for (CompanyInfo& company : model.companies) {
    // kRegions has three entries, so a company code outside 1..3 would index past its end.
    const std::vector<City>& region = kRegions[static_cast<std::size_t>(company.code - 1)];
    const int count = perCompany[company.code - 1] * model.scale;
    for (int i = 0; i < count; ++i, ++code) {
      const City& city = random.pick(region);
      QString name, tradeName, document;
      // About 12% are private persons, each with a first name and a surname, a CPF and no trade
      // name.
      if (random.chance(0.12)) {
        name = QStringLiteral("%1 %2").arg(QString::fromUtf8(random.pick(kFirstNames)),
                                           QString::fromUtf8(random.pick(kSurnames)));
        document = RandomCpf(random);
      } else {
        // Walks the kind x name table: the first 360 customers all have distinct names.
        const std::size_t slot = static_cast<std::size_t>(code - 1);
        const std::size_t kind = slot % kBusinessKinds.size();
        tradeName = QStringLiteral("%1 %2").arg(
            QString::fromUtf8(kBusinessKinds[kind]),
            QString::fromUtf8(kBusinessNames[(slot / kBusinessKinds.size() + kind) % kBusinessNames.size()]));
        name = QStringLiteral("%1 %2").arg(tradeName, QString::fromUtf8(random.pick(kLegalForms)));
        // One business in ten is written under branch number 2 of its CNPJ.
        document = FormatCnpj(RandomCnpjRoot(random), random.chance(0.1) ? 2 : 1);
      }
      // 5% are inactive. They are written to the table but kept out of company.customers, so
      // writers that pick customers from that list never see them.
      const bool active = !random.chance(0.05);
      customer.row({code, name, tradeName.isEmpty() ? SqlValue(Null) : SqlValue(tradeName), document,
                    QString::fromUtf8(city.name), QString::fromLatin1(city.state), active ? 1 : 0});
      if (active) company.customers.push_back(code);
    }
  }
}

}  // namespace

// The grown suppliers come last and need no random draws. Growth.h gives them codes from their own
// ranges, apart from the table's codes.
void WritePartners(SqliteFile& file, Random& random, DemoModel& model) {
  writeSuppliers(file, random);
  writeCustomers(file, random, model);
  WriteGrownSuppliers(file, model);
}

}  // namespace server::demo
