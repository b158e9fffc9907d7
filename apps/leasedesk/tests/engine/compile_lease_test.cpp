// The calculation entry: the order of its checks, the VAT guidance and payment-terms
// texts, the rate evidence, and what a result carries.

#include "engine/compile_lease.h"
#include "engine/lease_texts.h"
#include "lease_fixture.h"
#include "native/json_reader.h"
#include "schedule_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace leasedesk {
namespace {

// Success and failure become one string, so a table row needs a single expected value: "ok" or the
// exact error sentence.
std::string outcome(const LeaseInput& input) {
  const auto lease = compile(input);
  return lease.ok() ? "ok" : lease.error();
}

// Builds a scope increase that is complete apart from its date, so a row can spoil one field and
// know which check answers. The period is taken as given, including 0 and values past the
// schedule, and an empty description makes error messages fall back to the type name.
LeaseModification modification_at(std::uint32_t period, const char* description) {
  LeaseModification m;
  m.modification_type = LeaseModificationType::kScopeIncrease;
  m.effective_from_period = period;
  m.new_payment_amount = D("1100");
  m.new_borrowing_rate_percent = 12.0;
  m.description = description;
  return m;
}

// Several rows break two rules at once, and the sentence that comes back shows which check runs
// first. Moving a check in the calculation changes these answers even if each check still works by
// itself.
TEST(CompileLease, ChecksInOrder) {
  struct Case {
    const char* why;
    std::function<void(LeaseInput&)> change;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"a plain lease calculates", [](LeaseInput&) {}, "ok"},
      {"the numbers come first",
       [](LeaseInput& in) {
         // Not-a-number in the asset value and a zero payment are both refusable; the finiteness
         // check must win.
         in.contract.asset_value = std::numeric_limits<double>::quiet_NaN();
         in.financial.payment_amount = D("0");
       },
       "Asset value must be finite."},
      {"a zero payment before unreadable dates",
       [](LeaseInput& in) {
         in.financial.payment_amount = D("0");
         in.contract.start_date = "soon";
         in.contract.contract_end_date = "later";
       },
       "Payment amount must be greater than zero."},
      {"start date before end date",
       [](LeaseInput& in) {
         // Both dates are unreadable, and the message quotes the start date, so that one is parsed
         // first.
         in.contract.start_date = "2024/01/01";
         in.contract.contract_end_date = "later";
       },
       "Invalid date '2024/01/01'. Use YYYY-MM-DD."},
      {"end date", [](LeaseInput& in) { in.contract.contract_end_date = "2024-02-30"; },
       "Invalid date '2024-02-30'. Use YYYY-MM-DD."},
      {"end before start", [](LeaseInput& in) { in.contract.contract_end_date = "2023-12-31"; },
       "Contract end date must be on or after the start date."},
      {"a lease of under one month is refused rather than stored with a zero term",
       [](LeaseInput& in) {
         // From 15 to 20 January no full month passes. The short-term flag is set to show that the
         // refusal also holds for a lease that would otherwise be expensed.
         in.contract.start_date = "2024-01-15";
         in.contract.contract_end_date = "2024-01-20";
         in.ifrs16_exemptions = LeasePolicy{true, false};
       },
       "Lease term must be at least one month; this contract ends within its first month."},
      {"one month exactly calculates",
       [](LeaseInput& in) {
         // The end date counts as a day of the lease, so 15 January to 14 February is one full
         // month.
         in.contract.start_date = "2024-01-15";
         in.contract.contract_end_date = "2024-02-14";
       },
       "ok"},
      {"classification errors", [](LeaseInput& in) { in.ifrs16_exemptions = LeasePolicy{true, false}; in = with_term_months(in, 13); },
       "Short-term lease exemption (IFRS 16.5) requires a lease term of 12 months or less."},
      {"expected-inflation election under IFRS 16",
       [](LeaseInput& in) {
         // The exemption makes this an expensed lease, yet the election is still refused because
         // the framework is IFRS 16.
         in.ifrs16_exemptions = LeasePolicy{true, false};
         in.sme_operating_lease_expense_basis = SmeOperatingLeaseExpenseBasis::kAsIncurredExpectedInflation;
       },
       "The Section 20.15(b) expected-inflation election is available only for an IFRS for SMEs operating lease."},
      {"expected-inflation election on a capitalised SME lease",
       [](LeaseInput& in) {
         in.framework = AccountingFramework::kIfrsSme;
         // A transfer of ownership is one finance lease indicator, which is enough to capitalise.
         // The framework is right here, so it is the treatment that rules the election out.
         in.sme_test = SmeClassificationTest{true, false, 0, 0};
         in.sme_operating_lease_expense_basis = SmeOperatingLeaseExpenseBasis::kAsIncurredExpectedInflation;
       },
       "The Section 20.15(b) expected-inflation election is available only for an IFRS for SMEs operating lease."},
      {"a sub-cent payment would leave the payment journals unbalanced",
       [](LeaseInput& in) { in.financial.payment_amount = D("1000.005"); },
       "Payment amount must be entered in whole cents; received 1000.005."},
      {"a sub-cent right-of-use adjustment likewise",
       [](LeaseInput& in) { in.initial_direct_costs = D("0.004"); },
       "Initial direct costs must be entered in whole cents; received 0.004."},
      {"a modification's sub-cent payment would leave its payment journals unbalanced",
       [](LeaseInput& in) {
         // The helper's modification is valid in period 6, so only the amount set on the next line
         // can cause the error.
         in.modifications.push_back(modification_at(6, ""));
         in.modifications.back().new_payment_amount = D("1100.001");
       },
       "Modification new payment amount must be entered in whole cents; received 1100.001."},
      {"and a sub-cent settlement its termination entry",
       [](LeaseInput& in) {
         in.modifications.push_back(modification_at(6, ""));
         in.modifications.back().modification_type = LeaseModificationType::kEarlyTermination;
         in.modifications.back().new_payment_amount = D("0.001");  // not used by a termination
         // The payment above is below a cent too, but the message names the settlement, so the
         // payment check depends on the modification type.
         in.modifications.back().settlement_amount = D("-500.006");
       },
       "Settlement amount must be entered in whole cents; received -500.006."},
      {"a modification that cannot be resolved, before the rate",
       [](LeaseInput& in) {
         // This rate source would fail as well, since no cash price is given. Getting the
         // modification's sentence shows that modifications are resolved before the rate is
         // derived.
         in.financial.rate_source = RateSource::kImplicitCalculated;
         // Period 0 with no date counts as no effective point at all, not as a change at
         // commencement.
         in.modifications.push_back(modification_at(0, ""));
       },
       "Modification requires an effective date or period."},
      {"a modification one period after the schedule names its description",
       [](LeaseInput& in) { in.modifications.push_back(modification_at(13, "Second floor")); },
       "Modification 'Second floor' takes effect from period 13, which is beyond the final schedule period (12). "
       "Correct the effective date/period or remove the modification."},
      {"or its type",
       [](LeaseInput& in) { in.modifications.push_back(modification_at(13, "")); },
       "Modification 'ScopeIncrease' takes effect from period 13, which is beyond the final schedule period (12). "
       "Correct the effective date/period or remove the modification."},
      {"a modification within the schedule is applied there, and its error ends the calculation",
       [](LeaseInput& in) {
         in.modifications.push_back(modification_at(6, ""));
         // The missing rate is noticed only by the rule for scope increases, so this error shows
         // that the modification got as far as being applied.
         in.modifications.back().new_borrowing_rate_percent.reset();
       },
       "Scope increase requires a revised borrowing rate at the effective date."},
  };
  for (const Case& c : cases) {
    // A fresh lease for each row keeps one row's change from reaching the next.
    LeaseInput input = standard_lease();
    c.change(input);
    EXPECT_EQ(outcome(input), c.expected) << c.why;
  }
}

