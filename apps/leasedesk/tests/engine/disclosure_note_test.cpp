// The disclosure note: the whole paragraph of a plain lease, then each inserted
// sentence by the case that decides it.

#include "core/rates.h"
#include "engine/disclosure_note.h"
#include "lease_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace leasedesk {
namespace {

// Builds the disclosure paragraph from hand-set inputs and compares its wording with fixed text. A
// default case describes a plain twelve-month lease, and its note() gathers the fields into a
// NoteSource and passes that to build_disclosure_note. The first test pins the whole paragraph;
// the second changes a fresh case for each table entry and looks for a fragment. The disclosure
// figures are set by hand, not worked out from the rows, so a change to one field leaves the
// others as they were and a test that needs two to agree must set both.
struct NoteCase {
  LeaseInput input = standard_lease();
  ClassificationResult classification{Treatment::kCapitalize, "IFRS 16", {}, 12};
  LeaseDisclosureDetail detail;
  std::vector<AmortizationRow> rows;
  std::optional<FinanceChargeAllocation> allocation;
  // This is the rate for one payment period. The note compounds it over a year's periods: 1.01^12
  // - 1 gives the 12.68% expected as the effective annual rate.
  Decimal rate = D("0.01");

  NoteCase() {
    // Two monthly periods from 2024-01-01 have ended by this date. Moving it to 2024-01-30, a day
    // before period 1 ends, brings in the inception-balance sentence.
    detail.reporting_date = "2024-02-29";
    // The movement has to balance by hand: 0 + 11255.08 - 1875.84 = 9379.24, the carrying amount
    // the note quotes.
    detail.rou_movement = RouMovement{D("0"), D("11255.08"), D("1875.84"), D("9379.24")};
    detail.liability_split = LiabilitySplit{D("9605.90"), D("9605.90"), D("0.00")};
    detail.maturity_analysis = {{"Within one year", D("10000.00")}, {"Year 2", D("0")},
                                {"Year 3", D("0")},                 {"Year 4", D("0")},
                                {"Year 5", D("0")},                 {"Beyond five years", D("0")}};
    // The rows carry just a number and a label; their amounts keep the defaults. The
    // contingent-rent case fills some in by index, so it relies on there being twelve.
    for (std::uint32_t p = 1; p <= 12; ++p) {
      AmortizationRow r;
      r.period = p;
      r.period_label = "Period " + std::to_string(p);
      rows.push_back(r);
    }
  }

