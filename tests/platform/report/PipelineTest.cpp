// What a pipeline reads: never opening its query, single rows at their only row.
#include "ReportFixture.h"
#include "ReportTestSupport.h"
#include "platform/db/DataSource.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace reporttest;

namespace {

// Every test starts from a two-row main pipeline feeding the detail and a summary band that prints
// FIM after the rows.
class Pipelines : public ::testing::Test {
 protected:
  Pipelines() {
    UsePlainPage(report);
    main.SetQuery(&data.Open("main", Table{{Text("NAME")}, {{QStringLiteral("A")}, {QStringLiteral("B")}}}));
    report.SetDataPipeline(&main);
    AddField(report.AddBand(BandKind::Detail, "detail", 6), main, "NAME", 0, 0);
    summary = &report.AddBand(BandKind::Summary, "summary", 6);
    AddLabel(*summary, "end", "FIM", 0, 0);
  }
  TestDatabase data;
  TppReport report;
  TppDBPipeline& main = report.AddPipeline("main");
  TppBand* summary = nullptr;
};

TEST_F(Pipelines, ClosedQueryIsAnEmptyPipelineAndStaysClosed) {
  // Closing the query before Generate leaves the detail with no rows, and the report must not
  // reopen it.
  main.Query()->Close();
  const auto pages = report.Generate();
  EXPECT_EQ(Texts(*pages, 0), QStringList{"FIM"});
  EXPECT_FALSE(main.Query()->Active());
}

TEST_F(Pipelines, SingleRowPipelineIsReadAtItsRow) {
  TppDBPipeline& totals = report.AddPipeline("totals");
  // This pipeline is not the report's data pipeline, yet its one row is read in the summary; the
  // format prints 1234.5 as 1.234,50.
  totals.SetQuery(&data.Open("totals", Table{{Number("PROFIT")}, {{1234.5}}}));
  AddField(*summary, totals, "PROFIT", 50, 0).SetDisplayFormat("##,#0.00");
  const auto pages = report.Generate();
  EXPECT_EQ(Texts(*pages, 0), QStringList({"A", "B", "FIM", "1.234,50"}));
}

TEST_F(Pipelines, MainPipelineFieldInTheSummaryReadsTheLastRow) {
  // After the rows are used up, the main pipeline still stands on its last row, B.
  AddField(*summary, main, "NAME", 50, 0);
  EXPECT_EQ(Texts(*report.Generate(), 0), QStringList({"A", "B", "FIM", "B"}));
}

TEST_F(Pipelines, DataSourceGivesTheQueryOfTheMoment) {
  // The pipeline reads through the source on each run, so clearing the source's data set empties
  // the next report.
  db::DataSource source(main.Query());
  TppDBPipeline& viaSource = report.AddPipeline("viaSource");
  viaSource.SetDataSource(&source);
  report.SetDataPipeline(&viaSource);
  EXPECT_EQ(Texts(*report.Generate(), 0), QStringList({"A", "B", "FIM"}));
  source.SetDataSet(nullptr);
  EXPECT_EQ(Texts(*report.Generate(), 0), QStringList{"FIM"});
}

TEST_F(Pipelines, NullsPrintEmpty) {
  // The null VALUE of row x prints nothing, so only y's 2,00 appears.
  main.SetQuery(&data.Open("mixed", Table{{Text("NAME"), Number("VALUE")},
                                          {{QStringLiteral("x"), db::Value{}}, {QStringLiteral("y"), 2.0}}}));
  auto& value = AddField(*report.Band(BandKind::Detail), main, "VALUE", 50, 0);
  value.SetDisplayFormat("0.00");
  const auto pages = report.Generate();
  EXPECT_EQ(Texts(*pages, 0), QStringList({"x", "y", "2,00", "FIM"}));
}

TEST_F(Pipelines, UnknownFieldOfAnOpenPipelineIsAnError) {
  // An unknown field on an open pipeline throws; once the query is closed, no fields are checked.
  AddField(*summary, main, "NO_SUCH_FIELD", 50, 0);
  EXPECT_THROW(report.Generate(), std::runtime_error);
  main.Query()->Close();
  EXPECT_NO_THROW(report.Generate());  // a closed pipeline has no fields to check
}

}  // namespace
