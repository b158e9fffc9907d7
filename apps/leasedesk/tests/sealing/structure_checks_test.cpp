/*
 * Exercises check_result_structure, which looks at a stored result, its rate source, framework and
 * provenance and returns either nothing or the message of the first rule broken. Two intact bases,
 * one capitalised and one expensed, are built by functions; a table row takes a fresh one, breaks
 * or bends it and names the message it expects. Rows that must pass mark the limits of a rule,
 * such as amounts that may be negative. A second table covers classify_timestamp, which sorts time
 * texts into UTC, not UTC and not RFC 3339.
 */
#include "sealing/structure_checks.h"

#include "payload_fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace leasedesk {
namespace {

// Everything the structure check looks at.
struct Stored {
  LeaseCalculationResult result;
  // Empty when the input recorded no source. The provenance must then say legacyUnrecorded, and
  // any other source counts as a contradiction for a capitalised result.
  std::optional<RateSource> rate_source;
  AccountingFramework framework;
  LeaseResultProvenance provenance;
};

// Fills just the fields the intact bases need to pass. Fingerprints, ids and revisions keep their
// defaults, since comparing those is the work of verify_saved_result. The solver stays empty
// because a borrowing rate may not name one.
LeaseResultProvenance provenance_for(const char* source, std::optional<std::string> rate) {
  LeaseResultProvenance p;
  p.application_version = "0.2.1";
  p.calculated_at_utc = "2026-08-03T09:15:42Z";
  p.applied_rate_source = source;
  p.applied_periodic_rate = std::move(rate);
  return p;
}

// A capitalised IFRS for SMEs result with an allocation, two rows and one entry.
Stored capitalised() {
  return {sealing_test::payload_result(), RateSource::kIncrementalBorrowing, AccountingFramework::kIfrsSme,
          provenance_for("incrementalBorrowing", "0.0070833333")};
}

// A straight-line expensed IFRS 16 lease.
Stored expensed() {
  LeaseCalculationResult r;
  r.classification = {Treatment::kExpense, "IFRS 16", {"Short-term lease."}, 12};
  r.initial_lease_liability = D("0.00");
  // Negative zero must count as zero: it is neither a negative balance nor the non-zero initial
  // balance that an expensed result may not have.
  r.initial_rou_asset = D("-0");
  // Debit 1000.00 and credit 1000 balance although they are written at different scales, so the
  // comparison has to go by value.
  r.journals = {JournalEntry{"Lease expense", "Period 1",
                             {JournalLine{"Lease expense", D("1000.00"), D("0"), "Rent"},
                              JournalLine{"Bank", D("0"), D("1000"), "Rent paid"}}}};
  return {r, RateSource::kIncrementalBorrowing, AccountingFramework::kFullIfrs,
          provenance_for("notApplicableExpensed", std::nullopt)};
}

struct Case {
  const char* what;
  // A function rather than a stored value, so that a row edits its own copy and cannot disturb the
  // rows after it.
  std::function<Stored()> base;
  std::function<void(Stored&)> change;
  // nullptr: the result passes.
  const char* message;
};

// Leaves the second field, which the expensed base fills with a period, empty. Entries built here
// can pass without it, as the row with balanced odd amounts shows.
JournalEntry entry(const char* title, std::vector<JournalLine> lines) {
  return JournalEntry{title, std::nullopt, std::move(lines)};
}
JournalLine line(const char* account, const char* debit, const char* credit) {
  return JournalLine{account, D(debit), D(credit), "n"};
}

// The check stops at its first finding, so rows with several faults fix the order of the rules.
// Switching the framework to full IFRS makes both the label and the allocation wrong, and the
// label is reported. A debit of -1 also unbalances its entry, and the sign is reported.
TEST(ResultStructureTest, ChecksInOrderWithTheirMessages) {
  using R = Stored&;
  // Blank includes white space beyond ASCII: the title row uses the three-byte em space. Amounts
  // are compared by value, so a bucket of 2000.0 matches 2000.00, and a split of 60 + 40.0 adds up
  // to 100.00, while 60 + 40.01 misses by a cent. Bucket labels must match exactly, including
  // case.
  const Case cases[] = {
      // Provenance and classification.
      {"intact capitalised", capitalised, [](R) {}, nullptr},
      {"intact expensed", expensed, [](R) {}, nullptr},
      {"blank application version", capitalised, [](R s) { s.provenance.application_version = " \t"; },
       "application version is blank"},
      {"date alone", capitalised, [](R s) { s.provenance.calculated_at_utc = "2026-08-03"; },
       "calculation timestamp is not RFC3339"},
      {"offset +02:00", capitalised, [](R s) { s.provenance.calculated_at_utc = "2026-08-03T09:15:42+02:00"; },
       "calculation timestamp is not UTC"},
      {"full IFRS result labelled for SMEs", capitalised, [](R s) { s.framework = AccountingFramework::kFullIfrs; },
       "classification framework label does not match the stored framework"},
      {"zero lease term", capitalised, [](R s) { s.result.classification.lease_term_months = 0; },
       "classification lease term is zero"},
      {"negative liability", capitalised, [](R s) { s.result.initial_lease_liability = D("-0.01"); },
       "initial lease liability is negative"},
      {"negative ROU asset", capitalised, [](R s) { s.result.initial_rou_asset = D("-1"); },
       "initial ROU asset is negative"},
      // Journals.
      {"no journal entry (expensed too)", expensed, [](R s) { s.result.journals.clear(); },
       "result has no journal entries"},
      {"blank title", capitalised, [](R s) { s.result.journals[0].title = "\xE2\x80\x83"; },
       "journal title is blank"},
      {"entry without lines", capitalised, [](R s) { s.result.journals.push_back(entry("Empty", {})); },
       "journal entry has no lines"},
      {"blank account", capitalised, [](R s) { s.result.journals[0].lines[1].account = ""; },
       "journal line account is blank"},
      {"negative debit", capitalised, [](R s) { s.result.journals[0].lines[0].debit = D("-1"); },
       "journal debit is negative"},
      {"negative credit", capitalised, [](R s) { s.result.journals[0].lines[0].credit = D("-1"); },
       "journal credit is negative"},
      {"100.005 + 50 against 150.005 balances", capitalised,
       [](R s) {
         // Amounts finer than a cent are allowed as long as the exact sums agree: 100.005 + 50 =
         // 150.005.
         s.result.journals.push_back(entry("Odd", {line("a", "100.005", "0"), line("b", "50", "0"), line("c", "0", "150.005")}));
       },
       nullptr},
      {"100.005 + 50 against 150.00 does not", capitalised,
       [](R s) {
         // Half a cent is enough to fail. Rounding to cents before the comparison would hide it,
         // since 100.005 rounds half-even to 100.00 and the sums would then both be 150.00.
         s.result.journals.push_back(entry("Odd", {line("a", "100.005", "0"), line("b", "50", "0"), line("c", "0", "150.00")}));
       },
       "journal entry is not exactly balanced"},
      // Expensed shape.
      {"expensed with a liability", expensed, [](R s) { s.result.initial_lease_liability = D("0.01"); },
       "expensed result has non-zero initial balances"},
      {"expensed with an allocation", expensed,
       [](R s) { s.result.finance_charge_allocation = FinanceChargeAllocation{}; },
       "expensed result has a finance-charge allocation"},
      {"expensed with rows", expensed, [](R s) { s.result.amortization = capitalised().result.amortization; },
       "expensed result has an amortization schedule"},
      {"expensed with maturity", expensed, [](R s) { s.result.maturity_analysis = {{"Within one year", D("1")}}; },
       "expensed result has a maturity analysis"},
      {"expensed with disclosure detail", expensed,
       [](R s) { s.result.disclosure_detail = capitalised().result.disclosure_detail; },
       "expensed result has capitalized disclosure detail"},
      // Capitalised shape.
      {"no rows", capitalised, [](R s) { s.result.amortization.clear(); },
       "capitalized result has no amortization schedule"},
      {"rows 1, 2, 2", capitalised, [](R s) { s.result.amortization.push_back(s.result.amortization[1]); },
       "amortization periods are not strictly increasing positive values"},
      {"first row period 0", capitalised, [](R s) { s.result.amortization[0].period = 0; },
       "amortization periods are not strictly increasing positive values"},
      {"blank period label", capitalised, [](R s) { s.result.amortization[1].period_label = " "; },
       "amortization period label is blank"},
      {"negative payment", capitalised, [](R s) { s.result.amortization[0].payment = D("-5"); },
       "amortization payment is negative"},
      {"rent-free row: nothing paid against interest, the liability grows", capitalised,
       [](R s) {
         // A negative capital repayment is accepted when the payment does not cover the interest.
         // Nothing is paid here, so the 14.85 goes onto the balance: 1980.20 + 14.85 = 1995.05.
         // The next row has the same sign with a payment that covers the interest, and is refused.
         AmortizationRow& row = s.result.amortization[0];
         row.payment = D("0.00");
         row.capital_repayment = D("-14.85");
         row.closing_balance = D("1995.05");
       },
       nullptr},
      {"negative capital repayment although the payment covers the interest", capitalised,
       [](R s) { s.result.amortization[0].capital_repayment = D("-0.01"); },
       "amortization capital repayment is negative"},
      {"negative closing balance", capitalised, [](R s) { s.result.amortization[1].closing_balance = D("-0.01"); },
       "amortization closing balance is negative"},
      {"negative scope derecognition", capitalised,
       [](R s) { s.result.amortization[1].scope_derecognition_rou = D("-2"); }, "scope derecognition ROU is negative"},
      {"negative contingent rent, gain and settlement pass", capitalised,
       [](R s) {
         // These three may go either way, so a sign rule for the whole row would be too strict.
         // Payment, closing balance and scope derecognition are the ones refused when negative.
         s.result.amortization[0].contingent_rent = D("-1");
         s.result.amortization[0].modification_gain_loss = D("-7");
         s.result.amortization[0].remeasurement_adjustment = D("-9");
       },
       nullptr},
      {"allocation under full IFRS", capitalised,
       [](R s) {
         // Framework and label change together. With the framework alone the earlier label check
         // would answer, and the allocation rule would not be reached.
         s.framework = AccountingFramework::kFullIfrs;
         s.result.classification.framework_label = "IFRS 16";
       },
       "finance-charge allocation is present outside IFRS for SMEs"},
      {"SME result without allocation passes", capitalised, [](R s) { s.result.finance_charge_allocation.reset(); },
       nullptr},
      {"negative annual allocation rate", capitalised,
       [](R s) { s.result.finance_charge_allocation->annual_effective_rate_percent = D("-1"); },
       "finance-charge allocation annual rate is negative"},
      {"no maturity analysis", capitalised, [](R s) { s.result.maturity_analysis.clear(); },
       "capitalized result has no maturity analysis"},
      {"blank bucket label", capitalised, [](R s) { s.result.maturity_analysis[0].label = ""; },
       "maturity bucket label is blank"},
      {"negative bucket", capitalised, [](R s) { s.result.maturity_analysis[1].lease_liability = D("-3"); },
       "maturity bucket amount is negative"},
      {"no disclosure detail", capitalised, [](R s) { s.result.disclosure_detail.reset(); },
       "capitalized result has no disclosure detail"},
      {"impossible reporting date", capitalised, [](R s) { s.result.disclosure_detail->reporting_date = "2023-02-29"; },
       "disclosure reporting date is not an ISO date"},
      {"reporting date with white space around it", capitalised,
       [](R s) { s.result.disclosure_detail->reporting_date = " 2024-02-29\n"; }, nullptr},
      {"negative current liability", capitalised,
       [](R s) {
         // Order is total, current, non-current. The parts still add up, -1 + 1 = 0, so the
         // reconciliation has nothing to report and the finding must come from the sign of the
         // current part.
         s.result.disclosure_detail->liability_split = {D("0"), D("-1"), D("1")};
       },
       "liability split current is negative"},
      {"split that does not add up", capitalised,
       [](R s) { s.result.disclosure_detail->liability_split = {D("100.00"), D("60"), D("40.01")}; },
       "liability split does not reconcile"},
      {"split that adds up at other scales", capitalised,
       [](R s) { s.result.disclosure_detail->liability_split = {D("100.00"), D("60"), D("40.0")}; }, nullptr},
      {"negative ROU depreciation", capitalised,
       [](R s) { s.result.disclosure_detail->rou_movement.depreciation = D("-0.5"); },
       "ROU movement depreciation is negative"},
      {"negative disclosure bucket", capitalised,
       [](R s) { s.result.disclosure_detail->maturity_analysis[0].lease_liability = D("-1"); },
       "maturity bucket amount is negative"},
      {"disclosure bucket 2000.0 against 2000.00", capitalised,
       [](R s) { s.result.disclosure_detail->maturity_analysis[0].lease_liability = D("2000.0"); }, nullptr},
      {"disclosure label differing in case", capitalised,
       [](R s) { s.result.disclosure_detail->maturity_analysis[0].label = "Within One Year"; },
       "root and disclosure maturity analyses differ"},
      {"disclosure with one bucket fewer", capitalised,
       [](R s) { s.result.disclosure_detail->maturity_analysis.pop_back(); },
       "root and disclosure maturity analyses differ"},
      // Rate lineage.
      {"expensed with a periodic rate", expensed, [](R s) { s.provenance.applied_periodic_rate = "0.01"; },
       "expensed result has capitalized rate lineage"},
      {"expensed with a capitalised source", expensed,
       [](R s) { s.provenance.applied_rate_source = "incrementalBorrowing"; },
       "expensed result has capitalized rate lineage"},
      {"source other than the input's", capitalised, [](R s) { s.rate_source = RateSource::kImplicitContract; },
       "applied rate source contradicts the stored input"},
      {"input without a source needs legacyUnrecorded", capitalised, [](R s) { s.rate_source.reset(); },
       "applied rate source contradicts the stored input"},
      {"legacyUnrecorded for an input without a source", capitalised,
       [](R s) {
         // Both sides have to change: the row before shows that removing the input's source alone
         // is a contradiction.
         s.rate_source.reset();
         s.provenance.applied_rate_source = "legacyUnrecorded";
       },
       nullptr},
      {"no periodic rate", capitalised, [](R s) { s.provenance.applied_periodic_rate.reset(); },
       "capitalized result has no applied periodic rate"},
      {"rate in exponent form", capitalised, [](R s) { s.provenance.applied_periodic_rate = "7.08e-3"; }, nullptr},
      {"rate that is no decimal", capitalised, [](R s) { s.provenance.applied_periodic_rate = "seven"; },
       "applied periodic rate is not a decimal"},
      {"negative rate", capitalised, [](R s) { s.provenance.applied_periodic_rate = "-0.001"; },
       "applied periodic rate is negative"},
      {"contract rate naming a solver", capitalised,
       [](R s) { s.provenance.implicit_rate_solver_revision = "implicit-rate-bisection-v1"; },
       "non-calculated rate names an implicit-rate solver"},
      {"calculated rate without solver", capitalised,
       [](R s) {
         // Input and provenance name the same source, so the source comparison passes and the
         // missing solver is what remains to be found.
         s.rate_source = RateSource::kImplicitCalculated;
         s.provenance.applied_rate_source = "implicitCalculated";
       },
       "implicit calculated rate has no solver revision"},
      {"calculated rate with another solver", capitalised,
       [](R s) {
         s.rate_source = RateSource::kImplicitCalculated;
         s.provenance.applied_rate_source = "implicitCalculated";
         // A solver is named, but not the supported one, which gets a message of its own,
         // different from that for no solver.
         s.provenance.implicit_rate_solver_revision = "implicit-rate-newton-v1";
       },
       "implicit calculated rate uses an unsupported solver"},
      {"calculated rate with the bisection solver", capitalised,
       [](R s) {
         s.rate_source = RateSource::kImplicitCalculated;
         s.provenance.applied_rate_source = "implicitCalculated";
         // The complete set for a calculated rate: matching sources, the periodic rate from the
         // base and the exact bisection revision.
         s.provenance.implicit_rate_solver_revision = "implicit-rate-bisection-v1";
       },
       nullptr},
  };
  for (const Case& c : cases) {
    // The base is built anew for the row, then changed, then checked; the change must come before
    // the check reads the parts.
    Stored stored = c.base();
    c.change(stored);
    const auto finding = check_result_structure(stored.result, stored.rate_source, stored.framework, stored.provenance);
    if (c.message == nullptr) {
      EXPECT_EQ(finding, std::nullopt) << c.what;
    } else {
      // The message is wrapped in a string, so that the texts are compared rather than the
      // addresses of character arrays.
      EXPECT_EQ(finding, std::optional<std::string>(c.message)) << c.what;
    }
  }
}

// The form is judged before the offset: text that does not parse is kNotRfc3339, and a well-formed
// time with an offset such as +02:00 or -00:30 is kNotUtc. check_result_structure gives the two
// failures different messages.
TEST(ResultStructureTest, TimestampForms) {
  struct TimestampCase {
    const char* text;
    TimestampForm form;
  };
  // White space around the text is ignored. The date must exist, so 29 February passes for 2024
  // and not for 2023. Second 60 is accepted, as in the leap second that ended 2016, while second
  // 61 and hour 24 are refused. Date and time need a capital T between them, though a small z is
  // accepted. A fraction needs at least one digit and an offset its colon. Both +00:00 and -00:00
  // count as UTC.
  const TimestampCase cases[] = {
      {"2026-08-03T09:15:42Z", TimestampForm::kUtc},
      {"2026-08-03T09:15:42z", TimestampForm::kUtc},
      {"2026-08-03T09:15:42.123456789Z", TimestampForm::kUtc},
      {"2026-08-03T09:15:42+00:00", TimestampForm::kUtc},
      {"2026-08-03T09:15:42-00:00", TimestampForm::kUtc},
      {"  2026-08-03T09:15:42Z\n", TimestampForm::kUtc},
      {"2016-12-31T23:59:60Z", TimestampForm::kUtc},
      {"2024-02-29T00:00:00Z", TimestampForm::kUtc},
      {"2026-08-03T09:15:42+02:00", TimestampForm::kNotUtc},
      {"2026-08-03T09:15:42-00:30", TimestampForm::kNotUtc},
      {"2026-08-03", TimestampForm::kNotRfc3339},
      {"2026-08-03t09:15:42Z", TimestampForm::kNotRfc3339},
      {"2026-08-03 09:15:42Z", TimestampForm::kNotRfc3339},
      {"2026-08-03T09:15:42", TimestampForm::kNotRfc3339},
      {"2026-08-03T09:15Z", TimestampForm::kNotRfc3339},
      {"2026-08-03T09:15:42.Z", TimestampForm::kNotRfc3339},
      {"2026-08-03T09:15:42Z trailing", TimestampForm::kNotRfc3339},
      {"2026-08-03T24:00:00Z", TimestampForm::kNotRfc3339},
      {"2026-08-03T09:15:61Z", TimestampForm::kNotRfc3339},
      {"2023-02-29T09:15:42Z", TimestampForm::kNotRfc3339},
      {"2026-13-03T09:15:42Z", TimestampForm::kNotRfc3339},
      {"2026-08-03T09:15:42+0200", TimestampForm::kNotRfc3339},
      {"", TimestampForm::kNotRfc3339},
  };
  // The quotes in the failure text make an empty string or surrounding white space visible.
  for (const TimestampCase& c : cases) EXPECT_EQ(classify_timestamp(c.text), c.form) << "'" << c.text << "'";
}

}  // namespace
}  // namespace leasedesk
