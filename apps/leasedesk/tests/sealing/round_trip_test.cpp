// Sealed leases written to the register file, read back and verified, as the store
// and every later register view do it.

#include "lease_generator.h"
#include "sealing/register_view.h"
#include "sealing/verification.h"
#include "sealing_support.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace leasedesk {
namespace {

using sealing_test::kCompany;
using sealing_test::kSmeCompany;

// Every sealed result must come back from the register file as verified current.
void expect_current(const LeaseRecordView& lease, const std::string& what) {
  const ResultReadiness& readiness = lease.result_readiness;
  EXPECT_EQ(spelling(readiness.code), "verifiedCurrent") << what << ": " << readiness.explanation;
}

// The company pointer does not own its target; it refers to the shared contexts, which live as
// long as the program.
struct NamedLease {
  const char* name;
  LeaseInput input;
  const LeaseCalculationContext* company;
};

// Each entry starts from the standard lease and changes what its name tells, so a failure points
// to one feature. The SME cases do not set the framework here; the context they are paired with
// carries it.
std::vector<NamedLease> varied_leases() {
  std::vector<NamedLease> leases;
  leases.push_back({"level arrears", standard_lease(), &kCompany});
  leases.push_back({"level advance", in_advance(standard_lease()), &kCompany});

  LeaseInput sme = with_term_months(standard_lease(), 36);
  sme.sme_test = SmeClassificationTest{true, false, 40.0, 60.0};
  sme.contract.asset_value = 20000.0;  // below the liability: the liability is capped
  leases.push_back({"IFRS for SMEs finance lease", sme, &kSmeCompany});

  LeaseInput implicit = with_term_months(standard_lease(), 24);
  implicit.financial.rate_source = RateSource::kImplicitCalculated;
  implicit.financial.cash_price_of_asset = D("21000.00");
  leases.push_back({"implicit rate", implicit, &kCompany});

  LeaseInput contract_rate = in_advance(with_term_months(standard_lease(), 60));
  contract_rate.financial.rate_source = RateSource::kImplicitContract;
  // Sixty months at one payment a quarter make 20 payments, with the balloon on top.
  contract_rate.financial.payment_interval = PaymentInterval::kQuarterly;
  contract_rate.financial.balloon_payment = D("15000.00");
  leases.push_back({"contract rate, quarterly, balloon", contract_rate, &kCompany});

  LeaseInput short_term = standard_lease();
  short_term.ifrs16_exemptions = LeasePolicy{true, false};
  leases.push_back({"expensed: short-term", short_term, &kCompany});

  LeaseInput low_value = with_term_months(standard_lease(), 48);
  low_value.ifrs16_exemptions = LeasePolicy{false, true};
  low_value.financial.payment_schedule = FixedAnnualEscalation{6.5};
  leases.push_back({"expensed: low value, escalating", low_value, &kCompany});

  LeaseInput operating = with_term_months(standard_lease(), 30);
  operating.sme_test = SmeClassificationTest{false, false, 30.0, 50.0};
  operating.sme_operating_lease_expense_basis = SmeOperatingLeaseExpenseBasis::kAsIncurredExpectedInflation;
  operating.financial.payment_schedule = KnownIndexSchedule{{5.0, 5.5, 6.0}};
  leases.push_back({"expensed: SME operating, as incurred", operating, &kSmeCompany});

  LeaseInput legacy = with_term_months(standard_lease(), 18);
  // Empties the optional, so this lease is sealed with no rate source at all.
  legacy.financial.rate_source.reset();
  legacy.financial.deferred_period_months = 3;
  legacy.prepayments_at_commencement = D("2500.00");
  legacy.initial_direct_costs = D("1250.50");
  leases.push_back({"no rate source, rent-free months, adjustments", legacy, &kCompany});

  LeaseInput custom = with_term_months(standard_lease(), 12);
  // One payment carries a date and the other does not, so both forms of the entry pass through the
  // file.
  custom.financial.payment_schedule =
      CustomSchedule{{{3, D("5000.00"), "2024-03-31"}, {12, D("7500.25"), std::nullopt}}};
  leases.push_back({"custom schedule", custom, &kCompany});

  LeaseInput migrated = with_term_months(standard_lease(), 60);
  migrated.migration = LeaseMigration{"2025-07-01", D("35000.00"), D("30000.00")};
  leases.push_back({"migrated balances", migrated, &kCompany});

  LeaseInput modified = with_term_months(standard_lease(), 48);
  LeaseModification rate_change;
  rate_change.modification_type = LeaseModificationType::kFloatingRateChange;
  rate_change.effective_from_period = 13;
  rate_change.new_payment_amount = D("1000.00");
  rate_change.new_borrowing_rate_percent = 10.5;
  LeaseModification extension;
  extension.modification_type = LeaseModificationType::kStructuralModification;
  extension.effective_date = "2026-01-15";
  extension.new_payment_amount = D("1100.00");
  extension.new_borrowing_rate_percent = 11.0;
  extension.new_contract_end_date = "2028-12-31";
  // One change is placed by its date and the other by its period, and the list puts the extension
  // first.
  modified.modifications = {extension, rate_change};
  leases.push_back({"two modifications", modified, &kCompany});
  return leases;
}

// Seals each lease, saves and loads the register, then verifies the loaded copy company by
// company. Verification works on what came back from the file, so a value altered by writing or
// reading would show up here.
TEST(SealRoundTripTest, VariedLeasesAreCurrentAfterTheRegisterFile) {
  LeasePortfolio portfolio;
  std::map<std::string, std::string> names;
  for (const NamedLease& lease : varied_leases()) {
    // Numbered from the count stored so far: lease-1, lease-2 and so on. The ids stay unique
    // because a refused seal ends the test before the next one is made.
    const std::string id = "lease-" + std::to_string(portfolio.leases.size() + 1);
    auto sealed = seal_lease_result(id, lease.input, *lease.company, sealing_test::august_clock());
    ASSERT_TRUE(sealed.ok()) << lease.name << ": " << sealed.error();
    portfolio.leases.push_back(sealing_test::stored_record(id, *lease.company, *sealed));
    names[id] = lease.name;
  }

  sealing_test::TempFolder folder;
  sealing_test::write_register(folder.path(), portfolio);
  // Read before the second save below overwrites the same file.
  const std::string first_bytes = sealing_test::read_text(folder.path() / "lease_register.json");
  const LeasePortfolio loaded = sealing_test::read_register(folder.path());
  EXPECT_EQ(loaded, portfolio) << "the register reads back as it was sealed";

  // Counts the leases over both views. The loop only checks leases that a view returns, so one
  // missing from both would pass unnoticed without comparing this total with the portfolio.
  std::size_t listed = 0;
  for (const LeaseCalculationContext* company : {&kCompany, &kSmeCompany}) {
    const LeasePortfolioView view = verify_company_leases(loaded, *company);
    listed += view.leases.size();
    for (const LeaseRecordView& lease : view.leases) expect_current(lease, names[lease.record.id]);
  }
  EXPECT_EQ(listed, portfolio.leases.size());

  // A second save of the loaded register writes the same bytes.
  sealing_test::write_register(folder.path(), loaded);
  EXPECT_EQ(sealing_test::read_text(folder.path() / "lease_register.json"), first_bytes);
}

// Runs the same path over many generated leases. The engine may refuse some of them, so refusals
// are counted and limited instead of ending the test.
TEST(SealRoundTripTest, GeneratedLeasesStayCurrentThroughTheRegisterFile) {
  constexpr int kLeases = 250;
  sealing_test::LeaseGenerator generator(20260803);
  LeasePortfolio portfolio;
  // Keyed by the error sentence, so the printout shows how often each reason came up.
  std::map<std::string, int> refusals;
  for (int i = 0; i < kLeases; ++i) {
    const LeaseInput input = generator.next();
    // The company has to follow the generated framework, so that the lease is sealed under a
    // context of the same framework.
    const LeaseCalculationContext& company =
        input.framework == AccountingFramework::kIfrsSme ? kSmeCompany : kCompany;
    // Uses the loop index, so a refused lease leaves a gap in the ids but never a duplicate.
    const std::string id = "lease-" + std::to_string(i);
    auto sealed = seal_lease_result(id, input, company, sealing_test::august_clock());
    if (!sealed) {
      ++refusals[sealed.error()];
      continue;
    }
    portfolio.leases.push_back(sealing_test::stored_record(id, company, *sealed));
  }
  for (const auto& [sentence, count] : refusals) std::cout << "[ REFUSED ] " << count << " x " << sentence << "\n";
  int refused = 0;
  for (const auto& entry : refusals) refused += entry.second;
  // At most 250 / 5 = 50 refusals, which leaves at least 200 sealed leases. Without this limit a
  // nearly empty portfolio could pass the checks below.
  EXPECT_LE(refused, kLeases / 5) << "the generator should mostly make leases the engine takes";
  // This refusal is not tolerated even once, although a few would fit within the limit above.
  EXPECT_EQ(refusals.count(kSealNotStorable), 0u);

  sealing_test::TempFolder folder;
  LeasePortfolio current = portfolio;
  // The second round saves what the first one loaded. Both are compared with the original
  // portfolio, so a small change cannot build up from save to save.
  for (int save = 0; save < 2; ++save) {
    sealing_test::write_register(folder.path(), current);
    current = sealing_test::read_register(folder.path());
    ASSERT_EQ(current, portfolio) << "save " << save;
  }
  // Verifies the copy that has been through the file twice, using the lease number as the label in
  // failure messages.
  for (const LeaseCalculationContext* company : {&kCompany, &kSmeCompany}) {
    for (const LeaseRecordView& lease : verify_company_leases(current, *company).leases) {
      expect_current(lease, lease.record.input.contract.lease_number);
    }
  }
}

}  // namespace
}  // namespace leasedesk
