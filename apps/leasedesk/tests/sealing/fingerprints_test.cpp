/*
 * Checks the canonical payload texts built from lease inputs, results, contexts and rate evidence,
 * and the fingerprints that are the SHA-256 digests of such texts. Fixed payloads and digests pin
 * the exact bytes, so a change in member order, number format or escaping shows up here. Tables
 * then apply one edit at a time to a fresh fixture and state whether the fingerprint must stay or
 * change. This separates what is left out or normalised, such as the scale of an amount, from what
 * counts, such as the text of a start date. Inputs that can't be written canonically must be
 * refused with a set sentence.
 */
#include "sealing/fingerprints.h"

#include "payload_fixtures.h"
#include "records/lease_input.h"
#include "sealing/input_payload.h"
#include "sealing/result_payload.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <variant>
#include <vector>

namespace leasedesk {
namespace {

using sealing_test::payload_input;
using sealing_test::payload_result;

// Unwraps the fingerprint for tests that compare strings. It uses EXPECT because ASSERT can't be
// used in a function that returns a value. A refusal yields an empty string but has already failed
// the test, so a row that expects a different fingerprint can't pass through an error.
std::string input_fp(const LeaseInput& input) {
  auto fp = input_fingerprint(input);
  EXPECT_TRUE(fp.ok()) << fp.error();
  return fp.ok() ? *fp : std::string();
}

// The same unwrapping for results, with the same empty string after a recorded failure.
std::string result_fp(const LeaseCalculationResult& result) {
  auto fp = result_fingerprint(result);
  EXPECT_TRUE(fp.ok()) << fp.error();
  return fp.ok() ? *fp : std::string();
}

// ---- Payloads byte for byte ------------------------------------------------------

TEST(FingerprintPayloadTest, InputPayloadIsExactlyTheHandWrittenText) {
  // The fixture input and its expected text belong together: a change to one needs the other
  // changed, and the digest further down as well.
  auto payload = input_payload(payload_input());
  ASSERT_TRUE(payload.ok()) << payload.error();
  EXPECT_EQ(*payload, sealing_test::kPayloadInputPayload);
}

TEST(FingerprintPayloadTest, ResultPayloadIsExactlyTheHandWrittenText) {
  // The result payload is compared directly, without the check for a refusal that the input
  // payload needs.
  EXPECT_EQ(result_payload(payload_result()), sealing_test::kPayloadResultPayload);
}

TEST(FingerprintPayloadTest, ContextPayloadEscapesTextsAsTheRulesSay) {
  // Quote and backslash escaped; \b \f \n \r \t short; other controls as \u00xx in
  // lowercase; DEL, the solidus and non-ASCII letters as raw bytes.
  const LeaseCalculationContext context{"a\"b\\c/d\b\f\n\r\t\x01\x1f\x7f\xc3\xa9", 2, AccountingFramework::kIfrsSme};
  // The argument supplies the company id, the year-end month and the framework. The currency code
  // and the revision names aren't passed in, yet they are part of the text, so changing a revision
  // name changes the context fingerprints.
  EXPECT_EQ(context_payload(context),
            "{\"fingerprintSchemaVersion\":1,\"payloadKind\":\"leaseCalculationContext\","
            "\"companyId\":\"a\\\"b\\\\c/d\\b\\f\\n\\r\\t\\u0001\\u001f\x7f\xc3\xa9\","
            "\"accountingFramework\":\"ifrsSme\",\"currencyCode\":\"ZAR\",\"financialYearEndMonth\":2,"
            "\"calculationPolicyRevision\":\"lease-calculation-policy-v2\","
            "\"roundingPolicyRevision\":\"cent-half-even-v1\","
            "\"paymentDateConventionRevision\":\"contractual-period-v1\","
            "\"finalPaymentConventionRevision\":\"final-liability-bearing-payment-v1\"}");
}

TEST(FingerprintPayloadTest, EvidencePayloadWritesTheRateCanonicallyAndNullsWhenAbsent) {
  // Stands in the place of an input fingerprint: 64 characters, the length of a SHA-256 digest in
  // hexadecimal.
  const std::string fp(64, 'a');
  // The rate arrives as text and is rewritten as a plain decimal: 5e-3 becomes "0.005". It stays a
  // JSON string, so no reader can round it as a floating-point number.
  auto implicit = rate_evidence_payload(fp, "lease-engine-v1", "implicitCalculated", "5e-3",
                                        "implicit-rate-bisection-v1");
  ASSERT_TRUE(implicit.ok()) << implicit.error();
  EXPECT_EQ(*implicit, "{\"fingerprintSchemaVersion\":1,\"payloadKind\":\"leaseAppliedRateEvidence\","
                       "\"calculationInputFingerprint\":\"" + fp +
                           "\",\"calculationEngineRevision\":\"lease-engine-v1\","
                           "\"appliedRateSource\":\"implicitCalculated\",\"appliedPeriodicRate\":\"0.005\","
                           "\"implicitRateSolverRevision\":\"implicit-rate-bisection-v1\"}");
  // An absent rate or solver revision is written as null and its key stays, so the payload has the
  // same members in both cases.
  auto expensed = rate_evidence_payload(fp, "lease-engine-v1", "notApplicableExpensed", std::nullopt, std::nullopt);
  ASSERT_TRUE(expensed.ok()) << expensed.error();
  EXPECT_EQ(*expensed, "{\"fingerprintSchemaVersion\":1,\"payloadKind\":\"leaseAppliedRateEvidence\","
                       "\"calculationInputFingerprint\":\"" + fp +
                           "\",\"calculationEngineRevision\":\"lease-engine-v1\","
                           "\"appliedRateSource\":\"notApplicableExpensed\",\"appliedPeriodicRate\":null,"
                           "\"implicitRateSolverRevision\":null}");
}

// Digests of the hand-written payloads, taken with coreutils sha256sum.
TEST(FingerprintPayloadTest, FingerprintsAreTheDigestsOfThePayloads) {
  // Literal digests tie the whole path together, from record through payload to hash. If these
  // fail while the payload tests pass, the hashing or its hexadecimal form has changed.
  EXPECT_EQ(input_fp(payload_input()), "6276950a5b6c46bf6ad9f23c818d1450ecf72031ca413f39f52fffe3dadbba98");
  EXPECT_EQ(result_fp(payload_result()), "a5aefe30165c539f36e64fcadfc7abb08c64783c8bffb48666a261ace012fd78");
}

// ---- What the input fingerprint covers -------------------------------------------

struct InputCase {
  // Printed when the row fails, as the edit itself can't be shown.
  const char* change;
  // Edits a private copy of the fixture in place.
  std::function<void(LeaseInput&)> apply;
  // True when the fingerprint must survive the edit.
  bool same;
};

// Takes its input by value, so the caller's lease is untouched. The entries are for periods 2, 1
// and 2: out of order, and with two different amounts in one period, which the ordering test
// relies on.
LeaseInput with_custom_schedule(LeaseInput input) {
  input.financial.payment_schedule =
      CustomSchedule{{{2, D("500.00"), "2024-02-29"}, {1, D("400"), std::nullopt}, {2, D("300"), std::nullopt}}};
  return input;
}

// Rows marked true fall into two groups: members that aren't hashed, such as the provider, and
// differences of spelling or storage order that are normalised away. Rows marked false must each
// move the fingerprint on their own.
TEST(InputFingerprintTest, InvarianceTable) {
  // Amounts are compared by value, so 1500.00, 1500 and 1500.0000 agree and a negative zero equals
  // 0. The start date is hashed as text, so one leading space is enough to change the result.
  const InputCase cases[] = {
      {"nothing", [](LeaseInput&) {}, true},
      {"payment 1500.00 written as 1500", [](LeaseInput& i) { i.financial.payment_amount = D("1500"); }, true},
      {"payment 1500.00 written as 1500.0000", [](LeaseInput& i) { i.financial.payment_amount = D("1500.0000"); },
       true},
      {"zero stored as 0 instead of -0.00", [](LeaseInput& i) { i.financial.guaranteed_residual = D("0"); }, true},
      {"framework (covered by the context)", [](LeaseInput& i) { i.framework = AccountingFramework::kFullIfrs; },
       true},
      {"lease number", [](LeaseInput& i) { i.contract.lease_number = "L-8"; }, true},
      {"provider", [](LeaseInput& i) { i.contract.provider = "Other"; }, true},
      {"useful life", [](LeaseInput& i) { i.contract.useful_life_months = 72; }, true},
      {"ownership transfer", [](LeaseInput& i) { i.contract.ownership_transfer = true; }, true},
      {"IBR justification", [](LeaseInput& i) { i.financial.ibr_justification.reset(); }, true},
      {"modification description", [](LeaseInput& i) { i.modifications[0].description = "changed"; }, true},
      {"remaining payment date", [](LeaseInput& i) { (*i.modifications[1].remaining_payments)[0].payment_date.reset(); },
       true},
      {"modifications at periods 7 and 3 stored the other way round",
       [](LeaseInput& i) { std::swap(i.modifications[0], i.modifications[1]); }, true},
      {"remaining payments at periods 5 and 4 stored the other way round",
       [](LeaseInput& i) {
         // Relies on the fixture's second modification having at least two remaining payments;
         // without them the dereference or the swap would be undefined.
         auto& p = *i.modifications[1].remaining_payments;
         std::swap(p[0], p[1]);
       },
       true},
      {"payment amount", [](LeaseInput& i) { i.financial.payment_amount = D("1500.01"); }, false},
      {"start date written differently", [](LeaseInput& i) { i.contract.start_date = " 2024-01-01"; }, false},
      {"borrowing rate", [](LeaseInput& i) { i.financial.borrowing_rate_percent = 8.25; }, false},
      {"asset value", [](LeaseInput& i) { i.contract.asset_value = 450000.01; }, false},
      {"rate source recorded as none", [](LeaseInput& i) { i.financial.rate_source.reset(); }, false},
      {"modification effective period", [](LeaseInput& i) { i.modifications[0].effective_from_period = 8; }, false},
      {"modification settlement", [](LeaseInput& i) { i.modifications[1].settlement_amount.reset(); }, false},
      {"remaining payments absent", [](LeaseInput& i) { i.modifications[1].remaining_payments.reset(); }, false},
      {"exemptions absent", [](LeaseInput& i) { i.ifrs16_exemptions.reset(); }, false},
      {"expected-inflation basis",
       [](LeaseInput& i) {
         i.sme_operating_lease_expense_basis = SmeOperatingLeaseExpenseBasis::kAsIncurredExpectedInflation;
       },
       false},
      {"migration balances", [](LeaseInput& i) { i.migration = LeaseMigration{"2024-06-30", D("1"), D("2")}; },
       false},
  };
  const std::string base = input_fp(payload_input());
  for (const InputCase& c : cases) {
    // A fresh fixture for each row keeps the edits from adding up, so a failure points to one
    // change.
    LeaseInput changed = payload_input();
    c.apply(changed);
    EXPECT_EQ(input_fp(changed) == base, c.same) << c.change;
  }
}

// Modifications and custom payments are put in period order before hashing, and ties keep the
// order in which they were stored. An unstable sort would make the fingerprint of such leases
// unpredictable.
TEST(InputFingerprintTest, EqualPeriodsKeepTheirStoredOrder) {
  LeaseInput a = payload_input();
  a.modifications[0].effective_from_period = 3;  // both now apply from period 3
  LeaseInput b = a;
  std::swap(b.modifications[0], b.modifications[1]);
  EXPECT_NE(input_fp(a), input_fp(b)) << "two modifications at one period: their order counts";

  const LeaseInput custom = with_custom_schedule(payload_input());
  LeaseInput moved = custom;
  auto& entries = std::get<CustomSchedule>(moved.financial.payment_schedule).entries;
  // The entries are now periods 1 (400), 2 (500) and 2 (300), which is the order that sorting the
  // original also gives.
  std::swap(entries[0], entries[1]);  // periods 2 and 1: any order
  EXPECT_EQ(input_fp(custom), input_fp(moved));
  // The entries are now 2 (300), 2 (500) and 1 (400). Sorting gives 400, 300, 500 instead of 400,
  // 500, 300, so the fingerprint must differ.
  std::swap(entries[0], entries[2]);  // the two entries of period 2 swapped
  EXPECT_NE(input_fp(custom), input_fp(moved));
}

TEST(InputFingerprintTest, ResolvedPeriodPrefersTheStoredPeriodOverTheDate) {
  LeaseInput input = payload_input();
  input.modifications[0].effective_date = "2024-09-10";  // period 9 by date; the stored 7 wins
  auto payload = input_payload(input);
  ASSERT_TRUE(payload.ok()) << payload.error();
  // The period and the date are searched for as one piece, which proves that both come from the
  // same modification and that the date is still written although it didn't decide the period.
  EXPECT_NE(payload->find(R"({"resolvedPeriod":7,"modificationType":"structuralModification","effectiveDate":"2024-09-10")"),
            std::string::npos)
      << *payload;
}

// Two ways of being absent are used: the expense basis leaves out its key altogether, while a
// missing SME test is written as null.
TEST(InputFingerprintTest, BasisAndSmeTestAppearOnlyAsTheRulesSay) {
  LeaseInput input = payload_input();
  auto straight = input_payload(input);
  ASSERT_TRUE(straight.ok());
  EXPECT_EQ(straight->find("smeOperatingLeaseExpenseBasis"), std::string::npos);
  EXPECT_NE(straight->find(R"("smeTest":null)"), std::string::npos);

  // Doubles are converted from their binary value, not from their shortest spelling. 75.0 is exact
  // and gives "75"; 0.1 isn't, and gives 0.1000000000000000055511151231, its value to 28
  // significant digits.
  input.sme_test = SmeClassificationTest{true, false, 75.0, 0.1};
  input.sme_operating_lease_expense_basis = SmeOperatingLeaseExpenseBasis::kAsIncurredExpectedInflation;
  auto sme = input_payload(input);
  ASSERT_TRUE(sme.ok());
  // The expected text runs from the SME test to the modifications key, so it also fixes the place
  // of the basis between them.
  EXPECT_NE(sme->find(R"("smeTest":{"transfersOwnership":true,"bargainPurchaseOption":false,)"
                      R"("leaseTermPercentOfLife":"75","pvPercentOfFairValue":"0.1000000000000000055511151231"},)"
                      R"("smeOperatingLeaseExpenseBasis":"asIncurredExpectedInflation","modifications":)"),
            std::string::npos)
      << *sme;
}

// The kind always comes first, and the members after it depend on the kind.
TEST(InputFingerprintTest, ScheduleKindsAreWrittenWithTheirOwnMembers) {
  struct ScheduleCase {
    PaymentSchedule schedule;
    const char* expected;
  };
  // The custom row shows several rules at once: period 1 moves ahead of period 2, the payment date
  // isn't written, -0.00 becomes "0" and 10.50 becomes "10.5". The comma that ends each expected
  // text shows that the object closes there, with no further members.
  const ScheduleCase cases[] = {
      {LevelSchedule{}, R"("paymentSchedule":{"kind":"level"},)"},
      {KnownIndexSchedule{{5.0, 5.5, 0.0}},
       R"("paymentSchedule":{"kind":"knownIndexSchedule","annual_increase_percents":["5","5.5","0"]},)"},
      {CustomSchedule{{{2, D("10.50"), "2024-02-29"}, {1, D("-0.00"), std::nullopt}}},
       R"("paymentSchedule":{"kind":"custom","entries":[{"period":1,"amount":"0"},{"period":2,"amount":"10.5"}]},)"},
  };
  for (const ScheduleCase& c : cases) {
    LeaseInput input = payload_input();
    input.financial.payment_schedule = c.schedule;
    auto payload = input_payload(input);
    ASSERT_TRUE(payload.ok()) << payload.error();
    EXPECT_NE(payload->find(c.expected), std::string::npos) << *payload;
  }
}

// Starts from a valid fixture and breaks one value per row, so the sentence returned belongs to
// that value and not to an earlier check.
TEST(InputFingerprintTest, RefusalsCarryTheSentenceOfTheFailingCheck) {
  const double inf = std::numeric_limits<double>::infinity();
  struct RefusalCase {
    std::function<void(LeaseInput&)> apply;
    const char* sentence;
  };
  // Infinity and NaN share one sentence, while 1e300 is finite but too large for a Decimal and has
  // its own. Index years count from zero, so the second increase is Y1. A stored period of 0
  // counts as no period at all.
  const RefusalCase cases[] = {
      {[&](LeaseInput& i) { i.contract.asset_value = inf; }, "Asset value must be finite."},
      {[&](LeaseInput& i) { i.contract.asset_value = std::nan(""); }, "Asset value must be finite."},
      {[&](LeaseInput& i) { i.financial.borrowing_rate_percent = 1e300; },
       "Borrowing rate percent cannot be represented as a Decimal."},
      {[&](LeaseInput& i) { i.financial.payment_schedule = KnownIndexSchedule{{1.0, inf}}; },
       "Known index increase for Y1 must be finite."},
      {[&](LeaseInput& i) { i.financial.payment_amount = D("-1"); }, "Payment amount cannot be negative."},
      {[&](LeaseInput& i) { i.modifications[0].effective_from_period = 0; },
       "Modification requires an effective date or period."},
      {[&](LeaseInput& i) { i.modifications[1].effective_date = "2024-02-30"; },
       "Invalid date '2024-02-30'. Use YYYY-MM-DD."},
      {[&](LeaseInput& i) { i.modifications[1].effective_date = "2023-12-31"; },
       "Effective date must be on or after the lease start date."},
      {[&](LeaseInput& i) { i.modifications[1].effective_date = "2099-01-01"; },
       "Effective date falls beyond the lease term."},
      {[&](LeaseInput& i) { i.modifications[1].scope_decrease_percent = -inf; },
       "Scope decrease percent must be finite."},
  };
  for (const RefusalCase& c : cases) {
    LeaseInput input = payload_input();
    c.apply(input);
    auto fp = input_fingerprint(input);
    // Ends the test if the input was accepted, because there would be no error to read on the next
    // line.
    ASSERT_FALSE(fp.ok()) << c.sentence;
    EXPECT_EQ(fp.error(), c.sentence);
  }
}

// ---- Result, context and evidence -------------------------------------------------

TEST(ResultFingerprintTest, InvarianceTable) {
  // Same layout as the input table: a label, an edit, and whether the fingerprint must survive it.
  struct ResultCase {
    const char* change;
    std::function<void(LeaseCalculationResult&)> apply;
    bool same;
  };
  // Not all prose is left out. The VAT guidance and the disclosure note don't count, but a journal
  // narration, a rationale line and a maturity label do, so rewording one of those changes the
  // fingerprint of an otherwise equal result.
  const ResultCase cases[] = {
      {"VAT guidance text", [](LeaseCalculationResult& r) { r.vat_guidance = "other"; }, true},
      {"disclosure note text", [](LeaseCalculationResult& r) { r.disclosure_note.clear(); }, true},
      {"an amount written with another scale",
       [](LeaseCalculationResult& r) { r.amortization[0].payment = D("1000"); }, true},
      {"one amortization amount", [](LeaseCalculationResult& r) { r.amortization[1].interest_expense = D("4.96"); },
       false},
      {"journal narration", [](LeaseCalculationResult& r) { r.journals[0].lines[0].narration += "."; }, false},
      {"rationale line", [](LeaseCalculationResult& r) { r.classification.rationale.push_back("More."); }, false},
      {"maturity label", [](LeaseCalculationResult& r) { r.maturity_analysis[1].label = "Year 2"; }, false},
      {"journal entries reordered",
       [](LeaseCalculationResult& r) {
         r.journals.push_back({"Period 1", "Period 1", {}});
         std::swap(r.journals[0], r.journals[1]);
       },
       false},
      {"annual rate absent",
       [](LeaseCalculationResult& r) { r.finance_charge_allocation->annual_effective_rate_percent.reset(); }, false},
      {"disclosure maturity amount",
       [](LeaseCalculationResult& r) { r.disclosure_detail->maturity_analysis[0].lease_liability = D("1"); }, false},
  };
  // Computed once from the unedited fixture; each row is compared with it.
  const std::string base = result_fp(payload_result());
  for (const ResultCase& c : cases) {
    LeaseCalculationResult changed = payload_result();
    c.apply(changed);
    EXPECT_EQ(result_fp(changed) == base, c.same) << c.change;
  }
}

// Changes the company id, the month and the framework in turn against one base.
TEST(ContextFingerprintTest, EveryMemberCounts) {
  const LeaseCalculationContext base{"company-1", 2, AccountingFramework::kFullIfrs};
  const std::string fp = *context_fingerprint(base);
  EXPECT_EQ(fp.size(), 64u);
  EXPECT_EQ(*context_fingerprint(base), fp) << "deterministic";
  // The id is hashed as given, without trimming: a trailing space makes another company.
  EXPECT_NE(*context_fingerprint({"company-1 ", 2, AccountingFramework::kFullIfrs}), fp);
  EXPECT_NE(*context_fingerprint({"company-1", 3, AccountingFramework::kFullIfrs}), fp);
  EXPECT_NE(*context_fingerprint({"company-1", 2, AccountingFramework::kIfrsSme}), fp);
}

// The rate is parsed and rewritten before hashing, so spellings of one value agree, while a text
// that isn't a number is refused instead of being hashed as it stands.
TEST(RateEvidenceFingerprintTest, RateSpellingsOfOneValueAgree) {
  const std::string fp(64, '0');
  // Holds everything but the rate fixed, so a difference between two results can come only from
  // the rate.
  auto evidence = [&](const std::optional<std::string>& rate) {
    return rate_evidence_fingerprint(fp, "lease-engine-v1", "incrementalBorrowing", rate, std::nullopt);
  };
  const std::string reference = *evidence("0.005");
  // Trailing zeros, the case of the exponent letter and the position of the point drop out: 0.5e-2
  // and 5E-3 are both 0.005.
  for (const char* same : {"0.00500", "5e-3", "5E-3", "0.5e-2", "0.0050000000000000000000000000"}) {
    auto other = evidence(same);
    ASSERT_TRUE(other.ok()) << same;
    EXPECT_EQ(*other, reference) << same;
  }
  for (const char* different : {"0.0051", "-0.005"}) EXPECT_NE(*evidence(different), reference) << different;
  // A missing rate is evidence of its own and must not match a present one.
  EXPECT_NE(*evidence(std::nullopt), reference);
  // The whole text must be a number: a leading space, a decimal comma, an exponent without digits
  // and an empty text are all refused. The empty text isn't treated as a missing rate.
  for (const char* not_a_number : {"abc", "", " 0.005", "0,005", "5e"}) {
    auto refused = evidence(not_a_number);
    ASSERT_FALSE(refused.ok()) << not_a_number;
    EXPECT_EQ(refused.error(), "Cannot canonicalise Lease applied periodic rate as a decimal.");
  }
}

}  // namespace
}  // namespace leasedesk