TEST(CompileLease, YearEndMonthIsCheckedOnlyByTheDisclosureAfterTheSchedule) {
  struct Case {
    const char* why;
    std::function<void(LeaseInput&)> change;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"a capitalised lease", [](LeaseInput&) {}, "Financial year-end month must be between 1 and 12."},
      {"a schedule error comes first",
       [](LeaseInput& in) { in.modifications.push_back(modification_at(13, "")); },
       "Modification 'ScopeIncrease' takes effect from period 13, which is beyond the final schedule period (12). "
       "Correct the effective date/period or remove the modification."},
      {"so does a negative rate",
       [](LeaseInput& in) { in.financial.borrowing_rate_percent = -0.5; },
       "Borrowing rate cannot be negative."},
      {"an expensed lease has no disclosure detail and does not use the month",
       [](LeaseInput& in) { in.ifrs16_exemptions = LeasePolicy{true, false}; }, "ok"},
  };
  for (const Case& c : cases) {
    LeaseInput input = standard_lease();
    c.change(input);
    // Month 13 is invalid in each row, so the year-end sentence appears only if nothing earlier
    // stopped the calculation. The expensed row must still come out as "ok", since it never
    // reaches the code that uses the month.
    const auto lease = compile_lease_input(input, 13);
    EXPECT_EQ(lease.ok() ? "ok" : lease.error(), c.expected) << c.why;
  }
}

