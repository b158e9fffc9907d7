/*
 * Checks how a register holding several companies' leases is narrowed to one company and how each
 * selected lease is judged. The tests build a portfolio in memory from sealed records, alter some
 * after sealing, and compare the view's order, readiness codes and blocking ids. A lease that is
 * not verified as current stays in the view but is listed as blocking, which makes the summaries
 * unavailable.
 */
#include "sealing/register_view.h"

#include "sealing_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace leasedesk {
namespace {

using sealing_test::kCompany;

LeaseInput short_term_lease() {
  LeaseInput input = standard_lease();
  input.ifrs16_exemptions = LeasePolicy{true, false};
  return input;
}

// The same context seals the lease and names the company on the record, so an untouched record
// verifies as current for that company.
LeaseRecord sealed(const std::string& id, const LeaseCalculationContext& context) {
  return sealing_test::stored_record(id, context, sealing_test::seal_ok(id, short_term_lease(), context));
}

std::vector<std::string> ids(const LeasePortfolioView& view) {
  std::vector<std::string> out;
  for (const LeaseRecordView& lease : view.leases) out.push_back(lease.record.id);
  return out;
}

TEST(RegisterViewTest, OneCompanysLeasesInRegisterOrderWithTheBlockedOnes) {
  const LeaseCalculationContext other{"company-8", 2, AccountingFramework::kFullIfrs};
  // Differs from kCompany's id only by a trailing space; lease "e" must stay out of the view, so
  // ids are matched without trimming.
  const LeaseCalculationContext trailing_space{"company-7 ", 2, AccountingFramework::kFullIfrs};
  LeasePortfolio portfolio;
  portfolio.schema_version = 7;
  portfolio.register_name = "Clients 2026";
  portfolio.leases.push_back(sealed("a", kCompany));
  portfolio.leases.push_back(sealed("b", other));
  // Has no result or provenance, which is what yields kMissingResult.
  LeaseRecord unsaved{"c", kCompany.company_id, standard_lease(), std::nullopt, std::nullopt, std::nullopt, "t"};
  portfolio.leases.push_back(unsaved);
  LeaseRecord no_company = sealed("d", kCompany);
  // Without a company id the lease belongs to no view, even though it was sealed for kCompany.
  no_company.company_id.reset();
  portfolio.leases.push_back(no_company);
  portfolio.leases.push_back(sealed("e", trailing_space));
  LeaseRecord edited = sealed("f", kCompany);
  // Changed after sealing, so the stored result no longer answers to the input and the code is
  // kInputChanged.
  edited.input.financial.payment_amount = D("999.99");
  portfolio.leases.push_back(edited);
  portfolio.leases.push_back(sealed("g", kCompany));

  const LeasePortfolioView view = verify_company_leases(portfolio, kCompany);
  EXPECT_EQ(view.schema_version, 7u);
  EXPECT_EQ(view.register_name, "Clients 2026");
  EXPECT_EQ(ids(view), (std::vector<std::string>{"a", "c", "f", "g"}));
  ASSERT_EQ(view.leases.size(), 4u);
  EXPECT_EQ(view.leases[0].result_readiness.code, ReadinessCode::kVerifiedCurrent);
  EXPECT_EQ(view.leases[1].result_readiness.code, ReadinessCode::kMissingResult);
  EXPECT_EQ(view.leases[2].result_readiness.code, ReadinessCode::kInputChanged);
  EXPECT_EQ(view.leases[3].result_readiness.code, ReadinessCode::kVerifiedCurrent);
  EXPECT_EQ(view.leases[2].record, edited) << "the view carries a copy of the stored record";
  EXPECT_EQ(view.blocking_lease_ids, (std::vector<std::string>{"c", "f"}));
  EXPECT_FALSE(view.authoritative_summaries_available);

  // The same check also takes a company profile. The blocked leases of company-7 must not affect
  // company-8.
  const CompanyProfile profile{"company-8", "Eight (Pty) Ltd", AccountingFramework::kFullIfrs, 2};
  const LeasePortfolioView eight = verify_company_leases(portfolio, profile);
  EXPECT_EQ(ids(eight), (std::vector<std::string>{"b"}));
  EXPECT_TRUE(eight.authoritative_summaries_available);
  EXPECT_TRUE(eight.blocking_lease_ids.empty());
}

// With no leases nothing blocks, so summaries count as available, and the response does not
// mention the other company's lease.
TEST(RegisterViewTest, CompanyWithoutLeasesHasSummariesAvailable) {
  LeasePortfolio portfolio;
  portfolio.leases.push_back(sealed("a", kCompany));
  const LeasePortfolioView view =
      verify_company_leases(portfolio, LeaseCalculationContext{"company-none", 2, AccountingFramework::kFullIfrs});
  EXPECT_TRUE(view.leases.empty());
  EXPECT_TRUE(view.authoritative_summaries_available);
  EXPECT_EQ(write_portfolio_response(view),
            R"({"schemaVersion":1,"registerName":"Lease Register","leases":[],"authoritativeSummariesAvailable":true,)"
            R"("blockingLeaseIds":[]})");
}

TEST(RegisterViewTest, LeasesForCompanyCopiesWithoutChangingTheRegister) {
  LeasePortfolio portfolio;
  portfolio.leases.push_back(sealed("a", kCompany));
  portfolio.leases.push_back(sealed("b", {"company-8", 2, AccountingFramework::kFullIfrs}));
  // Copied before the call so that the register can be compared with its earlier state.
  const LeasePortfolio before = portfolio;
  const LeasePortfolio selected = leases_for_company(portfolio, "company-8");
  EXPECT_EQ(portfolio, before);
  ASSERT_EQ(selected.leases.size(), 1u);
  EXPECT_EQ(selected.leases[0], before.leases[1]);
  EXPECT_TRUE(leases_for_company(portfolio, "nobody").leases.empty());
}

}  // namespace
}  // namespace leasedesk
