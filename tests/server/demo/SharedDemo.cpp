/*
 * Generates one demo database lazily and shares it and its reader.
 */
#include "SharedDemo.h"

namespace demotest {

namespace {

struct Shared {
  DemoDatabase database;
  SqlReader sql;
  // The comma operator generates the database before its path opens the reader.
  Shared() : sql((database.generate({}), database.path())) {}
};

Shared& shared() {
  static Shared instance;
  return instance;
}

}  // namespace

const DemoDatabase& SharedDemo() { return shared().database; }
const SqlReader& SharedSql() { return shared().sql; }

}  // namespace demotest
