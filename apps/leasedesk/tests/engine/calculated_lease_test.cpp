// Properties of every calculated lease, over a spread of leases: each journal entry
// balances exactly with no negative amount, the journals carry the schedule's
// liability and right-of-use asset row by row, and the disclosure figures agree with
// the schedule and each other.

#include "engine/compile_lease.h"
#include "journal_text.h"
#include "lease_fixture.h"
#include "schedule_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace leasedesk {
namespace {

// Runs a broad set of leases through compile_lease_input and checks rules that must hold for each
// of them, without expected figures per lease. A LeaseCase is a label and a change made to a new
// standard_lease. For each result the main test checks that the entries balance, replays the
// journals against the amortization rows, and then checks the disclosure. The replay needs to know
// the first row that belongs to the books, which is later than 1 for an imported lease. A second
// test covers when a negative borrowing rate is refused.
struct LeaseCase {
  const char* why;
  // Edits the input in place. Many cases first replace it with what with_term_months or in_advance
  // returns and then set single fields.
  std::function<void(LeaseInput&)> change;
};

// Fills the fields that the cases have in common. Those that only some types use, such as
// scope_decrease_percent, settlement_amount or remaining_payments, are set by the case afterwards.
// Without a rate argument the new borrowing rate stays unset.
LeaseModification modification_of(LeaseModificationType type, std::uint32_t period, const char* payment,
                                  std::optional<double> rate = std::nullopt) {
  LeaseModification m;
  m.modification_type = type;
  m.effective_from_period = period;
  m.new_payment_amount = D(payment);
  m.new_borrowing_rate_percent = rate;
  return m;
}

std::vector<LeaseCase> lease_cases() {
  return {
      {"level, monthly in arrears", [](LeaseInput&) {}},
      {"level, monthly in advance", [](LeaseInput& in) { in = in_advance(in); }},
      {"quarterly over five years with commencement extras",
       [](LeaseInput& in) {
         in = with_term_months(in, 60);
         // 60 months at quarterly intervals make 20 payments, so periods and months no longer
         // coincide as they do in the monthly cases.
         in.financial.payment_interval = PaymentInterval::kQuarterly;
         in.financial.payment_amount = D("30000.00");
         in.prepayments_at_commencement = D("1500.00");
         in.initial_direct_costs = D("2500.00");
         in.lease_incentive_received = D("4000.00");
         in.restoration_cost_estimate = D("7500.00");
       }},
      {"annual in advance with escalation and a balloon",
       [](LeaseInput& in) {
         in = in_advance(with_term_months(in, 84));
         // 84 months at annual intervals make 7 payments, each at the start of its year.
         in.financial.payment_interval = PaymentInterval::kAnnually;
         in.financial.payment_amount = D("120000.00");
         in.financial.payment_schedule = FixedAnnualEscalation{6.5};
         in.financial.balloon_payment = D("50000.00");
         in.financial.guaranteed_residual = D("10000.00");
       }},
      {"known index factors over three years",
       [](LeaseInput& in) {
         in = with_term_months(in, 36);
         // One factor for each of the three years, with no rise in the first.
         in.financial.payment_schedule = KnownIndexSchedule{{0, 5.2, 4.8}};
       }},
      {"custom cash flows in advance",
       [](LeaseInput& in) {
         in = in_advance(with_term_months(in, 6));
         // Custom flows are numbered from 0 here, so six months in advance use 0 to 5. Periods 1
         // and 4 are missing and pay nothing.
         in.financial.payment_schedule = CustomSchedule{{{0, D("5000.00"), std::nullopt},
                                                         {2, D("1000.00"), std::nullopt},
                                                         {3, D("1000.00"), std::nullopt},
                                                         {5, D("7000.00"), std::nullopt}}};
       }},
      {"six rent-free months in arrears: interest accrues onto the liability",
       [](LeaseInput& in) {
         in = with_term_months(in, 36);
         in.financial.deferred_period_months = 6;
       }},
      {"rent-free months in advance",
       [](LeaseInput& in) {
         in = in_advance(with_term_months(in, 24));
         in.financial.deferred_period_months = 3;
       }},
      {"rent-free year ahead of the first reporting date",
       [](LeaseInput& in) {
         in = with_term_months(in, 48);
         // With nothing paid for 18 months, the liability grows through the whole first year. A
         // current portion taken as the fall over the next twelve months would be negative here,
         // which expect_sound_disclosure does not allow.
         in.financial.deferred_period_months = 18;
       }},
      {"implicit rate from the cash price with an unguaranteed residual",
       [](LeaseInput& in) {
         in = with_term_months(in, 24);
         // The rate is worked out from the cash price and the residuals, so the borrowing rate of
         // the standard lease plays no part.
         in.financial.rate_source = RateSource::kImplicitCalculated;
         in.financial.cash_price_of_asset = D("22000.00");
         in.financial.unguaranteed_residual = D("1500.00");
       }},
      {"IFRS for SMEs with the fair-value cap",
       [](LeaseInput& in) {
         in = with_term_months(in, 48);
         in.framework = AccountingFramework::kIfrsSme;
         in.sme_test = SmeClassificationTest{true, false, 0, 0};
         in.contract.asset_value = 35000.0;
         in.contract.useful_life_months = 48;
       }},
      {"useful life shorter than the term",
       [](LeaseInput& in) {
         in = with_term_months(in, 60);
         // The useful life ends 24 months before the term, so the asset and the liability need not
         // run out in the same row.
         in.contract.useful_life_months = 36;
       }},
      {"ownership transfers: depreciated over a longer life",
       [](LeaseInput& in) {
         in = with_term_months(in, 36);
         // The useful life is twice the term, so the asset can still have a carrying amount in the
         // last row, when the liability is gone.
         in.contract.useful_life_months = 72;
         in.contract.ownership_transfer = true;
       }},
      {"imported balances in period 7",
       [](LeaseInput& in) {
         in = with_term_months(in, 24);
         // The first amount is the liability and the second the asset. The date falls in period 7,
         // and the rows before it are left out when the journals are replayed.
         in.migration = LeaseMigration{"2024-07-15", D("14000.00"), D("12500.00")};
       }},
      {"imported balances in advance, asset above the liability",
       [](LeaseInput& in) {
         in = in_advance(with_term_months(in, 36));
         in.migration = LeaseMigration{"2025-02-01", D("20000.00"), D("23000.00")};
       }},
      {"a long lease at a high rate",
       [](LeaseInput& in) {
         in = with_term_months(in, 600);
         // At 2 percent a month the factor for 600 periods is about 145,000. A level payment of
         // 1000.00 then repays only about 0.007 in its first month, less than a cent, so cent
         // rounding weighs heavily on the balance.
         in.financial.borrowing_rate_percent = 24.0;
       }},
      {"a zero rate", [](LeaseInput& in) { in.financial.borrowing_rate_percent = 0.0; }},
      {"a floating rate change and a CPI escalation",
       [](LeaseInput& in) {
         in = with_term_months(in, 36);
         // The modifications are listed in the order in which they take effect, period 7 before
         // period 19.
         in.modifications.push_back(modification_of(LeaseModificationType::kFloatingRateChange, 7, "1000.00", 14.0));
         in.modifications.push_back(modification_of(LeaseModificationType::kCpiIndexEscalation, 19, "1060.00"));
       }},
      {"a remeasurement that reduces the liability by more than the asset left",
       [](LeaseInput& in) {
         // The incentive shrinks the asset at commencement. The cut to 100.00 then takes more off
         // the liability than the asset has left, so the asset cannot absorb all of it and the
         // entry needs another account to balance.
         in.lease_incentive_received = D("10000.00");
         in.modifications.push_back(modification_of(LeaseModificationType::kFloatingRateChange, 3, "100.00", 12.0));
       }},
      {"a partial termination and an early termination with a receivable",
       [](LeaseInput& in) {
         in = with_term_months(in, 36);
         LeaseModification partial = modification_of(LeaseModificationType::kPartialTermination, 10, "600.00", 13.0);
         partial.scope_decrease_percent = 40.0;
         in.modifications.push_back(partial);
         LeaseModification ended = modification_of(LeaseModificationType::kEarlyTermination, 25, "0");
         // The negative settlement is the receivable named in the label: money comes in when the
         // lease ends.
         ended.settlement_amount = D("-500.00");
         in.modifications.push_back(ended);
       }},
      {"a scope increase and a term extension with stepped payments in advance",
       [](LeaseInput& in) {
         in = in_advance(with_term_months(in, 24));
         in.modifications.push_back(modification_of(LeaseModificationType::kScopeIncrease, 6, "1300.00", 12.5));
         LeaseModification longer = modification_of(LeaseModificationType::kStructuralModification, 13, "1300.00", 11.0);
         longer.new_contract_end_date = "2026-06-30";
         longer.remaining_payments.emplace();
         // The new end date lengthens the lease from 24 to 30 months, so the list has to cover
         // periods 13 to 30. The payment steps up from 1300.00 to 1350.00 at period 19.
         for (std::uint32_t p = 13; p <= 30; ++p) {
           longer.remaining_payments->push_back({p, D(p < 19 ? "1300.00" : "1350.00"), std::nullopt});
         }
         in.modifications.push_back(longer);
       }},
      {"imported balances remeasured in their own period",
       [](LeaseInput& in) {
         in = with_term_months(in, 24);
         in.migration = LeaseMigration{"2024-07-15", D("14000.00"), D("12500.00")};
         // Import and remeasurement share period 7, so the entries of both must together lead to
         // the closing balance of that one row.
         in.modifications.push_back(modification_of(LeaseModificationType::kFloatingRateChange, 7, "900.00", 13.5));
       }},
      {"CPI escalation under IFRS for SMEs: contingent rent",
       [](LeaseInput& in) {
         in = in_advance(with_term_months(in, 24));
         in.framework = AccountingFramework::kIfrsSme;
         in.sme_test = SmeClassificationTest{true, false, 0, 0};
         in.contract.useful_life_months = 24;
         in.modifications.push_back(modification_of(LeaseModificationType::kCpiIndexEscalation, 13, "1055.00"));
       }},
  };
}

// The journals posted for `label` (a row's period label).
Decimal net_for_label(const std::vector<JournalEntry>& journals, const std::string& label, const std::string& account) {
  std::vector<JournalEntry> of_label;
  for (const JournalEntry& entry : journals) {
    // Several entries can carry the same label, for example a payment and a remeasurement in one
    // period, so all of them are collected before netting.
    if (entry.period_label == label) of_label.push_back(entry);
  }
  // The net is credits less debits: a liability comes out positive and an asset negative, which is
  // why callers negate or subtract asset figures.
  return net_credit(of_label, account);
}

// The liability (net credit of "Lease liability") and the asset (net debit of the
// asset less accumulated depreciation) follow the rows: after the entries of each
// row they equal its closing balance and carrying amount.
void expect_journals_follow_rows(const LeaseCalculationResult& result, std::uint32_t first_row,
                                 const std::string& why) {
  const auto& journals = result.journals;
  // The running balances start from the entries labelled "Commencement" and must already equal the
  // initial figures of the result.
  Decimal liability = net_for_label(journals, "Commencement", "Lease liability");
  Decimal asset = net_for_label(journals, "Commencement", "Right-of-use asset").negated();
  EXPECT_EQ(liability, result.initial_lease_liability) << why;
  EXPECT_EQ(asset, result.initial_rou_asset) << why;
  for (const AmortizationRow& row : result.amortization) {
    // Rows before the import of an existing lease are not replayed; the commencement figures stand
    // in for them.
    if (row.period < first_row) continue;
    // The row's net is added to what earlier rows left, so a wrong entry shows in its own row and
    // in the ones after it until something offsets it.
    liability = liability.add(net_for_label(journals, row.period_label, "Lease liability")).value();
    asset = asset.sub(net_for_label(journals, row.period_label, "Right-of-use asset")).value();
    // Depreciation is credited to its own account, so its net credit has to come off the asset as
    // well to reach the carrying amount.
    asset = asset.sub(net_for_label(journals, row.period_label, "Accumulated depreciation — ROU")).value();
    EXPECT_EQ(liability, row.closing_balance) << why << " " << row.period_label;
    EXPECT_EQ(asset, row.rou_carrying_amount) << why << " " << row.period_label;
  }
}

void expect_sound_disclosure(const LeaseCalculationResult& result, const std::string& why) {
  // The assertion ends only this helper, before the missing detail would be read; the calling test
  // goes on with the next lease.
  ASSERT_TRUE(result.disclosure_detail.has_value()) << why;
  const LeaseDisclosureDetail& detail = *result.disclosure_detail;
  EXPECT_EQ(detail.maturity_analysis, result.maturity_analysis) << why;
  EXPECT_FALSE(result.maturity_analysis.empty()) << why;
  const LiabilitySplit& split = detail.liability_split;
  EXPECT_FALSE(split.current.is_negative()) << why;
  EXPECT_FALSE(split.non_current.is_negative()) << why;
  // Both parts must add up to the total exactly. Cents lost by rounding the parts separately would
  // show here.
  EXPECT_EQ(split.current.add(split.non_current).value(), split.total) << why;
  // The whole initial asset is shown as an addition, so the opening figure has to be zero or it
  // would be counted twice.
  EXPECT_EQ(detail.rou_movement.at_commencement, D("0")) << why;
  EXPECT_EQ(detail.rou_movement.additions, result.initial_rou_asset) << why;
  for (const MaturityBucket& bucket : result.maturity_analysis) EXPECT_FALSE(bucket.lease_liability.is_negative()) << why;
  EXPECT_FALSE(result.disclosure_note.empty()) << why;
}

TEST(CalculatedLease, JournalsBalanceAndFollowTheSchedule) {
  for (const LeaseCase& c : lease_cases()) {
    // Every case starts from a new standard lease, so no change carries over to the next one.
    LeaseInput input = standard_lease();
    c.change(input);
    const auto lease = compile_lease_input(input, 2);
    // A lease that does not compile ends the whole test, and the cases after it are not run; the
    // checks in the helpers let the loop continue.
    ASSERT_TRUE(lease.ok()) << c.why << ": " << lease.error();
    const LeaseCalculationResult& result = lease->result;
    expect_balanced(result.journals, c.why);
    // An ordinary lease is replayed from its first row.
    std::uint32_t first_row = 1;
    for (const AmortizationRow& row : result.amortization) {
      // Searching backwards from position 0 can match only at the start of the note, so this is a
      // prefix test. If several rows carry such a note, the last one sets the starting point.
      if (row.modification_note && row.modification_note->rfind("Historical import", 0) == 0) first_row = row.period;
    }
    expect_journals_follow_rows(result, first_row, c.why);
    expect_sound_disclosure(result, c.why);
  }
}

// The same negative rate is tried on three leases. Only the first uses it to charge interest, and
// only there may it be an error.
TEST(CalculatedLease, NegativeBorrowingRateIsRefusedWhereItWouldChargeInterest) {
  LeaseInput input = standard_lease();
  input.financial.borrowing_rate_percent = -2.0;
  EXPECT_EQ(compile_lease_input(input, 2).error(), "Borrowing rate cannot be negative.");
  // Not where the rate plays no part: an expensed lease, or an implicit rate.
  LeaseInput expensed = input;
  // The copy keeps the rate of -2, so its success shows that the rate is not checked for an
  // expensed lease.
  expensed.ifrs16_exemptions = LeasePolicy{true, false};
  EXPECT_TRUE(compile_lease_input(expensed, 2).ok());
  LeaseInput implicit = input;
  implicit.financial.rate_source = RateSource::kImplicitCalculated;
  // 11255.08 is the present value of twelve payments of 1000.00 at 1 percent a period, the same
  // figure that opens the annuity in the amortization step test.
  implicit.financial.cash_price_of_asset = D("11255.08");
  EXPECT_TRUE(compile_lease_input(implicit, 2).ok());
}

}  // namespace
}  // namespace leasedesk
