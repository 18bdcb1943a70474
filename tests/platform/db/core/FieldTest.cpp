// Reading fields: names, conversions and display text.
#include "Fixture.h"
#include "platform/db/DatabaseError.h"
#include "platform/sys/ConvertError.h"
#include "platform/sys/DateTime.h"

namespace db::test {
namespace {

// Each field test swaps in a one-cell answer and reopens the query to fetch it.
class FieldRead : public AdoptedDatabase {
 protected:
  FieldRead() { query.SQL().Add(QStringLiteral("select valor from t")); }
  // Opens a one-row, one-column result named VALOR and returns its field.
  Field& open(FieldType type, Value cell, int size = 0) {
    answer(Rows({{"VALOR", type, size}}, {{std::move(cell)}}));
    // Closing first matters because Open on an active query does nothing. Without it, a second
    // open() in one test would keep the previous result.
    query.Close();
    query.Open();
    return query.FieldByName(QStringLiteral("VALOR"));
  }
  Query query{QStringLiteral("Data_Base")};
};

// One table row: a cell stored under a field type, and what AsString, AsFloat and AsInteger must
// return for it.
struct ConversionCase {
  const char* what;
  FieldType type;
  Value cell;
  const char* asString;
  double asFloat;
  qint64 asInteger;
};

class FieldConversion : public FieldRead, public ::testing::WithParamInterface<ConversionCase> {};

// IsNull must agree with the cell itself, so only the monostate case reads as null.
TEST_P(FieldConversion, ReadsTheCellAsEachType) {
  const ConversionCase& c = GetParam();
  Field& field = open(c.type, c.cell);
  EXPECT_EQ(field.AsString(), QString::fromUtf8(c.asString));
  EXPECT_DOUBLE_EQ(field.AsFloat(), c.asFloat);
  EXPECT_EQ(field.AsInteger(), c.asInteger);
  EXPECT_EQ(field.IsNull(), isNull(c.cell));
}

// The expected texts tie this value to "01/03/2026". A fraction adds time of day: 0.4375 × 24 =
// 10.5 hours renders as 10:30:00, and 0.5 as 12:00.
const double kMarch1st2026 = 46082.0;

// Text uses a decimal comma ("1,5"), and whole floats print bare ("2"). AsInteger rounds half away
// from zero: -2.5 gives -3 and "12,5" gives 13. A DateTime's AsInteger drops the time fraction. A
// null cell reads as "", 0.0 and 0.
INSTANTIATE_TEST_SUITE_P(
    Table, FieldConversion,
    ::testing::Values(
        ConversionCase{"float", FieldType::Float, 1.5, "1,5", 1.5, 2},
        ConversionCase{"whole_float", FieldType::Float, 2.0, "2", 2.0, 2},
        ConversionCase{"half_rounds_away_from_zero", FieldType::Float, -2.5, "-2,5", -2.5, -3},
        ConversionCase{"integer_cell_in_float_field", FieldType::Float, qint64(7), "7", 7.0, 7},
        ConversionCase{"null", FieldType::Float, std::monostate{}, "", 0.0, 0},
        ConversionCase{"numeric_text", FieldType::String, QStringLiteral("12,5"), "12,5", 12.5, 13},
        ConversionCase{"integer_text", FieldType::String, QStringLiteral("42"), "42", 42.0, 42},
        ConversionCase{"date", FieldType::DateTime, kMarch1st2026, "01/03/2026", kMarch1st2026, 46082},
        ConversionCase{"date_and_time", FieldType::DateTime, kMarch1st2026 + 0.4375, "01/03/2026 10:30:00",
                       kMarch1st2026 + 0.4375, 46082},
        ConversionCase{"integer_field", FieldType::Integer, qint64(5), "5", 5.0, 5}),
    [](const auto& info) { return std::string(info.param.what); });

// Text that is not a number makes AsFloat throw EConvertError quoting both the field name and the
// text. AsInteger and AsDateTime refuse it as well.
TEST_F(FieldRead, TextThatIsNotANumberNamesFieldAndText) {
  Field& field = open(FieldType::String, QStringLiteral("abc"));
  try {
    field.AsFloat();
    FAIL() << "expected EConvertError";
  } catch (const sys::EConvertError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("'VALOR'"))) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains(QStringLiteral("'abc'"))) << e.message().toStdString();
  }
  EXPECT_THROW(field.AsInteger(), sys::EConvertError);
  EXPECT_THROW(field.AsDateTime(), sys::EConvertError);
}

