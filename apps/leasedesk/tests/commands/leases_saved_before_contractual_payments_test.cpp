// Three leases saved by an earlier calculation: a low-value escalating lease whose
// straight-line expense spread the unrounded payments (478,610.76 of expense against
// 478,610.88 of cash), a short-term lease whose CPI escalation was recorded but left
// the cash at 4,500.00, and an 8% escalating lease taken on in period 21 whose rows
// then paid one level 36,028.48. The saved data folder is in fixtures/. Listing leaves
// the saved figures and the file as they are; calculating and saving again stores the
// figures of the contractual payments.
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

const fs::path kSavedFolder = tolvar::testing::source_path(__FILE__).parent_path() / "fixtures" /
                              "leases_saved_before_contractual_payments";
constexpr const char* kCompany = "company-1797285661367";

struct Sums {
  Decimal expense;
  Decimal cash;
};

Sums sums(const OrderedJson& result) {
  Sums s;
  for (const auto& entry : result["journals"]) {
    for (const auto& line : entry["lines"]) {
      if (line["account"] == "Lease expense") s.expense = s.expense.add(decimal_of(line["debit"])).value();
      if (line["account"] == "Bank / Creditors") s.cash = s.cash.add(decimal_of(line["credit"])).value();
    }
  }
  return s;
}

Decimal last_cash(const OrderedJson& result) {
  Decimal cash;
  for (const auto& line : result["journals"].back()["lines"]) {
    if (line["account"] == "Bank / Creditors") cash = decimal_of(line["credit"]);
  }
  return cash;
}

class LeasesSavedBeforeContractualPayments : public SavedFolderFixture {
 protected:
  LeasesSavedBeforeContractualPayments() : SavedFolderFixture(kSavedFolder) {}
};

TEST_F(LeasesSavedBeforeContractualPayments, ListAsSavedUntilCalculatedAndSavedAgain) {
  const std::string saved_register = read_file(register_path(dir.path()));
  const OrderedJson view = ok("get_leases");
  ASSERT_EQ(view["leases"].size(), 3u);
  for (const auto& lease : view["leases"]) {
    EXPECT_EQ(lease["resultReadiness"]["code"], "verifiedCurrent") << lease["resultReadiness"].dump();
  }
  const Sums escalating = sums(listed(view, "EXP-ESC")["result"]);
  EXPECT_EQ(escalating.expense, D("478610.76"));
  EXPECT_EQ(escalating.cash, D("478610.88"));
  EXPECT_EQ(last_cash(listed(view, "EXP-CPI")["result"]), D("4500.00"));
  const OrderedJson old_rows = listed(view, "TAKE-ON")["result"]["amortization"];
  EXPECT_EQ(decimal_of(old_rows[20]["payment"]), D("36028.48"));
  EXPECT_EQ(decimal_of(old_rows[60]["payment"]), D("36028.48"));
  EXPECT_EQ(read_file(register_path(dir.path())), saved_register) << "reading never rewrites the saved results";

  for (const auto& lease : view["leases"]) {
    ok("save_lease", {{"request", {{"id", lease["id"]}, {"activeCompanyId", kCompany}, {"input", lease["input"]}}}});
  }
  const OrderedJson again = ok("get_leases");
  for (const auto& lease : again["leases"]) EXPECT_EQ(lease["resultReadiness"]["code"], "verifiedCurrent");
  const Sums cleared = sums(listed(again, "EXP-ESC")["result"]);
  EXPECT_EQ(cleared.expense, D("478610.88"));
  EXPECT_EQ(cleared.cash, D("478610.88"));
  EXPECT_EQ(last_cash(listed(again, "EXP-CPI")["result"]), D("4725.50"));
  const OrderedJson rows = listed(again, "TAKE-ON")["result"]["amortization"];
  EXPECT_EQ(decimal_of(rows[19]["payment"]), D("27000.00"));
  EXPECT_EQ(decimal_of(rows[20]["payment"]), D("27000.00"));
  EXPECT_EQ(decimal_of(rows[60]["payment"]), D("36733.20"));
  EXPECT_EQ(decimal_of(rows.back()["closingBalance"]), D("0"));
}

}  // namespace
}  // namespace leasedesk
