/*
 * Checks that UpperCase and LowerCase map letters one for one, so the result keeps the input's
 * length in UTF-16 units. Mappings that would lengthen the text, such as ß, the ﬁ ligature and ŉ,
 * are left unchanged. Letters outside the basic plane are still mapped through their surrogate
 * pairs.
 */
#include "platform/sys/TextCase.h"

#include <gtest/gtest.h>

namespace sys {
namespace {

struct CaseMapping {
  const char* text;
  const char* upper;
  const char* lower;
};

// Prints only the input text, so a failing row is named by what was mapped.
void PrintTo(const CaseMapping& c, std::ostream* os) { *os << c.text; }

class TextCaseTest : public ::testing::TestWithParam<CaseMapping> {};

// One character for one character: the text keeps its length.
TEST_P(TextCaseTest, MapsOneCharacterToOne) {
  const QString text = QString::fromUtf8(GetParam().text);
  EXPECT_EQ(UpperCase(text), QString::fromUtf8(GetParam().upper));
  EXPECT_EQ(LowerCase(text), QString::fromUtf8(GetParam().lower));
  // Sizes are counted in QChar units, so a character outside the basic plane counts as two on both
  // sides.
  EXPECT_EQ(UpperCase(text).size(), text.size());
  EXPECT_EQ(LowerCase(text).size(), text.size());
}

INSTANTIATE_TEST_SUITE_P(Letters, TextCaseTest,
                         ::testing::Values(CaseMapping{"ação É ÔÕÜ àç", "AÇÃO É ÔÕÜ ÀÇ", "ação é ôõü àç"},
                                           CaseMapping{"straße", "STRAßE", "straße"},
                                           CaseMapping{"ﬁo", "ﬁO", "ﬁo"}, CaseMapping{"ŉ", "ŉ", "ŉ"},
                                           CaseMapping{"𐐨𐐀", "𐐀𐐀", "𐐨𐐨"},  // outside the basic plane
                                           CaseMapping{"", "", ""},
                                           CaseMapping{"12,5 - x/Y", "12,5 - X/Y", "12,5 - x/y"}));

// A lone high surrogate is kept as it is, and the letters around it are still mapped.
TEST(TextCaseTest, KeepsAnUnpairedSurrogate) {
  const QString text = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
  EXPECT_EQ(UpperCase(text), QStringLiteral("A") + QChar(0xD800) + QStringLiteral("B"));
}

}  // namespace
}  // namespace sys