  // The source points at members of this case rather than owning them, so the case must outlive
  // the call that builds the text.
  std::string note() const {
    NoteSource source;
    source.input = &input;
    source.classification = &classification;
    source.initial_liability = D("11255.08");
    source.initial_rou = D("11255.08");
    source.detail = &detail;
    source.maturity = detail.maturity_analysis;
    // A null pointer stands for a lease without a separate finance-charge allocation, and the note
    // then leaves out that sentence, as the plain paragraph shows.
    source.allocation = allocation ? &*allocation : nullptr;
    source.periodic_rate = rate;
    source.rows = rows;
    return build_disclosure_note(source).value();
  }
};

// Full equality also guards the order, the spacing and the absence of optional sentences, which
// the fragment searches further down can't do for the whole text.
TEST(DisclosureNote, WholeParagraphOfAPlainLease) {
  EXPECT_EQ(NoteCase().note(),
            "The entity recognises a right-of-use asset and lease liability for contract L-001 (lessor: Acme Leasing) "
            "under IFRS 16. At commencement, the lease liability measured at the present value of lease payments was "
            "R11,255.08 and the right-of-use asset was R11,255.08. The lease runs for 12 months from 2024-01-01 to "
            "2024-12-31. The discount rate applied is the incremental borrowing rate (entered annual rate 12.00%, "
            "divided by the number of payment periods per year). The equivalent effective annual rate is 12.68%. "
            "Contractual payment terms use level payments. The balloon payment is R0.00; the guaranteed residual value "
            "is R0.00; the terminal contractual cash flow is R0.00 and is included once in the final payment. The "
            "first reporting date after commencement is 2024-02-29. At that date, total lease liability is R9,605.90 "
            "(current R9,605.90; non-current R0.00) and the right-of-use asset is R9,379.24. Undiscounted future lease "
            "payments mature as follows: Within one year: R10,000.00; Year 2: R0.00; Year 3: R0.00; Year 4: R0.00; "
            "Year 5: R0.00; Beyond five years: R0.00.");
}

TEST(DisclosureNote, InsertedSentences) {
  struct Case {
    const char* why;
    std::function<void(NoteCase&)> change;
    // Many fragments begin or end with words of the neighbouring sentence, such as "Contractual"
    // or "The first", so they fix where the inserted sentence stands as well as what it says.
    const char* contains;
  };
  const std::vector<Case> cases = {
      {"legacy lease: entered 8.5 reads 8.50, the effective 8.8391... reads 8.83",
       [](NoteCase& c) {
         c.input.financial.rate_source.reset();
         c.input.financial.borrowing_rate_percent = 8.5;
         // The entered percentage and the periodic rate reach the note separately, so both change.
         // Here 8.5 / 12 is about 0.7083% a month, which compounds to 8.8391...%; the expected
         // 8.83 is cut to two places, where rounding would give 8.84.
         c.rate = periodic_rate_from_percent(8.5, 12);
       },
       " The rate basis for this lease was not recorded (legacy lease); the discount rate applied uses the entered "
       "annual rate of 8.50%, divided by the number of payment periods per year. The equivalent effective annual rate "
       "is 8.83%. Contractual"},
      {"implicit rate calculated from the cash price",
       [](NoteCase& c) { c.input.financial.rate_source = RateSource::kImplicitCalculated; },
       " The discount rate applied is the rate implicit in the lease, calculated from the asset's cash price. The "
       "equivalent effective annual rate is 12.68%. Contractual"},
      {"implicit rate stated in the contract, quarterly",
       [](NoteCase& c) {
         c.input.financial.rate_source = RateSource::kImplicitContract;
         c.input.financial.payment_interval = PaymentInterval::kQuarterly;
         // Four payments a year turn 12% into 3% a period, and 1.03^4 - 1 = 12.55%. Had the
         // monthly 0.01 stayed, compounding over four quarters would give 4.06%.
         c.rate = D("0.03");
       },
       " The discount rate applied is the implicit rate stated in the contract (entered annual rate 12.00%, divided by "
       "the number of payment periods per year). The equivalent effective annual rate is 12.55%."},
      {"useful life with ownership transfer",
       [](NoteCase& c) {
         c.input.contract.useful_life_months = 60;
         // The transfer flag selects the full useful life. With a useful life but no transfer, the
         // next case expects the shorter of that life and the lease term.
         c.input.contract.ownership_transfer = true;
       },
       " Ownership of the underlying asset is expected to transfer to the lessee, so the right-of-use asset is "
       "depreciated over the asset's useful life of 60 months (IFRS 16.32 / IFRS for SMEs 20.12). The first"},
      {"useful life without transfer",
       [](NoteCase& c) { c.input.contract.useful_life_months = 36; },
       "final payment. The right-of-use asset is depreciated over the shorter of the asset's useful life (36 months) "
       "and the lease term. The first"},
      {"an SME bargain purchase without a useful life warns",
       [](NoteCase& c) {
         c.input.framework = AccountingFramework::kIfrsSme;
         // The second flag is the bargain purchase. It is enough to expect a transfer, and with no
         // useful life to depreciate over the note warns instead of naming a number of months.
         c.input.sme_test = SmeClassificationTest{false, true, 0, 0};
       },
       " WARNING: ownership of the underlying asset is expected to transfer to the lessee, which requires depreciation "
       "over the asset's useful life (IFRS 16.32 / IFRS for SMEs 20.12), but no useful life has been recorded. "
       "Depreciation currently runs over the lease term — record the asset's useful life to correct the basis. The "
       "first"},
      {"a recorded 'no transfer' outweighs the SME test",
       [](NoteCase& c) {
         c.input.framework = AccountingFramework::kIfrsSme;
         c.input.sme_test = SmeClassificationTest{true, false, 0, 0};
         // An explicit false here overrides the true in the SME test. The expected text runs
         // straight from the final payment to the reporting date, so neither the ownership
         // sentence nor the warning may stand between them.
         c.input.contract.ownership_transfer = false;
       },
       "included once in the final payment. The first reporting date"},
      {"finance-charge allocation of a capped liability",
       [](NoteCase& c) {
         c.allocation = FinanceChargeAllocation{D("0.9876543210"), D("12.522500"), PaymentInterval::kMonthly};
       },
       " The recorded Day-1 discount rate and source remain unchanged. Because the Section 20.9 lower-of cap binds, "
       "finance charges are allocated under Section 20.11 using a separately derived constant periodic finance-charge "
       "allocation rate of 0.9876543210% per month (12.5225% effective annually). The first"},
      {"the allocation's annual rate is rounded to four places, ties to even",
       [](NoteCase& c) {
         // 12.55885 lies halfway between 12.5588 and 12.5589; the even last digit wins, where
         // rounding half up would give 12.5589. The periodic rate is padded to ten places.
         c.allocation = FinanceChargeAllocation{D("3"), D("12.55885"), PaymentInterval::kQuarterly};
       },
       "allocation rate of 3.0000000000% per quarter (12.5588% effective annually)."},
      {"an allocation without an annual rate",
       [](NoteCase& c) { c.allocation = FinanceChargeAllocation{D("1.5"), std::nullopt, PaymentInterval::kAnnually}; },
       "allocation rate of 1.5000000000% per year. The first"},
      {"contingent rent of an SME CPI escalation",
       [](NoteCase& c) {
         c.input.framework = AccountingFramework::kIfrsSme;
         LeaseModification m;
         m.modification_type = LeaseModificationType::kCpiIndexEscalation;
         c.input.modifications.push_back(m);
         // Indexes 6 to 11 are periods 7 to 12, six rows in all; the last is then overwritten.
         for (std::size_t i = 6; i < 12; ++i) c.rows[i].contingent_rent = D("50.00");
         // Less than half a cent comes to nil in cents, so this row isn't counted: five periods at
         // 50.00 give R250.00.
         c.rows[11].contingent_rent = D("0.004");
       },
       " CPI/index payment differences are excluded from the base lease liability and recognised as contingent rent "
       "expense as incurred under Section 20.11. Structured contingent rent is recorded for 5 period(s), totalling "
       "R250.00. The first"},
      {"no period ended by the reporting date",
       [](NoteCase& c) { c.detail.reporting_date = "2024-01-30"; },
       "the right-of-use asset is R9,379.24. Because this reporting date falls before period 1 is complete, the "
       "inception-balance convention applies: the lease liability and right-of-use asset are shown at their "
       "commencement amounts, with nil interest and depreciation for the reporting period. Undiscounted"},
      {"a reporting date that cannot be read leaves that sentence out",
       [](NoteCase& c) { c.detail.reporting_date = "soon"; },
       "the right-of-use asset is R9,379.24. Undiscounted"},
  };
  // Each entry starts from a new NoteCase, so no change carries over into the next one.
  for (const Case& c : cases) {
    NoteCase note_case;
    c.change(note_case);
    const std::string note = note_case.note();
    EXPECT_NE(note.find(c.contains), std::string::npos) << c.why << "\n" << note;
  }
  // Under IFRS 16 a CPI escalation is a remeasurement: no contingent-rent sentence.
  NoteCase ifrs16;
  LeaseModification m;
  m.modification_type = LeaseModificationType::kCpiIndexEscalation;
  ifrs16.input.modifications.push_back(m);
  // The search uses words that the SME sentence contains, so it would catch that sentence wherever
  // it was inserted.
  EXPECT_EQ(ifrs16.note().find("contingent rent"), std::string::npos);
}

}  // namespace
}  // namespace leasedesk