TEST(CompileLease, VatGuidance) {
  struct Case {
    // Passed to the text function in place of a term worked out from the contract dates, which
    // stay at twelve months.
    int months;
    double value;
    PaymentInterval interval;
    const char* begins;
  };
  // The term decides first: at 12 months even an asset of a million gets the short-term text.
  // Beyond that, 250000 with monthly payments is the lowest value shown for the instalment text,
  // and 249999.99 with quarterly payments gets the recurring rental text. A not-a-number value
  // also ends in the recurring text, since comparing it with a limit is false.
  const std::vector<Case> cases = {
      {12, 1000000.0, PaymentInterval::kMonthly,
       "Contract L-001 with Acme Leasing is a short-term monthly rental. Input VAT should be claimed on each valid "
       "tax invoice when the rental payment falls due. No upfront capitalisation of VAT is expected unless the "
       "agreement transfers title to the underlying asset."},
      {13, 250000.0, PaymentInterval::kMonthly,
       "Contract L-001 with Acme Leasing appears to be an instalment-type arrangement (asset value 250000.00, monthly "
       "payments over an extended term). Input VAT is commonly claimed upfront"},
      {13, 249999.99, PaymentInterval::kQuarterly,
       "Contract L-001 with Acme Leasing is a recurring quarterly operating rental over more than twelve months. "
       "Input VAT is generally claimed progressively as each tax invoice is received, matching each rental payment. "
       "Ensure invoices separately disclose VAT on the rental charge and exclude any non-taxable deposit or "
       "pass-through recoveries."},
      {36, std::nan(""), PaymentInterval::kAnnually, "Contract L-001 with Acme Leasing is a recurring annual operating"},
      {36, 300000.0, PaymentInterval::kMonthly,
       "Contract L-001 with Acme Leasing appears to be an instalment-type arrangement (asset value 300000.00, monthly "
       "payments over an extended term). Input VAT is commonly claimed upfront on the capital portion where legal "
       "title transfers or the agreement is structured as supply of goods with extended payment terms. Confirm "
       "whether the contract transfers beneficial ownership and obtain a tax invoice at inception. Finance charges "
       "are typically outside the VAT base."},
  };
  for (const Case& c : cases) {
    LeaseInput input = standard_lease();
    input.contract.asset_value = c.value;
    input.financial.payment_interval = c.interval;
    const std::string text = vat_guidance_text(input, c.months);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. It lets rows give just the opening words when the rest is covered elsewhere.
    EXPECT_EQ(text.rfind(c.begins, 0), 0u) << text;
  }
  // The result carries it, for expensed leases too.
  LeaseInput expensed = standard_lease();
  // Low value makes the lease expensed whatever its term; the 12 below is the standard lease's own
  // term in months.
  expensed.ifrs16_exemptions = LeasePolicy{false, true};
  EXPECT_EQ(compile(expensed)->result.vat_guidance, vat_guidance_text(expensed, 12));
}

