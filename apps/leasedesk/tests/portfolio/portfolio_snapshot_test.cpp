// The snapshot as a whole: its exact text for an empty company, the hash and what
// changes it, totals and portfolio controls, and the refusal of a report whose
// controls do not reconcile.
#include "portfolio/portfolio_snapshot.h"

#include "portfolio/consolidated_disclosure_command.h"
#include "portfolio/snapshot_json.h"
#include "portfolio_fixture.h"
#include "native/sha256.h"

#include <regex>

namespace leasedesk {
namespace {

using namespace portfolio_test;

// Takes a company profile and sealed lease records through build_portfolio_snapshot, then inspects
// the struct, its written JSON and the answer of release_snapshot. build() reports a failed build
// as a test failure and hands back a default snapshot, so its callers need no check of their own.
// split_hash() separates the hash from the text it covers. The last test edits built snapshots by
// hand and has to call total_and_seal again, because totals, controls and scope_complete are
// recomputed there.
PortfolioReportingSnapshot build(const CompanyProfile& company, std::string_view date,
                                 const std::vector<LeaseRecord>& leases) {
  auto snapshot = build_portfolio_snapshot(company.id, day(date), company, leases);
  EXPECT_TRUE(snapshot.ok()) << (snapshot.ok() ? "" : snapshot.error());
  return snapshot.ok() ? *snapshot : PortfolioReportingSnapshot{};
}

// The text with its hash emptied, and the hash it carried.
std::pair<std::string, std::string> split_hash(const std::string& text) {
  // The pattern wants exactly 64 lowercase hex digits, so an emptied or shortened hash does not
  // match.
  static const std::regex hash(R"re("snapshotHash":"(sha256:[0-9a-f]{64})")re");
  std::smatch found;
  if (!std::regex_search(text, found, hash)) return {text, ""};
  // `found` points into `text`, which regex_replace leaves unchanged, so the captured hash is
  // still valid here.
  return {std::regex_replace(text, hash, R"("snapshotHash":"")"), found[1].str()};
}

TEST(Snapshot, AnEmptyCompanyIsCompleteWithZeroTotals) {
  const std::string text = write_portfolio_snapshot(build(karoo(), "2025-02-28", {}));
  const auto [unhashed, hash] = split_hash(text);
  // Closes the object that each label below opens. Band amounts are JSON numbers (0.0), while the
  // movement totals are strings ("0").
  const std::string zero_band = R"(,"leaseLiability":0.0})";
  const std::string six = R"([{"label":"Within one year")" + zero_band + R"(,{"label":"Year 2")" + zero_band +
                          R"(,{"label":"Year 3")" + zero_band + R"(,{"label":"Year 4")" + zero_band +
                          R"(,{"label":"Year 5")" + zero_band + R"(,{"label":"Beyond five years")" + zero_band + "]";
  // Comparing the whole text pins the member order as well as the values. The year ending
  // 2025-02-28 starts on 2024-03-01.
  EXPECT_EQ(unhashed,
            R"({"companyId":"company-karoo","companyName":"Karoo Holdings","framework":"fullIfrs",)"
            R"("reportingDate":"2025-02-28","periodStart":"2024-03-01","currency":"ZAR","scopeComplete":true,)"
            R"("selectedCount":0,"includedCount":0,"excludedCount":0,"included":[],"excluded":[],"leaseDetail":[],)"
            R"("expenseDetail":[],"liabilityMovement":{"opening":"0","additions":"0","interest":"0",)"
            R"("remeasurements":"0","payments":"0","principal":"0","derecognition":"0","closing":"0"},)"
            R"("liabilitySplit":{"total":0.0,"current":0.0,"nonCurrent":0.0},"netLeaseAssetMovement":{"opening":"0",)"
            R"("additions":"0","adjustments":"0","depreciation":"0","derecognition":"0","closing":"0"},)"
            R"("maturityAnalysis":)" + six + R"(,"expensePeriodTotal":"0","expenseCommitmentMaturity":)" + six +
            R"(,"controls":{"selectedEqualsIncludedPlusExcludedDifference":"0","liabilityDetailEqualsTotalDifference":"0",)"
            R"("netAssetDetailEqualsTotalDifference":"0","currentNonCurrentDifference":"0",)"
            R"("maturityDetailEqualsTotalDifference":"0","anyIncludedLeaseBlocking":false,"blocking":false},)"
            R"("snapshotHash":"","netRouPresentation":"Net right-of-use asset carrying amount movement"})");
  // The hash member stays in the hashed text with an empty value; removing the member would give a
  // different digest.
  EXPECT_EQ(hash, "sha256:" + tolvar::sha256_fingerprint(unhashed)) << "the hash covers the text with itself emptied";
}

TEST(Snapshot, AnSmeCompanyHasThreeBandsEvenWithoutLeases) {
  const PortfolioReportingSnapshot s = build(fynbos(), "2025-06-30", {});
  // Fatal on a wrong size, because the next line indexes the second band.
  ASSERT_EQ(s.maturity_analysis.size(), 3u);
  EXPECT_EQ(s.maturity_analysis[1].label, "One to five years");
  EXPECT_EQ(s.expense_commitment_maturity.size(), 3u);
}

TEST(Snapshot, AnExcludedLeaseLeavesTheScopeIncompleteButTheReportReleased) {
  LeaseRecord lease = sealed("lease-1", lease_input("A", "2024-03-01", "2027-02-28", "9000.00"), karoo());
  // The payment is moved to 9000.01 after sealing a lease of 9000.00, so the stored result no
  // longer verifies and the lease is excluded.
  lease.result->amortization[0].payment = D("9000.01");
  const PortfolioReportingSnapshot s = build(karoo(), "2025-02-28", {lease});
  EXPECT_FALSE(s.scope_complete);
  EXPECT_EQ(s.selected_count, 1u);
  EXPECT_EQ(s.excluded_count, 1u);
  EXPECT_EQ(s.included_count, 0u);
  EXPECT_TRUE(s.liability_movement.closing.is_zero());
  // An excluded lease still counts: 1 selected equals 0 included plus 1 excluded, so the controls
  // reconcile and release goes ahead.
  EXPECT_FALSE(s.controls.blocking);
  auto released = release_snapshot(s);
  ASSERT_TRUE(released.ok());
  EXPECT_NE(released->find(R"("excluded":[{"leaseId":"lease-1","leaseNumber":"A","code":"notVerifiedCurrent",)"
                           R"("readinessCode":"resultIntegrityFailure","reason":")"),
            std::string::npos)
      << *released;
}

TEST(Snapshot, TheHashFollowsEveryFigureAndName) {
  const std::vector<LeaseRecord> leases = {
      sealed("lease-1", lease_input("A", "2024-03-01", "2027-02-28", "9000.00"), karoo()),
      sealed("lease-2", short_term(lease_input("B", "2024-06-01", "2025-05-31", "4500.00")), karoo())};
  const PortfolioReportingSnapshot base = build(karoo(), "2025-02-28", leases);
  EXPECT_TRUE(base.scope_complete);
  EXPECT_EQ(build(karoo(), "2025-02-28", leases).snapshot_hash, base.snapshot_hash) << "same register, same hash";
  EXPECT_EQ(split_hash(write_portfolio_snapshot(base)).second, base.snapshot_hash);

  std::vector<LeaseRecord> renumbered = leases;
  // Only the lease number differs from the base, so an equal hash would mean that names are not
  // covered.
  renumbered[1] = sealed("lease-2", short_term(lease_input("B2", "2024-06-01", "2025-05-31", "4500.00")), karoo());
  std::vector<LeaseRecord> repriced = leases;
  repriced[0] = sealed("lease-1", lease_input("A", "2024-03-01", "2027-02-28", "9000.01"), karoo());
  std::vector<LeaseRecord> one_out = leases;
  // The stored result is edited without sealing again, unlike the two cases above.
  one_out[1].result->journals[0].lines[0].debit = D("1.00");
  // Pointers keep the loop from copying the three lists.
  for (const auto* changed : {&renumbered, &repriced, &one_out}) {
    EXPECT_NE(build(karoo(), "2025-02-28", *changed).snapshot_hash, base.snapshot_hash);
  }
  EXPECT_NE(build(karoo(), "2026-02-28", leases).snapshot_hash, base.snapshot_hash);
}

TEST(Snapshot, PortfolioControlsCatchRowsThatDoNotAddUp) {
  PortfolioReportingSnapshot s = build(karoo(), "2025-02-28", {});
  LeaseReportingDetail row;
  row.lease_id = "lease-1";
  row.liability.closing = D("100.00");
  // 40.00 + 60.01 = 100.01 against a closing balance of 100.00, which gives the 0.01 difference
  // expected below.
  row.liability.current = D("40.00");
  row.liability.non_current = D("60.01");
  // The bands hold 75.00, but just the 50.00 has a company band to go to; the other 25.00 becomes
  // the maturity difference.
  row.maturity_analysis = {{"Within one year", D("50.00")}, {"Year 7", D("25.00")}};
  s.lease_detail = {row};
  s.included = {{"lease-1", "A"}};
  // The counts are raised along with the lists, 1 = 1 + 0, so the count control stays out of this
  // case.
  s.selected_count = 1;
  s.included_count = 1;
  // Sealing succeeds even when the controls do not reconcile; the refusal comes from
  // release_snapshot.
  ASSERT_TRUE(total_and_seal(s).ok());
  EXPECT_EQ(s.controls.current_non_current_difference, D("0.01"));
  EXPECT_EQ(s.controls.maturity_detail_equals_total_difference, D("25.00")) << "a band no company label takes";
  EXPECT_EQ(s.controls.liability_detail_equals_total_difference, D("0.00"));
  EXPECT_TRUE(s.controls.blocking);
  // False although no lease is excluded: failed controls also make the scope incomplete.
  EXPECT_FALSE(s.scope_complete);
  EXPECT_EQ(release_snapshot(s).error(), kReportingControlsFailed);

  PortfolioReportingSnapshot miscounted = build(karoo(), "2025-02-28", {});
  // 2 selected against 0 included and 0 excluded leaves a difference of 2.
  miscounted.selected_count = 2;
  ASSERT_TRUE(total_and_seal(miscounted).ok());
  EXPECT_EQ(miscounted.controls.selected_equals_included_plus_excluded_difference, D("2"));
  EXPECT_EQ(release_snapshot(miscounted).error(), kReportingControlsFailed);
}

}  // namespace
}  // namespace leasedesk
