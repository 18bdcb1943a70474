/*
 * Checks that FormatSettingsForLocale maps a locale name to a pair of separators with a fixed date
 * layout. It also checks that the module-wide settings come from the process's numeric locale.
 * Among the rows, only en_US gives a dot decimal with comma grouping. The C and POSIX names, an
 * empty name, de_DE with a modifier and an unknown name all get a comma decimal with dot grouping.
 */
#include "platform/sys/FormatSettings.h"

#include <gtest/gtest.h>

namespace sys {
namespace {

struct LocaleCase {
  const char* name;
  char decimal;
  char thousands;
};

class LocaleSeparatorsTest : public ::testing::TestWithParam<LocaleCase> {};

// Each row is checked for both separators and for the date layout, so a locale change never alters
// how dates are written.
TEST_P(LocaleSeparatorsTest, PinsSeparatorsForTheLocaleName) {
  const LocaleCase c = GetParam();
  const TFormatSettings settings = FormatSettingsForLocale(QString::fromLatin1(c.name));
  EXPECT_EQ(settings.DecimalSeparator, QLatin1Char(c.decimal));
  EXPECT_EQ(settings.ThousandSeparator, QLatin1Char(c.thousands));
  // Dates keep the Brazilian layout whatever the numbers do.
  EXPECT_EQ(settings.ShortDateFormat, QStringLiteral("dd/mm/yyyy"));
  EXPECT_EQ(settings.DateSeparator, QLatin1Char('/'));
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleSeparatorsTest,
                         ::testing::Values(LocaleCase{"C", ',', '.'}, LocaleCase{"POSIX", ',', '.'},
                                           LocaleCase{"C.UTF-8", ',', '.'}, LocaleCase{"", ',', '.'},
                                           LocaleCase{"pt_BR.UTF-8", ',', '.'}, LocaleCase{"pt_BR", ',', '.'},
                                           LocaleCase{"en_US.UTF-8", '.', ','},
                                           LocaleCase{"de_DE.UTF-8", ',', '.'},
                                           LocaleCase{"de_DE.UTF-8@euro", ',', '.'},
                                           LocaleCase{"xx_YY", ',', '.'}));

TEST(FormatSettingsTest, ModuleSettingsFollowTheEnvironmentLocale) {
  // The test runs under LC_ALL=C.UTF-8.
  EXPECT_EQ(NumericLocaleName(), QStringLiteral("C.UTF-8"));
  EXPECT_EQ(FormatSettings().DecimalSeparator, QLatin1Char(','));
  EXPECT_EQ(FormatSettings().ThousandSeparator, QLatin1Char('.'));
  // FormatSettings hands back a reference to one shared object, so two calls yield the same
  // address.
  EXPECT_EQ(&FormatSettings(), &FormatSettings());
}

}  // namespace
}  // namespace sys
