#include "platform/db/Driver.h"

#include <QHash>

namespace db {

namespace {
// Registered once at start-up by whoever provides a driver; looked up on every log-in.
QHash<QString, std::shared_ptr<Driver>>& registry() {
  static QHash<QString, std::shared_ptr<Driver>> drivers;
  return drivers;
}
}  // namespace

void RegisterDriver(const QString& name, std::shared_ptr<Driver> driver) {
  registry().insert(name.toUpper(), std::move(driver));
}

std::shared_ptr<Driver> FindDriver(const QString& name) { return registry().value(name.toUpper()); }

}  // namespace db
