// The audit trail export: the page's CSV text saved where the user chooses, with a
// byte-order mark and every formula cell guarded.
#include "exports/audit_trail_export.h"

#include "exports_test_support.h"

namespace leasedesk {
namespace {

using namespace leasedesk::testing;
using tolvar::OrderedJson;

using AuditTrailExport = ExportsFixture;

TEST_F(AuditTrailExport, SavesTheTextGuardedWithAByteOrderMark) {
  // Two cells start as formulas, one bare with = and one quoted with @. The quoted cell also holds
  // a comma, and the text ends without a line break.
  const std::string contents =
      "Date,Lease Reference,Event Type,Actor\r\n"
      "\"14 Dec 2026, 10:15\",=HYPERLINK(\"http://x\"),DELETE_LEASE,User\r\n"
      "\"14 Dec 2026, 10:14\",\"@SUM(1,2)\",INITIAL_MEASUREMENT,User\r\n"
      "\"14 Dec 2026, 10:13\",\xE2\x80\x94,CREATE_ENTITY,User";
  dialogs.answer(saved("trail.csv"));
  EXPECT_EQ(ok("export_audit_trail_csv", {{"contents", contents}, {"suggestedName", "Audit_Trail_2026-12-14T10-15-30.csv"}}),
            OrderedJson(saved("trail.csv").string()));
  // The guard is an apostrophe in front of the cell's value, so in the quoted cell it goes inside
  // the quotes. Dates, the dash and the line ends stay as they were, and no final line break is
  // added.
  EXPECT_EQ(read_file(saved("trail.csv")),
            kBom +
                "Date,Lease Reference,Event Type,Actor\r\n"
                "\"14 Dec 2026, 10:15\",'=HYPERLINK(\"http://x\"),DELETE_LEASE,User\r\n"
                "\"14 Dec 2026, 10:14\",\"'@SUM(1,2)\",INITIAL_MEASUREMENT,User\r\n"
                "\"14 Dec 2026, 10:13\",\xE2\x80\x94,CREATE_ENTITY,User");
  const auto requests = dialogs.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].title, "Export audit trail");
  EXPECT_EQ(requests[0].proposed_name, "Audit_Trail_2026-12-14T10-15-30.csv");
  ASSERT_EQ(requests[0].filters.size(), 1u);
  EXPECT_EQ(requests[0].filters[0].name, "CSV");
  EXPECT_EQ(requests[0].filters[0].extensions, std::vector<std::string>{"csv"});
}

TEST_F(AuditTrailExport, AByteOrderMarkIsNeverDoubled) {
  dialogs.answer(saved("bom.csv"));
  // The contents already start with the mark, so a second one in the file would become part of the
  // first cell.
  ok("export_audit_trail_csv", {{"contents", kBom + "a,b"}});
  EXPECT_EQ(read_file(saved("bom.csv")), kBom + "a,b");
}

TEST_F(AuditTrailExport, ProposedNameCancelAndFailures) {
  struct Case {
    OrderedJson suggested;  // null: not given
    std::string proposed;
  };
  // A name that is absent or blank gives the default, and " trail.csv " is trimmed to trail.csv.
  for (const Case& c : {Case{nullptr, "Audit_Trail.csv"}, Case{"   ", "Audit_Trail.csv"}, Case{" trail.csv ", "trail.csv"}}) {
    dialogs.answer(std::nullopt);
    OrderedJson args = {{"contents", "a"}};
    // The null row leaves the argument out altogether instead of passing a null.
    if (!c.suggested.is_null()) args["suggestedName"] = c.suggested;
    EXPECT_EQ(ok("export_audit_trail_csv", args), OrderedJson(nullptr)) << "a cancel answers null";
    EXPECT_EQ(dialogs.requests().back().proposed_name, c.proposed);
  }
  dialogs.answer(fs::path("relative.csv"));
  EXPECT_EQ(error_of("export_audit_trail_csv", {{"contents", "a"}}), "Invalid save path.");
  write_file(saved("a-file"), "x");
  dialogs.answer(saved("a-file") / "trail.csv");
  // A plain file stands where the folder would go; only the start is compared, as the rest varies
  // with the system.
  EXPECT_TRUE(error_of("export_audit_trail_csv", {{"contents", "a"}}).starts_with("Cannot create directory: "));
  // Counts the entries of the output folder: the cancels and both failures leave no file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(out.path()), fs::directory_iterator()), 1) << "only a-file";
}

}  // namespace
}  // namespace leasedesk
