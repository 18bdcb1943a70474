// Numbers in dre's JSON document: at most 15 significant digits, written as the shortest
// text that reads back as the rounded value.
#include "reports/income_statement/batch/QueryJson.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

std::string written(double value) {
  return QJsonDocument(QJsonArray{income_statement::JsonNumber(value)})
      .toJson(QJsonDocument::Compact)
      .toStdString();
}

struct NumberCase {
  double value;
  const char* text;
};

class JsonNumberText : public ::testing::TestWithParam<NumberCase> {};

TEST_P(JsonNumberText, IsTheShortestTextAtFifteenDigits) {
  EXPECT_EQ(written(GetParam().value), "[" + std::string(GetParam().text) + "]");
}

INSTANTIATE_TEST_SUITE_P(Values, JsonNumberText,
                         ::testing::Values(
                             // Sums of cents that binary floating point cannot hold exactly.
                             NumberCase{-5467.969999999999, "-5467.97"}, NumberCase{0.1 + 0.2, "0.3"},
                             NumberCase{1234567.8900000001, "1234567.89"},
                             NumberCase{-0.010000000000000009, "-0.01"},
                             // Whole numbers and values already short stay as they are.
                             NumberCase{0.0, "0"}, NumberCase{42.0, "42"}, NumberCase{-3.5, "-3.5"},
                             // Fifteen digits are kept; the sixteenth is rounded away, half away from zero.
                             NumberCase{123456789012.345, "123456789012.345"},
                             NumberCase{1234567890123.4567, "1234567890123.46"},
                             NumberCase{0.1234567890123456, "0.123456789012346"},
                             // Very large and very small magnitudes keep their exponent.
                             NumberCase{1.0e21, "1e+21"}, NumberCase{2.5e-7, "2.5e-07"}));

}  // namespace
