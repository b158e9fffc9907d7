// Two 36-month vehicle leases (12,850.00 a month at 11.5%, one in arrears, one in
// advance) saved by an earlier calculation whose rows were re-anchored to the exact
// balance (row 13 of the lease in arrears books 2,629.04 of interest where its opening
// x rate gives 2,629.06). The saved data folder is in fixtures/. Reading, listing and
// reporting leave those saved figures as they are and the file untouched; calculating
// and saving again stores rows an auditor can recompute.
#include "../engine/test_support.h"
#include "core/decimal.h"
#include "native/testing/source_path.h"
#include "store/store_files.h"

#include "../support/native_test_support.h"

#include <string>

namespace leasedesk {
namespace {

using namespace leasedesk::testing;
using tolvar::OrderedJson;

const fs::path kSavedFolder =
    tolvar::testing::source_path(__FILE__).parent_path() / "fixtures" / "vehicle_leases_saved_earlier";
constexpr const char* kCompany = "company-1797281855920";

class EarlierSavedResults : public SavedFolderFixture {
 protected:
  EarlierSavedResults() : SavedFolderFixture(kSavedFolder) {}

  OrderedJson split_at_year_end() {
    const OrderedJson s = ok("generate_consolidated_disclosure",
                             {{"request", {{"companyId", kCompany}, {"reportingDate", "2025-02-28"}}}});
    return s["liabilitySplit"];
  }

  void recalculate_and_save(const OrderedJson& lease) {
    const OrderedJson view = ok(
        "save_lease", {{"request", {{"id", lease["id"]}, {"activeCompanyId", kCompany}, {"input", lease["input"]}}}});
    EXPECT_EQ(listed(view, lease["input"]["contract"]["leaseNumber"])["resultReadiness"]["code"], "verifiedCurrent");
  }
};

TEST_F(EarlierSavedResults, ListAsSavedUntilCalculatedAndSavedAgain) {
  const std::string saved_register = read_file(register_path(dir.path()));
  const OrderedJson view = ok("get_leases");
  ASSERT_EQ(view["leases"].size(), 2u);
  const OrderedJson arrears = listed(view, "VEH-ARREARS");
  const OrderedJson advance = listed(view, "VEH-ADVANCE");
  for (const OrderedJson& lease : {arrears, advance}) {
    EXPECT_EQ(lease["resultReadiness"]["code"], "verifiedCurrent") << lease["resultReadiness"].dump();
  }
  EXPECT_EQ(view["authoritativeSummariesAvailable"], true);
  // The saved rows, as they were calculated then.
  const OrderedJson& old_rows = arrears["result"]["amortization"];
  EXPECT_EQ(decimal_of(old_rows[12]["interestExpense"]), D("2629.04"));
  EXPECT_EQ(decimal_of(old_rows[12]["closingBalance"]), D("264115.38"));
  EXPECT_EQ(decimal_of(old_rows[35]["interestExpense"]), D("121.97"));
  EXPECT_EQ(decimal_of(advance["result"]["amortization"][34]["interestExpense"]), D("121.98"));
  // Reporting reads the saved rows too.
  const OrderedJson old_split = split_at_year_end();
  EXPECT_EQ(decimal_of(old_split["current"]), D("259893.61"));
  EXPECT_EQ(decimal_of(old_split["nonCurrent"]), D("291408.12"));
  EXPECT_EQ(read_file(register_path(dir.path())), saved_register) << "reading never rewrites the saved results";

  recalculate_and_save(arrears);
  recalculate_and_save(advance);
  const OrderedJson again = ok("get_leases");
  const OrderedJson rows = listed(again, "VEH-ARREARS")["result"]["amortization"];
  EXPECT_EQ(decimal_of(rows[12]["openingBalance"]), D("274336.34"));
  EXPECT_EQ(decimal_of(rows[12]["interestExpense"]), D("2629.06"));
  EXPECT_EQ(decimal_of(rows[12]["closingBalance"]), D("264115.40"));
  EXPECT_EQ(decimal_of(rows[35]["interestExpense"]), D("121.95"));
  EXPECT_EQ(decimal_of(listed(again, "VEH-ADVANCE")["result"]["amortization"][34]["interestExpense"]), D("121.96"));
  for (const auto& lease : again["leases"]) EXPECT_EQ(lease["resultReadiness"]["code"], "verifiedCurrent");

  const OrderedJson split = split_at_year_end();
  EXPECT_EQ(decimal_of(split["current"]), D("259893.55"));
  EXPECT_EQ(decimal_of(split["nonCurrent"]), D("291408.18"));
  EXPECT_EQ(decimal_of(split["total"]), D("551301.73"));
}

}  // namespace
}  // namespace leasedesk
