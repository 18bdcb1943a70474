#include "server/demo/DemoData.h"

#include "platform/sys/DateTime.h"
#include "server/demo/BankBook.h"
#include "server/demo/Finance.h"
#include "server/demo/Random.h"
#include "server/demo/Registry.h"
#include "server/demo/Showcase.h"
#include "server/demo/SqlWriter.h"
#include "server/demo/Trade.h"

#include <stdexcept>

namespace server::demo {

namespace {

// The period is fixed, not taken from the clock, so a seed always gives the same data.
Period DemoPeriod() {
  return {static_cast<Day>(sys::EncodeDate(2025, 1, 2)), static_cast<Day>(sys::EncodeDate(2026, 12, 15))};
}

void generate(SqliteFile& file, const DemoOptions& options) {
  DemoModel model;
  model.scale = options.scale;
  model.seed = options.seed;
  model.period = DemoPeriod();
  Random registry(options.seed, 1);
  WriteOrganization(file, registry, model);
  WritePartners(file, registry, model);
  WriteCatalogue(file, model);
  SimulateTrade(file, options.seed, model);
  BankBook bank(file);
  WritePayables(file, options.seed, model, bank);
  WriteReceivables(file, options.seed, model, bank);
  WriteBankEntries(file, options.seed, model, bank);
  WritePendingInconsistencies(file, model);
  const ShowcaseDocuments documents = WriteShowcaseTrade(file, options.seed, model);
  WriteShowcaseFinance(file, options.seed, model, bank, documents);
}

}  // namespace

void GenerateDemoData(const QString& path, const DemoOptions& options) {
  if (options.scale < 1)
    throw std::runtime_error(QStringLiteral("Escala inválida para os dados de demonstração: %1.")
                                 .arg(options.scale)
                                 .toStdString());
  SqliteFile file(path);
  file.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
  // Room for the whole transaction in memory: spilling pages mid-way costs a journal sync each.
  file.exec(QStringLiteral("PRAGMA cache_size = -262144"));
  file.exec(QStringLiteral("BEGIN IMMEDIATE"));
  try {
    generate(file, options);
    file.exec(QStringLiteral("COMMIT"));
  } catch (const std::exception& error) {
    // SQLite may have rolled back by itself (a full disk, for one).
    if (file.inTransaction()) file.exec(QStringLiteral("ROLLBACK"));
    throw std::runtime_error(std::string("Falha ao gerar os dados de demonstração: ") + error.what());
  }
}

}  // namespace server::demo
