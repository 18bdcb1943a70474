#pragma once
// The statement page's display formats as Excel number formats, shared by every sheet of
// the statement workbook so a figure reads the same on each. Codes print as they come
// (Excel's General format); quantities carry the totals' thousands separator on every
// line, with their decimals only when they have some.

namespace income_statement {

inline constexpr const char* kValueFormat = "#,##0.00";              // "##,#0.00"
inline constexpr const char* kWeightFormat = "#,##0.000";            // "##,#0.000"
inline constexpr const char* kPercentFormat = "#,##0.000";           // "##,#0.000", already x 100
inline constexpr const char* kQuantityTotalFormat = "#,##0;-#,##0";  // "#,0;-#,0"
inline constexpr const char* kQuantityFormat = "#,##0";
inline constexpr const char* kQuantityFractionFormat = "#,##0.0##";
inline constexpr const char* kStatementFont = "Arial";

// The account caption of the expense line without an account (its description is empty),
// on the page, the statement's sheets and the months' sheet alike.
inline constexpr const char* kSemContaContabil = "(sem conta contábil)";

}  // namespace income_statement
