// Which leases a consolidated disclosure takes: the request and date checks, the
// reporting year, every scope rule on sealed records, and the byte order of the lists.
#include "portfolio/reporting_scope.h"

#include "portfolio_fixture.h"

namespace leasedesk {
namespace {

using namespace portfolio_test;

// Follows a request through check_reporting_request, then reporting_year, and separately passes
// lists of lease records to decide_reporting_scope, which splits them into included and excluded.
// described() and ids() flatten those lists to strings, so one comparison covers codes and order
// together. Input changed before sealing gives a lease whose result matches it, judged on its
// treatment; a result changed after sealing gives one that fails verification. The Scope fixture
// supplies the two base leases, one running over three years and one short-term, that the tests
// vary.
TEST(ReportingRequest, ChecksTheCompanyThenTheDate) {
  struct Case {
    CompanyProfile company;
    std::string company_id;
    std::string date;
    std::string error;  // empty: passes
    // Compared only for rows that pass, so the refused rows leave it out.
    std::string period_start = {};
  };
  CompanyProfile bad_month = karoo();
  // One above the last valid month.
  bad_month.financial_year_end_month = 13;
  const CompanyProfile june = fynbos();
  // A blank id counts as absent, while a trailing space makes a mismatch because ids are compared
  // exactly. February ends on the 29th in 2024, so 2024-02-28 is refused and 2025-02-28 passes.
  // 2025-05-31 is a month end, but in the wrong month for a June year-end.
  for (const Case& c : {
           Case{karoo(), " \t", "2025-02-28", kReportingCompanyRequired},
           Case{karoo(), "company-karoo ", "2025-02-28", kReportingCompanyMismatch},
           Case{karoo(), "company-other", "2025-02-28", kReportingCompanyMismatch},
           Case{bad_month, "company-karoo", "2025-02-28", kReportingYearEndMonthRange},
           Case{june, "company-fynbos", "2025-06-30", "", "2024-07-01"},
           Case{june, "company-fynbos", "2025-06-29", kReportingNotLastDay},
           Case{june, "company-fynbos", "2025-05-31",
                "Selected year-end date must fall in month 6 (financial year-end month)."},
           Case{karoo(), "company-karoo", "2024-02-29", "", "2023-03-01"},
           Case{karoo(), "company-karoo", "2024-02-28", kReportingNotLastDay},
           Case{karoo(), "company-karoo", "2025-02-28", "", "2024-03-01"},
       }) {
    SCOPED_TRACE(c.company_id + " " + c.date);
    auto checked = check_reporting_request(c.company, c.company_id);
    // Starts out failed, so a refused request skips the year checks below.
    tolvar::Result<ReportingYear> year = tolvar::fail("not reached");
    if (checked) year = reporting_year(c.company, day(c.date));
    // The request error comes first, so the placeholder text above is not reported.
    const std::string error = !checked ? checked.error() : !year ? year.error() : "";
    EXPECT_EQ(error, c.error);
    if (year) {
      EXPECT_EQ(format_iso_date(year->period_start), c.period_start);
      // The years join without a gap: for 2025-02-28 the prior year end is 2024-02-29, and one day
      // later is 2024-03-01.
      EXPECT_EQ(add_days(year->prior_year_end, 1), year->period_start);
      EXPECT_TRUE(year->contains(year->reporting_date));
      // The year includes its reporting date but not the prior year end, so a year-end day belongs
      // to one year only.
      EXPECT_FALSE(year->contains(year->prior_year_end));
    }
  }
}

TEST(ReportingRequest, PriorYearEndKeepsMonthEnds) {
  // Keeping the day number would give 2024-02-28, which is not a month end in a leap year. The
  // next line goes the other way, where the 29th does not exist.
  EXPECT_EQ(format_iso_date(prior_year_end(day("2025-02-28"))), "2024-02-29");
  EXPECT_EQ(format_iso_date(prior_year_end(day("2024-02-29"))), "2023-02-28");
  EXPECT_EQ(format_iso_date(prior_year_end(day("2025-06-30"))), "2024-06-30");
}

// Entries as "id code readiness reason?" for compact comparison.
std::vector<std::string> described(const std::vector<ExcludedLease>& excluded) {
  std::vector<std::string> out;
  for (const ExcludedLease& e : excluded) {
    std::string line = e.lease_id + " " + std::string(spelling(e.code));
    // A dash holds the place of an absent readiness code, so the word after it can only mean the
    // reason.
    line += " " + (e.readiness_code ? std::string(spelling(*e.readiness_code)) : "-");
    // Shows just that a reason is present; its wording is left out of the comparison.
    line += e.reason ? " reason" : "";
    out.push_back(line);
  }
  return out;
}

std::vector<std::string> ids(const std::vector<IncludedLease>& included) {
  std::vector<std::string> out;
  for (const IncludedLease& i : included) out.push_back(i.lease_id);
  return out;
}

class Scope : public ::testing::Test {
 protected:
  LeaseInput running() { return lease_input("R", "2024-03-01", "2027-02-28", "12500.00"); }
  // 1 June 2024 to 31 May 2025 is twelve months.
  LeaseInput expensed() { return short_term(lease_input("S", "2024-06-01", "2025-05-31", "4500.00")); }
  CompanyProfile company = karoo();
};

// Of the thirteen records, eleven belong to the company: five end up included and six excluded.
// The expected lists are in id order, not in the order the leases are added.
TEST_F(Scope, EachRuleDecidesOneLease) {
  using T = LeaseModificationType;
  std::vector<LeaseRecord> leases;
  leases.push_back(sealed("lease-plain", running(), company));

  LeaseInput two_cpi = running();
  // Two modifications of the same kind keep the lease in scope.
  two_cpi.modifications = {modification(T::kCpiIndexEscalation, 7, "12900.00"),
                           modification(T::kCpiIndexEscalation, 19, "13300.00")};
  leases.push_back(sealed("lease-cpi", two_cpi, company));
  LeaseInput floating = running();
  floating.modifications = {modification(T::kFloatingRateChange, 7, "12600.00", 10.5)};
  leases.push_back(sealed("lease-float", floating, company));
  LeaseInput mixed = two_cpi;
  // Each kind is accepted alone, as lease-cpi and lease-float show; having both in one lease is
  // what excludes it.
  mixed.modifications[1] = modification(T::kFloatingRateChange, 19, "13000.00", 10.0);
  leases.push_back(sealed("lease-mixed", mixed, company));

  LeaseInput migrated = running();
  // Carries take-on balances from a migration, which puts the lease out as missingRequiredLineage
  // although it is sealed like the others.
  migrated.migration = LeaseMigration{"2024-09-01", D("300000.00"), D("280000.00")};
  leases.push_back(sealed("lease-takeon", migrated, company));

  leases.push_back(sealed("lease-exp", expensed(), company));
  LeaseInput custom = expensed();
  // Payments of 4500.00 and then 4600.00 are not level, and an expensed lease with such a schedule
  // is excluded with a reason.
  custom.financial.payment_schedule = CustomSchedule{{{1, D("4500.00"), std::nullopt}, {2, D("4600.00"), std::nullopt}}};
  leases.push_back(sealed("lease-exp-custom", custom, company));
  LeaseInput zero_balloon = expensed();
  // A balloon of zero is treated like no balloon, while one cent in the next case is enough to
  // exclude the lease.
  zero_balloon.financial.balloon_payment = D("0.00");
  leases.push_back(sealed("lease-exp-balloon0", zero_balloon, company));
  LeaseInput balloon = expensed();
  balloon.financial.balloon_payment = D("0.01");
  leases.push_back(sealed("lease-exp-balloon", balloon, company));

  LeaseRecord tampered = sealed("lease-tampered", running(), company);
  // Changed after sealing, so verification fails before the treatment of the lease matters.
  tampered.result->amortization[3].interest_expense = D("1.00");
  leases.push_back(tampered);
  LeaseRecord unsaved = sealed("lease-unsaved", running(), company);
  unsaved.result.reset();
  unsaved.result_provenance.reset();
  leases.push_back(unsaved);
  LeaseRecord elsewhere = sealed("lease-elsewhere", running(), company);
  // A lease of another company does not appear among the excluded ones either; it is simply not
  // selected.
  elsewhere.company_id = "company-other";
  leases.push_back(elsewhere);
  LeaseRecord nobody = sealed("lease-nobody", running(), company);
  nobody.company_id.reset();
  leases.push_back(nobody);

  auto scope = decide_reporting_scope(company, company.id, leases);
  ASSERT_TRUE(scope.ok()) << scope.error();
  EXPECT_EQ(scope->selected_count, 11u) << "another company's lease and one of no company are not selected";
  // In byte order an id comes before the longer ids it begins, so lease-exp precedes
  // lease-exp-balloon0.
  EXPECT_EQ(ids(scope->included),
            (std::vector<std::string>{"lease-cpi", "lease-exp", "lease-exp-balloon0", "lease-float", "lease-plain"}));
  EXPECT_EQ(described(scope->excluded), (std::vector<std::string>{
                                            "lease-exp-balloon unsupportedTreatment -",
                                            "lease-exp-custom unsupportedTreatment - reason",
                                            "lease-mixed unsupportedLifecycle -",
                                            "lease-takeon missingRequiredLineage -",
                                            "lease-tampered notVerifiedCurrent resultIntegrityFailure reason",
                                            "lease-unsaved notVerifiedCurrent missingResult reason",
                                        }));
  // Index 1 is lease-exp-custom in the sorted list above.
  EXPECT_EQ(*scope->excluded[1].reason, kNonLevelExpenseReason);
}

TEST_F(Scope, ModifiedLeasesOfAnSmeCompanyAreOut) {
  const CompanyProfile sme = fynbos();
  LeaseInput cpi = sme_finance(lease_input("C", "2024-07-01", "2027-06-30", "9000.00"));
  // A CPI escalation like this is in scope for the full IFRS company above; the SME framework is
  // what makes it an unsupported lifecycle.
  cpi.modifications = {modification(LeaseModificationType::kCpiIndexEscalation, 7, "9300.00")};
  const std::vector<LeaseRecord> leases = {sealed("lease-sme-cpi", cpi, sme)};
  auto scope = decide_reporting_scope(sme, sme.id, leases);
  ASSERT_TRUE(scope.ok());
  EXPECT_EQ(described(scope->excluded), std::vector<std::string>{"lease-sme-cpi unsupportedLifecycle -"});
}

TEST_F(Scope, LeasesSealedUnderAnotherContextAreNotCurrent) {
  LeaseRecord lease = sealed("lease-1", running(), company);
  CompanyProfile changed = company;
  // The lease was sealed with the old year-end month, so its result no longer fits the company's
  // context.
  changed.financial_year_end_month = 6;
  CompanyProfile sme = company;
  // A framework change has its own code at both levels and is not reported as a changed context.
  sme.accounting_framework = AccountingFramework::kIfrsSme;
  const std::vector<LeaseRecord> leases = {lease};
  for (const auto& [profile, expected] :
       std::vector<std::pair<CompanyProfile, std::string>>{{changed, "lease-1 notVerifiedCurrent contextChanged reason"},
                                                           {sme, "lease-1 frameworkMismatch frameworkMismatch reason"}}) {
    auto scope = decide_reporting_scope(profile, profile.id, leases);
    ASSERT_TRUE(scope.ok());
    EXPECT_EQ(described(scope->excluded), std::vector<std::string>{expected});
  }
}

TEST_F(Scope, SharedIdsAreAllOutAndListsSortByBytes) {
  LeaseRecord first = sealed("lease-7", running(), company);
  // The first lease-7 is sound by itself but still goes out, since a shared id excludes each lease
  // that bears it.
  LeaseRecord second = sealed("lease-7", running(), company);
  second.input.contract.lease_number = "A-second";
  // The expected code is still duplicateStableId, so the duplicate check decides before
  // verification does.
  second.result->amortization[0].payment = D("1.00");  // would fail verification too
  std::vector<LeaseRecord> leases = {first, sealed("lease-2", running(), company), second,
                                     sealed("lease-10", running(), company)};
  // The numbers run against the id order, so sorting by lease number would put lease-2 first. By
  // bytes lease-10 comes first, because "1" is less than "2". Both leases stay included, so a new
  // number after sealing does not fail verification.
  leases[1].input.contract.lease_number = "A";
  leases[3].input.contract.lease_number = "Z";
  auto scope = decide_reporting_scope(company, company.id, leases);
  ASSERT_TRUE(scope.ok());
  EXPECT_EQ(ids(scope->included), (std::vector<std::string>{"lease-10", "lease-2"}));
  // Fatal on a wrong size, because both entries are indexed below.
  ASSERT_EQ(scope->excluded.size(), 2u);
  EXPECT_EQ(described(scope->excluded),
            (std::vector<std::string>{"lease-7 duplicateStableId -", "lease-7 duplicateStableId -"}));
  EXPECT_EQ(scope->excluded[0].lease_number, "A-second") << "equal ids ordered by lease number";
  EXPECT_EQ(scope->excluded[1].lease_number, "R");
}

}  // namespace
}  // namespace leasedesk
