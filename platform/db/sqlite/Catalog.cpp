/*
 * Keeps schema objects under their upper-cased Oracle names, a map from synonyms to those names,
 * and a count per schema of the dotted names under it. add and removeTablesAndViews keep the
 * counts in step with entries_, so hasSchema answers from the counts alone. find looks the name up
 * directly, then through one synonym hop.
 */
#include "platform/db/sqlite/SqliteConnection.h"

namespace db::sqlite {

namespace {
QString schemaOf(const QString& key) { return key.section(QLatin1Char('.'), 0, 0); }
bool isTableOrView(ObjectKind kind) { return kind == ObjectKind::Table || kind == ObjectKind::View; }
}  // namespace

void Catalog::add(const QString& oracleName, CatalogEntry entry) {
  const QString key = oracleName.toUpper();
  // A schema is counted once per new dotted key, so replacing an existing entry leaves its count
  // alone; adding "hr.emp" twice gives schemas_["HR"] == 1.
  if (!entries_.contains(key) && key.contains(QLatin1Char('.'))) ++schemas_[schemaOf(key)];
  entries_.insert(key, std::move(entry));
}

const CatalogEntry* Catalog::find(const QString& oracleName) const {
  const QString key = oracleName.toUpper();
  const auto it = entries_.constFind(key);
  if (it != entries_.constEnd()) return &it.value();
  const auto synonym = synonyms_.constFind(key);
  if (synonym != synonyms_.constEnd()) {
    const auto target = entries_.constFind(synonym.value());
    if (target != entries_.constEnd()) return &target.value();
  }
  return nullptr;
}

void Catalog::addSynonym(const QString& synonym, const QString& oracleName) {
  synonyms_.insert(synonym.toUpper(), oracleName.toUpper());
}

bool Catalog::hasSchema(const QString& schema) const { return schemas_.value(schema.toUpper()) > 0; }

void Catalog::removeTablesAndViews() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (isTableOrView(it.value().kind)) {
      if (it.key().contains(QLatin1Char('.'))) --schemas_[schemaOf(it.key())];
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace db::sqlite
