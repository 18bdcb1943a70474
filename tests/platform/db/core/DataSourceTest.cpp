// Data-aware links hearing their query, and safe teardown in any order.
#include "Fixture.h"
#include "platform/db/DataSource.h"

namespace db::test {
namespace {

// Records each notification as text: the active flag as 1 or 0, and for a record change the
// field's name, or '-' when there is none.
class RecordingLink : public DataLink {
 public:
  QStringList heard;

 protected:
  void ActiveChanged() override { heard << QStringLiteral("active=%1").arg(Active()); }
  void DataSetScrolled() override { heard << QStringLiteral("scrolled"); }
  void DataSetChanged() override { heard << QStringLiteral("changed"); }
  void RecordChanged(Field* field) override {
    heard << QStringLiteral("record %1").arg(field ? field->FieldName() : QStringLiteral("-"));
  }
  void EditingChanged() override { heard << QStringLiteral("editing"); }
};

class DataSourceLinks : public AdoptedDatabase {
 protected:
  // The fixture's data answers the query; the link is attached to the source, and anything heard
  // while attaching is discarded, so each test starts from an empty record.
  DataSourceLinks() {
    answer(ThreeCompanies());
    query.SQL().Add(QStringLiteral("select codigo, nome from empresa"));
    query.SetCachedUpdates(true);
    link.SetDataSource(&source);
    link.heard.clear();
  }
  // Declared in the order query, source, link; members are destroyed in reverse order, so the link
  // goes first and the query last.
  Query query{QStringLiteral("Data_Base")};
  DataSource source{&query};
  RecordingLink link;
};

TEST_F(DataSourceLinks, HearOpenMovesEditsAndClose) {
  query.Open();
  query.Next();
  query.Edit();
  query.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Gama"));
  query.Post();
  query.Close();
  // Open is heard as active=1 and Next as a scroll; Edit and Post each give an editing change
  // around the field's record change, then Post gives a data-set change, and Close gives active=0.
  EXPECT_EQ(link.heard, QStringList({"active=1", "scrolled", "editing", "record NOME", "editing", "changed",
                                     "active=0"}));
  EXPECT_EQ(link.DataSet(), &query);
}

TEST_F(DataSourceLinks, DisabledSourceShowsAnInactiveDataSetAndStaysQuiet) {
  query.Open();
  // A disabled source reports the query as inactive even though it is open; the Next while
  // disabled is not heard, and enabling reports the query active again.
  source.SetEnabled(false);
  EXPECT_FALSE(link.Active());
  EXPECT_EQ(source.State(), DataSetState::Inactive);
  query.Next();
  source.SetEnabled(true);
  EXPECT_EQ(link.heard, QStringList({"active=1", "active=0", "active=1"}));
}

TEST_F(DataSourceLinks, DisabledControlsHearOneChangeAtTheEnd) {
  query.Open();
  link.heard.clear();
  // Every move and edit between these two calls is heard only as a single data-set change at
  // EnableControls.
  query.DisableControls();
  for (query.First(); !query.Eof(); query.Next()) {
    query.Edit();
    query.FieldByName(QStringLiteral("CODIGO")).SetAsFloat(0);
    query.Post();
  }
  query.EnableControls();
  EXPECT_EQ(link.heard, QStringList({"changed"}));
}

TEST_F(DataSourceLinks, QueryDestroyedFirstLeavesSourceWithoutDataSet) {
  auto owned = std::make_unique<Query>(QStringLiteral("Data_Base"));
  source.SetDataSet(owned.get());
  link.heard.clear();
  // Destroying the query first clears it from both the source and the link, and the link hears it
  // go inactive.
  owned.reset();
  EXPECT_EQ(source.DataSet(), nullptr);
  EXPECT_EQ(link.DataSet(), nullptr);
  EXPECT_EQ(link.heard, QStringList({"active=0"}));
}

TEST_F(DataSourceLinks, SourceOrLinkDestroyedFirstIsForgotten) {
  auto otherSource = std::make_unique<DataSource>(&query);
  RecordingLink otherLink;
  otherLink.SetDataSource(otherSource.get());
  // A destroyed source leaves its link with none; a destroyed link is dropped by its source, so
  // opening the query later tells only the surviving link.
  otherSource.reset();
  EXPECT_EQ(otherLink.GetDataSource(), nullptr);

  auto shortLink = std::make_unique<RecordingLink>();
  shortLink->SetDataSource(&source);
  shortLink.reset();
  query.Open();  // neither the freed source nor the freed link is told
  EXPECT_EQ(link.heard, QStringList({"active=1"}));
}

}  // namespace
}  // namespace db::test