struct DisplayCase {
  FieldType type;
  Value cell;
  const char* format;
  const char* text;
};

class FieldDisplay : public FieldRead, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(FieldDisplay, AppliesDisplayFormatByFieldType) {
  Field& field = open(GetParam().type, GetParam().cell);
  field.SetDisplayFormat(QString::fromUtf8(GetParam().format));
  EXPECT_EQ(field.DisplayText(), QString::fromUtf8(GetParam().text));
}

// A "," in the format asks for thousands grouping, printed as "." with "," for decimals. ";"
// starts the negative section, so -1234.4 with "#,0;-#,0" rounds to "-1.234". An empty format
// falls back to AsString text. Null shows empty whatever the format. A String field ignores a
// numeric format.
INSTANTIATE_TEST_SUITE_P(Table, FieldDisplay,
                         ::testing::Values(DisplayCase{FieldType::Float, 1234.5, "##,#0.00", "1.234,50"},
                                           DisplayCase{FieldType::Float, -1234.4, "#,0;-#,0", "-1.234"},
                                           DisplayCase{FieldType::Float, 0.125, "", "0,125"},
                                           DisplayCase{FieldType::Float, std::monostate{}, "0.00", ""},
                                           DisplayCase{FieldType::DateTime, kMarch1st2026 + 0.5,
                                                       "dd/mm/yyyy hh:nn", "01/03/2026 12:00"},
                                           DisplayCase{FieldType::DateTime, kMarch1st2026, "", "01/03/2026"},
                                           DisplayCase{FieldType::String, QStringLiteral("1"), "0.00", "1"}));

// A repeated column name gets "_1" on the later one, and the first keeps the name. FieldByName
// ignores case. Size and the default DisplayLabel come from the column info as given. Fields()[2]
// reaches the renamed duplicate by position.
TEST_F(FieldRead, NamesAndDisplaySettings) {
  answer(Rows(
      {{"CODIGO", FieldType::Float, 0}, {"Nome", FieldType::String, 40}, {"CODIGO", FieldType::Float, 0}},
      {{1.0, QStringLiteral("A"), 2.0}}));
  query.Open();
  ASSERT_EQ(query.FieldCount(), 3);
  EXPECT_EQ(query.Fields().FieldNames(), QStringList({"CODIGO", "Nome", "CODIGO_1"}));
  Field& nome = query.FieldByName(QStringLiteral("NOME"));
  EXPECT_EQ(nome.Index(), 1);
  EXPECT_EQ(nome.Size(), 40);
  EXPECT_EQ(nome.DisplayLabel(), QStringLiteral("Nome"));
  nome.SetDisplayLabel(QStringLiteral("Razão social"));
  EXPECT_EQ(nome.DisplayLabel(), QStringLiteral("Razão social"));
  EXPECT_EQ(query.Fields()[2].AsFloat(), 2.0);
  EXPECT_EQ(query.FindField(QStringLiteral("XPTO")), nullptr);
  try {
    query.FieldByName(QStringLiteral("XPTO"));
    FAIL() << "expected EDatabaseError";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Campo 'XPTO' não encontrado"));
  }
  query.Close();
  // Close empties the field list, so FieldCount returns to 0.
  EXPECT_EQ(query.FieldCount(), 0);
}

// Setters convert into the field's own type. "2,5" becomes the Float 2.5, an empty string stores
// null, and "x" throws. A String field stores a float as the text "1,5" and a date as "dd/mm/yyyy"
// text. Edit needs cached updates to be on.
TEST_F(FieldRead, SettersConvertToTheFieldType) {
  query.SetCachedUpdates(true);
  Field& number = open(FieldType::Float, 1.0);
  query.Edit();
  number.SetAsString(QStringLiteral("2,5"));
  EXPECT_EQ(number.Value(), Value(2.5));
  number.SetAsString(QString());
  EXPECT_TRUE(number.IsNull());
  EXPECT_THROW(number.SetAsString(QStringLiteral("x")), sys::EConvertError);

  // Cancel leaves Edit state before open() closes and reopens on a String column.
  query.Cancel();
  Field& text = open(FieldType::String, QStringLiteral("a"));
  query.Edit();
  text.SetAsFloat(1.5);
  EXPECT_EQ(text.Value(), Value(QStringLiteral("1,5")));
  text.SetAsDateTime(kMarch1st2026);
  EXPECT_EQ(text.AsString(), QStringLiteral("01/03/2026"));
}

}  // namespace
}  // namespace db::test