TEST(CompileLease, PaymentTermsSentence) {
  struct Case {
    std::function<void(LeaseInput&)> change;
    const char* sentence;
  };
  // Shared by the rows below because none of them sets a balloon or residual: all three amounts
  // print as R0.00 and are still mentioned.
  const char* kTail =
      ". The balloon payment is R0.00; the guaranteed residual value is R0.00; the terminal contractual cash flow is "
      "R0.00 and is included once in the final payment.";
  const std::vector<Case> cases = {
      {[](LeaseInput&) {}, "level payments"},
      {[](LeaseInput& in) { in.financial.payment_schedule = FixedAnnualEscalation{7.125}; },
       "a fixed annual escalation of 7.12%"},
      {[](LeaseInput& in) { in.financial.payment_schedule = KnownIndexSchedule{{5, 6}}; },
       "known index / CPI factors are Y0 5.00%, Y1 6.00%"},
      {[](LeaseInput& in) {
         in.financial.payment_schedule = CustomSchedule{{{1, D("1"), std::nullopt}, {2, D("2"), std::nullopt}}};
       },
       "a custom schedule with 2 entered cash flows"},
  };
  for (const Case& c : cases) {
    LeaseInput input = standard_lease();
    c.change(input);
    // The whole text is compared, including its leading space.
    EXPECT_EQ(payment_terms_sentence(input).value(), std::string(" Contractual payment terms use ") + c.sentence + kTail);
  }
  LeaseInput input = standard_lease();
  // The terminal cash flow is balloon plus guaranteed residual: 150000 + 2500.50 = 152500.50.
  // Amounts print with thousands separators and two decimals.
  input.financial.balloon_payment = D("150000");
  input.financial.guaranteed_residual = D("2500.5");
  // Below a cent the unguaranteed value counts as absent. The exact comparison that follows would
  // fail if its sentence were added.
  input.financial.unguaranteed_residual = D("0.009");
  EXPECT_EQ(payment_terms_sentence(input).value(),
            " Contractual payment terms use level payments. The balloon payment is R150,000.00; the guaranteed residual "
            "value is R2,500.50; the terminal contractual cash flow is R152,500.50 and is included once in the final "
            "payment.");
  input.financial.unguaranteed_residual = D("12000.25");
  // Only the added sentence is looked for, as the wording around it was compared in full above.
  EXPECT_NE(payment_terms_sentence(input)->find(
                " The unguaranteed residual value is R12,000.25 and is used only to derive the implicit rate; it is "
                "excluded from the lessee liability."),
            std::string::npos);
}

// Each row pairs the source chosen in the input with the one recorded in the evidence. An input
// without a source is recorded as legacyUnrecorded and still calculates with the stated rate.
TEST(CompileLease, RateEvidence) {
  struct Case {
    std::optional<RateSource> source;
    AppliedRateSource applied;
    // True where the rate is solved for, in which case the evidence must also name the solver
    // revision; for a stated rate that field must stay empty.
    bool revision;
  };
  const std::vector<Case> cases = {
      {RateSource::kIncrementalBorrowing, AppliedRateSource::kIncrementalBorrowing, false},
      {RateSource::kImplicitContract, AppliedRateSource::kImplicitContract, false},
      {std::nullopt, AppliedRateSource::kLegacyUnrecorded, false},
      {RateSource::kImplicitCalculated, AppliedRateSource::kImplicitCalculated, true},
  };
  for (const Case& c : cases) {
    LeaseInput input = standard_lease();
    input.financial.rate_source = c.source;
    // A cash price worth 1% a month; only the calculated source uses it.
    input.financial.cash_price_of_asset = D("11255.08");
    // 9% a year is 0.75% a month, well away from the 1% implied by the cash price, so the periodic
    // rate reveals which of the two was used.
    input.financial.borrowing_rate_percent = 9.0;
    const auto lease = compile(input);
    ASSERT_TRUE(lease.ok()) << lease.error();
    EXPECT_EQ(lease->evidence.source, c.applied);
    ASSERT_TRUE(lease->evidence.periodic_rate.has_value());
    if (c.revision) {
      EXPECT_EQ(lease->evidence.solver_revision, "implicit-rate-bisection-v1");
      // A rate found by bisection only comes close to 1%, so it is compared within a tolerance.
      // The liability is rounded to cents and must match exactly: twelve payments of 1000 at 1%
      // are worth 11255.08, the cash price itself.
      EXPECT_LT(lease->evidence.periodic_rate->sub(D("0.01")).value().abs(), D("0.0000001"));
      EXPECT_EQ(lease->result.initial_lease_liability, D("11255.08"));
    } else {
      EXPECT_FALSE(lease->evidence.solver_revision.has_value());
      // A stated rate is only divided, 9 / 100 / 12, so it can be compared exactly.
      EXPECT_EQ(lease->evidence.periodic_rate, D("0.0075"));
    }
  }
  EXPECT_EQ(spelling(AppliedRateSource::kNotApplicableExpensed), "notApplicableExpensed");
  EXPECT_EQ(spelling(AppliedRateSource::kLegacyUnrecorded), "legacyUnrecorded");
}

