// A value quoted back in a message: cut when long, its control characters escaped.
#include "platform/sys/ShownValue.h"

#include <gtest/gtest.h>

namespace sys {
namespace {

TEST(ShownValueTest, IsCutAndNeverCarriesAControlCharacter) {
  struct Case {
    QString value;
    QString shown;
  };
  const Case cases[] = {
      {QStringLiteral("saída.json"), QStringLiteral("saída.json")},
      {QString(60, QLatin1Char('x')), QString(60, QLatin1Char('x'))},
      {QString(61, QLatin1Char('x')), QString(60, QLatin1Char('x')) + QStringLiteral("... (61 caracteres)")},
      {QStringLiteral("a\nb\rc\td"), QStringLiteral("a\\nb\\rc\\td")},
      {QStringLiteral("\x1b[2Jlimpa"), QStringLiteral("\\x1b[2Jlimpa")},
      {QStringLiteral("nul") + QChar(0) + QStringLiteral(".json"), QStringLiteral("nul\\x00.json")},
      {QStringLiteral("del\x7f") + QChar(0x9b) + QStringLiteral("c1"), QStringLiteral("del\\x7f\\x9bc1")},
      // The count is of the characters given, the escape comes after the cut.
      {QString(59, QLatin1Char('x')) + QStringLiteral("\x1b\x1b"),
       QString(59, QLatin1Char('x')) + QStringLiteral("\\x1b... (61 caracteres)")},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownValue(c.value), c.shown) << c.value.toStdString();
}

}  // namespace
}  // namespace sys