// The steps build on the same input: first no cash price, then one that is too high, then one that
// works.
TEST(CompileLease, ImplicitRateRefusals) {
  LeaseInput input = standard_lease();
  input.financial.rate_source = RateSource::kImplicitCalculated;
  EXPECT_EQ(outcome(input), "Persona A (implicit rate, calculated) requires a cash price of the underlying asset.");
  // Above every payment and the unguaranteed residual value: no rate can bracket it.
  input.financial.cash_price_of_asset = D("12500");
  input.financial.unguaranteed_residual = D("400");
  EXPECT_EQ(outcome(input),
            "Could not derive the implicit rate: the cash price and payment stream do not bracket a rate in "
            "[0.000001, 5.0] per period.");
  // The unguaranteed residual value enters the rate, not the liability.
  input.financial.cash_price_of_asset = D("11610.06");
  const auto lease = compile(input);
  ASSERT_TRUE(lease.ok()) << lease.error();
  EXPECT_LT(lease->evidence.periodic_rate->sub(D("0.01")).value().abs(), D("0.0000001"));
  EXPECT_EQ(lease->result.initial_lease_liability, D("11255.08"));
}

// Follows one input from JSON text through the reader to the finished schedule. The start date has
// blanks around it, and money comes both as a string and as plain numbers, so the reader has to
// cope with each form.
TEST(CompileLease, ReadsAFrontEndInputAndIsRepeatable) {
  const char* text = R"({
    "framework": "fullIfrs",
    "contract": {"leaseNumber": "FL-9", "provider": "Fleet Co", "startDate": " 2025-03-01 ",
                 "contractEndDate": "2030-02-28", "assetValue": 850000},
    "financial": {"borrowingRatePercent": 11.5, "paymentFrequency": "advance", "paymentInterval": "monthly",
                  "paymentAmount": "18500.00", "paymentSchedule": {"kind": "fixedAnnualEscalation", "annualPercent": 6},
                  "rateSource": "incrementalBorrowing", "balloonPayment": 85000},
    "ifrs16Exemptions": {"shortTerm": false, "lowValue": false},
    "modifications": [],
    "initialDirectCosts": 4500
  })";
  const auto tree = tolvar::parse_json_strict(text);
  ASSERT_TRUE(tree.ok());
  const auto input = read_lease_input(*tree);
  // The reader's own error is shown on failure, which keeps a reading problem apart from a
  // calculation problem.
  ASSERT_TRUE(input.ok()) << input.error();
  const auto first = compile(*input);
  ASSERT_TRUE(first.ok()) << first.error();
  // The same input is calculated twice, and result and evidence must be equal in full, so nothing
  // that changes from one run to the next may enter either of them.
  const auto second = compile(*input);
  EXPECT_EQ(first->result, second->result);
  EXPECT_EQ(first->evidence, second->evidence);
  const LeaseCalculationResult& result = first->result;
  // 1 March 2025 to 28 February 2030 is five full years, so 60 months and, with monthly payments,
  // 60 schedule rows.
  EXPECT_EQ(result.classification.lease_term_months, 60u);
  EXPECT_EQ(result.amortization.size(), 60u);
  expect_sound_schedule(result, "front-end input");
  // In advance the 60 payments fall in periods 0 to 59, so none is left for the last row, which
  // shows the balloon alone.
  EXPECT_EQ(result.amortization.back().payment, D("85000"));
  // Row p shows the payment due at the start of period p + 1: row 12 the first one of
  // the second year, escalated by 6%.
  EXPECT_EQ(result.amortization[10].payment, D("18500.00"));
  // One yearly step: 18500 x 1.06 = 19610. The row before it still shows the last payment of the
  // first year.
  EXPECT_EQ(result.amortization[11].payment, D("19610.00"));
  // The 23000 is the first payment of 18500, made at commencement and so not part of the
  // liability, plus the initial direct costs of 4500.
  EXPECT_EQ(result.initial_rou_asset, result.initial_lease_liability.add(D("23000.00")).value());
}

}  // namespace
}  // namespace leasedesk
