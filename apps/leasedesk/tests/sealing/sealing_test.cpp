/*
 * Checks what sealing a lease produces and what it refuses. The tests of seal_lease_result start
 * from standard_lease(), vary it, and pass it on with a record id, a company context and a fixed
 * clock; the lease is calculated and the outcome stamped with provenance. The last test hands
 * seal_compiled_result a ready-made result and its rate evidence, so that evidence can be set up
 * that disagrees with the lease. Expectations compare complete error sentences, provenance fields
 * and recomputed fingerprints.
 */
#include "sealing/sealing.h"

#include "payload_fixtures.h"
#include "native/json_reader.h"
#include "sealing/stored_form.h"
#include "sealing_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace leasedesk {
namespace {

using sealing_test::august_clock;
using sealing_test::kCompany;
using sealing_test::kSmeCompany;

// Adds the short-term election and leaves the standard term alone. The election is accepted for 12
// months or less, so a caller that stretches this lease beyond that gets a refusal.
LeaseInput short_term_lease() {
  LeaseInput input = standard_lease();
  input.ifrs16_exemptions = LeasePolicy{true, false};
  return input;
}

std::optional<Decimal> seal_ok_cash_price(const char* cash_price) {
  LeaseInput input = standard_lease();
  input.financial.cash_price_of_asset = D(cash_price);
  return sealing_test::seal_ok("lease-1", input, kCompany).input.financial.cash_price_of_asset;
}

// Rate source and cash price go together: solving for the implicit rate needs the price of the
// asset, and the refusal table shows the error without it.
LeaseInput implicit_rate_lease() {
  LeaseInput input = standard_lease();
  input.financial.rate_source = RateSource::kImplicitCalculated;
  input.financial.cash_price_of_asset = D("11000.00");
  return input;
}

// Rows with two faults fix the order of the checks: a blank record id is reported before a blank
// company id and before a NaN borrowing rate, and year-end month 0 before a payment of zero.
// Reordering the checks changes which sentence a user meets.
TEST(SealLeaseResultTest, RefusalsWithTheirSentences) {
  struct Refusal {
    const char* what;
    std::string record_id;
    LeaseCalculationContext context;
    std::function<void(LeaseInput&)> change;
    std::string sentence;
  };
  // For rows whose fault lies in the id or the context. It has to exist because calling an empty
  // std::function throws.
  const auto same = [](LeaseInput&) {};
  const auto no_payment = [](LeaseInput& i) { i.financial.payment_amount = D("0"); };
  // Blank covers more than the empty string: spaces, a tab and the three-byte ideographic space
  // count too. Months 0 and 13 lie just outside the range 1 to 12. Sentences from the calculation
  // come through without a prefix.
  const Refusal cases[] = {
      {"record id of three spaces", "   ", kCompany, same, kSealRecordIdRequired},
      {"empty record id", "", kCompany, same, kSealRecordIdRequired},
      {"record id of an ideographic space", "\xE3\x80\x80", kCompany, same, kSealRecordIdRequired},
      {"blank record id before a blank company", " ", {" ", 2, AccountingFramework::kFullIfrs}, same,
       kSealRecordIdRequired},
      {"blank company id", "lease-1", {"\t", 2, AccountingFramework::kFullIfrs}, same, kSealCompanyIdRequired},
      {"year-end month 0, before the calculation", "lease-1", {"company-7", 0, AccountingFramework::kFullIfrs},
       no_payment, kSealYearEndMonthOutOfRange},
      {"year-end month 13", "lease-1", {"company-7", 13, AccountingFramework::kFullIfrs}, same,
       kSealYearEndMonthOutOfRange},
      {"engine validation, word for word", "lease-1", kCompany, no_payment, "Payment amount must be greater than zero."},
      {"engine number check: a float with no file form", "lease-1", kCompany,
       [](LeaseInput& i) { i.contract.asset_value = std::numeric_limits<double>::infinity(); },
       "Asset value must be finite."},
      {"engine number check after a blank record id", " ", kCompany,
       [](LeaseInput& i) { i.financial.borrowing_rate_percent = std::nan(""); }, kSealRecordIdRequired},
      {"engine date sentence", "lease-1", kCompany, [](LeaseInput& i) { i.contract.start_date = "2024-13-01"; },
       "Invalid date '2024-13-01'. Use YYYY-MM-DD."},
      {"engine implicit-rate sentence", "lease-1", kCompany,
       [](LeaseInput& i) { i.financial.rate_source = RateSource::kImplicitCalculated; },
       "Persona A (implicit rate, calculated) requires a cash price of the underlying asset."},
      {"short-term election on a long lease", "lease-1", kCompany,
       [](LeaseInput& i) {
         // Replaces the whole lease rather than editing a field: at the standard term the election
         // would be accepted, and 24 months breaks the limit of 12.
         i = with_term_months(short_term_lease(), 24);
       },
       "Short-term lease exemption (IFRS 16.5) requires a lease term of 12 months or less."},
      // A record id that is not UTF-8 would make the whole register unreadable.
      {"record id that the register cannot hold", "lease-\xFF", kCompany, same, kSealNotStorable},
      // Amounts of the schedule beyond the cents a 64-bit float holds exactly.
      {"schedule amounts beyond the register's number form", "lease-1", kCompany,
       [](LeaseInput& i) { i.financial.payment_amount = D("12345678901234.57"); }, kSealNotStorable},
  };
  for (const Refusal& c : cases) {
    LeaseInput input = standard_lease();
    c.change(input);
    auto sealed = seal_lease_result(c.record_id, input, c.context, august_clock());
    ASSERT_FALSE(sealed.ok()) << c.what;
    EXPECT_EQ(sealed.error(), c.sentence) << c.what;
  }
}

// Revision names and schema numbers are spelled out as literals, so changing one in the sealing
// code fails here. Such a change also matters to saved leases, since verification reports an
// engine revision or schema it does not support.
TEST(SealLeaseResultTest, ProvenanceOfACapitalisedLease) {
  auto sealed = seal_lease_result("lease-1", standard_lease(), kCompany, august_clock());
  ASSERT_TRUE(sealed.ok()) << sealed.error();
  const LeaseResultProvenance& p = sealed->provenance;
  EXPECT_EQ(p.provenance_schema_version, 1u);
  EXPECT_EQ(p.result_schema_version, 1u);
  EXPECT_EQ(p.fingerprint_schema_version, 1u);
  EXPECT_EQ(p.calculation_engine_revision, "lease-engine-v1");
  EXPECT_EQ(p.application_version, "0.2.1");
  EXPECT_EQ(p.calculated_at_utc, "2026-08-03T09:15:42Z") << "whole seconds, fraction dropped, suffix Z";
  EXPECT_EQ(p.fingerprint_algorithm, "sha256");
  // Computed from sealed->input, not from the lease passed in, because sealing may alter the
  // input: it takes over the company's framework and holds amounts as the register can store them.
  EXPECT_EQ(p.calculation_input_fingerprint, *input_fingerprint(sealed->input));
  EXPECT_EQ(p.calculation_context_fingerprint, *context_fingerprint(kCompany));
  EXPECT_EQ(p.authoritative_result_fingerprint, *result_fingerprint(sealed->result));
  // The evidence fingerprint takes in the input fingerprint, which ties the rate to the inputs it
  // was applied to. The engine revision, source, canonical rate text and solver follow, the solver
  // being absent here.
  EXPECT_EQ(p.applied_rate_evidence_fingerprint,
            *rate_evidence_fingerprint(p.calculation_input_fingerprint, "lease-engine-v1", "incrementalBorrowing",
                                       "0.01", std::nullopt));
  EXPECT_EQ(p.currency_code, "ZAR");
  EXPECT_EQ(p.accounting_framework, AccountingFramework::kFullIfrs);
  EXPECT_EQ(p.calculation_policy_revision, "lease-calculation-policy-v2");
  EXPECT_EQ(p.rounding_policy_revision, "cent-half-even-v1");
  EXPECT_EQ(p.payment_date_convention_revision, "contractual-period-v1");
  EXPECT_EQ(p.final_payment_convention_revision, "final-liability-bearing-payment-v1");
  EXPECT_EQ(p.source_record_id, "lease-1");
  EXPECT_EQ(p.source_company_id, "company-7");
  EXPECT_EQ(p.applied_rate_source, "incrementalBorrowing");
  EXPECT_EQ(p.applied_periodic_rate, std::optional<std::string>("0.01")) << "12 % a year, monthly";
  EXPECT_EQ(p.implicit_rate_solver_revision, std::nullopt);
  // Can be checked by hand: twelve payments of 1000 in arrears at 0.01 a month are worth 1000 * (1
  // - 1.01^-12) / 0.01 = 11255.077..., which rounds to 11255.08.
  EXPECT_EQ(sealed->result.initial_lease_liability, D("11255.08")) << "the engine's own calculation";
}

// The recorded source depends on the accounting outcome first. An expensed lease gets
// notApplicableExpensed although its input names a rate source; a capitalised one takes over the
// input's source, or legacyUnrecorded when the input has none, and then still has a rate.
TEST(SealLeaseResultTest, RateLineageOfEachKindOfLease) {
  struct LineageCase {
    const char* what;
    LeaseInput input;
    const char* source;
    bool has_rate;
    std::optional<std::string> solver;
  };
  LeaseInput legacy = standard_lease();
  legacy.financial.rate_source.reset();
  const LineageCase cases[] = {
      {"short-term exemption", short_term_lease(), "notApplicableExpensed", false, std::nullopt},
      {"no rate source recorded", legacy, "legacyUnrecorded", true, std::nullopt},
      {"implicit rate solved", implicit_rate_lease(), "implicitCalculated", true, "implicit-rate-bisection-v1"},
  };
  for (const LineageCase& c : cases) {
    auto sealed = seal_lease_result("lease-1", c.input, kCompany, august_clock());
    ASSERT_TRUE(sealed.ok()) << c.what << ": " << sealed.error();
    EXPECT_EQ(sealed->provenance.applied_rate_source, c.source) << c.what;
    EXPECT_EQ(sealed->provenance.applied_periodic_rate.has_value(), c.has_rate) << c.what;
    EXPECT_EQ(sealed->provenance.implicit_rate_solver_revision, c.solver) << c.what;
  }
}

// An id with white space around it is neither trimmed nor refused. The provenance must hold it
// unchanged, because verification compares ids exactly and treats a trailing space as another
// record.
TEST(SealLeaseResultTest, IdsKeptAsGivenAndFrameworkTakenFromTheCompany) {
  LeaseInput input = standard_lease();
  input.framework = AccountingFramework::kIfrsSme;
  const LeaseCalculationContext context{" company-7\t", 2, AccountingFramework::kFullIfrs};
  auto sealed = seal_lease_result(" lease-1 ", input, context, august_clock());
  ASSERT_TRUE(sealed.ok()) << sealed.error();
  EXPECT_EQ(sealed->provenance.source_record_id, " lease-1 ");
  EXPECT_EQ(sealed->provenance.source_company_id, " company-7\t");
  EXPECT_EQ(sealed->input.framework, AccountingFramework::kFullIfrs);
  EXPECT_EQ(sealed->provenance.accounting_framework, AccountingFramework::kFullIfrs);
  // The label belongs to the calculated result, so it shows that the company's framework was in
  // place before the calculation and not just written into the sealed input afterwards.
  EXPECT_EQ(sealed->result.classification.framework_label, "IFRS 16");
}

TEST(SealLeaseResultTest, ResealingLaterChangesOnlyTheTime) {
  using namespace std::chrono;
  const tolvar::FixedClock first = august_clock();
  // A full second is needed for the stored text to be sure to change, since fractions are dropped:
  // 09:15:42 becomes 09:15:43.
  const tolvar::FixedClock second(first.now() + seconds(1));
  auto a = seal_lease_result("lease-1", implicit_rate_lease(), kCompany, first);
  auto b = seal_lease_result("lease-1", implicit_rate_lease(), kCompany, second);
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_EQ(b->provenance.calculated_at_utc, "2026-08-03T09:15:43Z");
  LeaseResultProvenance b_at_a_time = b->provenance;
  b_at_a_time.calculated_at_utc = a->provenance.calculated_at_utc;
  EXPECT_EQ(b_at_a_time, a->provenance);
  EXPECT_EQ(b->result, a->result);
  EXPECT_EQ(b->input, a->input);
}

// The register file keeps amounts as 64-bit floats: an amount with more digits than a
// float carries is calculated and sealed as the file will hold it, so the stored input
// still reproduces the stored result and its fingerprint after any number of saves.
TEST(SealLeaseResultTest, AmountsAreSealedAsTheRegisterHoldsThem) {
  struct AmountCase {
    const char* cash_price;
    const char* why;
  };
  const AmountCase cases[] = {
      {"250000.1234567890123456789", "more digits than a float carries"},
      {"403.2258064516129", "the shortest digits of a float (100000 / 248) that one file trip moves"},
      {"250000.00", "whole cents: kept as they are"},
  };
  for (const AmountCase& c : cases) {
    LeaseInput input = standard_lease();
    input.financial.cash_price_of_asset = D(c.cash_price);
    auto sealed = seal_lease_result("lease-1", input, kCompany, august_clock());
    ASSERT_TRUE(sealed.ok()) << c.why << ": " << sealed.error();
    const Decimal stored = *sealed->input.financial.cash_price_of_asset;
    // The sealed amount may differ from the given one by float precision. Near 250000 neighbouring
    // 64-bit floats lie 2^-35, about 0.00000000003, apart, so the bound leaves room for several
    // steps but would catch a rounding to cents.
    auto drift = stored.sub(D(c.cash_price));
    ASSERT_TRUE(drift.ok());
    EXPECT_LT(drift->abs(), D("0.000000001")) << c.why << ": " << stored.to_string();

    LeaseRecord record = sealing_test::stored_record("lease-1", kCompany, *sealed);
    // Each round starts from the record the previous one read back, so a shift of one float step
    // per save would add up and show.
    for (int save = 0; save < 3; ++save) {
      ASSERT_TRUE(reads_back_unchanged(record)) << c.why << ", save " << save;
      auto again = read_lease_record(tolvar::parse_json_strict(tolvar::write_json_pretty(to_json_value(record))).value());
      ASSERT_TRUE(again.ok());
      record = *again;
    }
    // Computed afresh from the reloaded record. If it differed from the value sealed before the
    // first save, verification would report the inputs as changed.
    EXPECT_EQ(*input_fingerprint(record), sealed->provenance.calculation_input_fingerprint) << c.why;
  }
  EXPECT_EQ(*seal_ok_cash_price("250000.00"), D("250000.00"));
}

// Sealing keeps no state: several leases sealed at once give what they give one by one.
TEST(SealLeaseResultTest, SealsRunningAtOnceAgreeWithSealsOneByOne) {
  const std::vector<LeaseInput> inputs = {standard_lease(), in_advance(standard_lease()), implicit_rate_lease(),
                                          short_term_lease(), with_term_months(standard_lease(), 120),
                                          in_advance(with_term_months(implicit_rate_lease(), 36))};
  std::vector<tolvar::Result<SealedLeaseCalculation>> alone;
  for (const LeaseInput& input : inputs) alone.push_back(seal_lease_result("lease-1", input, kCompany, august_clock()));
  // Sized before the threads start, so its elements do not move while they run. Each thread writes
  // only the element with its own index, which is why no lock is needed. A slot stays empty until
  // its thread has sealed.
  std::vector<std::optional<tolvar::Result<SealedLeaseCalculation>>> together(inputs.size());
  {
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      // The index is captured by value because the loop variable moves on while the thread runs.
      // The two vectors are captured by reference and outlive the threads.
      threads.emplace_back([&, i] { together[i] = seal_lease_result("lease-1", inputs[i], kCompany, august_clock()); });
    }
    // Joining must come before the slots are read, and before the vector of threads is destroyed:
    // the destructor of a thread that is still joinable ends the program.
    for (std::thread& t : threads) t.join();
  }
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    ASSERT_TRUE(alone[i].ok() && together[i]->ok()) << i << ": " << (alone[i].ok() ? "" : alone[i].error());
    EXPECT_EQ((*together[i])->provenance, alone[i]->provenance) << i;
    EXPECT_EQ((*together[i])->result, alone[i]->result) << i;
  }
}

// The applied-rate evidence must agree with the input and the classification; these
// checks guard against an engine whose evidence contradicts what it calculated.
TEST(SealCompiledResultTest, EvidenceChecks) {
  struct EvidenceCase {
    const char* what;
    bool expensed;
    std::optional<RateSource> input_source;
    AppliedRateEvidence evidence;
    std::string sentence;  // empty: sealed
  };
  // Has trailing zeros so that a sealed row shows the conversion to canonical text, 0.0100 to
  // 0.01.
  const auto rate = std::optional<Decimal>(D("0.0100"));
  const std::optional<std::string> bisection = "implicit-rate-bisection-v1";
  using S = AppliedRateSource;
  const auto ev = [](S source, std::optional<Decimal> periodic_rate, std::optional<std::string> solver) {
    return AppliedRateEvidence{source, std::move(periodic_rate), std::move(solver)};
  };
  // An expensed result must carry notApplicableExpensed, no rate and no solver, even though the
  // input names a borrowing rate. For a capitalised one the source is compared before a rate is
  // looked for: the row reported as expensed lacks a rate too, yet the contradiction is what is
  // reported. A calculated rate needs the exact bisection revision, and a borrowing rate may not
  // name a solver.
  const EvidenceCase cases[] = {
      {"expensed, clean", true, RateSource::kIncrementalBorrowing, ev(S::kNotApplicableExpensed, std::nullopt, std::nullopt), ""},
      {"expensed with a capitalised source", true, RateSource::kIncrementalBorrowing,
       ev(S::kIncrementalBorrowing, std::nullopt, std::nullopt), kSealExpensedEvidence},
      {"expensed with a rate", true, RateSource::kIncrementalBorrowing, ev(S::kNotApplicableExpensed, rate, std::nullopt),
       kSealExpensedEvidence},
      {"expensed with a solver", true, RateSource::kIncrementalBorrowing,
       ev(S::kNotApplicableExpensed, std::nullopt, bisection), kSealExpensedEvidence},
      {"contract rate reported as borrowing rate", false, RateSource::kImplicitContract,
       ev(S::kIncrementalBorrowing, rate, std::nullopt),
       "Cannot seal Lease result: engine rate source incrementalBorrowing contradicts prepared input rate source "
       "implicitContract."},
      {"no input source reported as borrowing rate", false, std::nullopt, ev(S::kIncrementalBorrowing, rate, std::nullopt),
       "Cannot seal Lease result: engine rate source incrementalBorrowing contradicts prepared input rate source "
       "legacyUnrecorded."},
      {"capitalised reported as expensed", false, RateSource::kIncrementalBorrowing,
       ev(S::kNotApplicableExpensed, std::nullopt, std::nullopt),
       "Cannot seal Lease result: engine rate source notApplicableExpensed contradicts prepared input rate source "
       "incrementalBorrowing."},
      {"no input source, legacyUnrecorded", false, std::nullopt, ev(S::kLegacyUnrecorded, rate, std::nullopt), ""},
      {"capitalised without a rate", false, RateSource::kIncrementalBorrowing, ev(S::kIncrementalBorrowing, std::nullopt, std::nullopt),
       kSealMissingPeriodicRate},
      {"calculated without a solver", false, RateSource::kImplicitCalculated, ev(S::kImplicitCalculated, rate, std::nullopt),
       kSealSolverRevisionRequired},
      {"calculated with another solver", false, RateSource::kImplicitCalculated,
       ev(S::kImplicitCalculated, rate, "implicit-rate-bisection-v2"), kSealSolverRevisionRequired},
      {"calculated with the bisection solver", false, RateSource::kImplicitCalculated,
       ev(S::kImplicitCalculated, rate, bisection), ""},
      {"borrowing rate naming a solver", false, RateSource::kIncrementalBorrowing,
       ev(S::kIncrementalBorrowing, rate, bisection), kSealSolverRevisionNotAllowed},
  };
  for (const EvidenceCase& c : cases) {
    LeaseInput input = standard_lease();
    input.framework = AccountingFramework::kIfrsSme;
    input.financial.rate_source = c.input_source;
    CompiledLease compiled{sealing_test::payload_result(), c.evidence};
    if (c.expensed) {
      // Starts over from an empty result, as the schedule and balances of payload_result() would
      // not fit an expensed classification. The 12 is the lease term in months.
      compiled.result = LeaseCalculationResult{};
      compiled.result.classification = {Treatment::kExpense, "IFRS for SMEs (Section 20)", {}, 12};
    }
    auto sealed = seal_compiled_result("lease-1", input, compiled, kSmeCompany, august_clock());
    // For a sealed row the provenance must repeat the evidence, with the source in its spelled
    // form and the rate as canonical text, or no rate for the expensed row.
    if (c.sentence.empty()) {
      ASSERT_TRUE(sealed.ok()) << c.what << ": " << sealed.error();
      EXPECT_EQ(sealed->provenance.applied_rate_source, spelling(c.evidence.source)) << c.what;
      EXPECT_EQ(sealed->provenance.applied_periodic_rate,
                c.evidence.periodic_rate ? std::optional<std::string>("0.01") : std::nullopt)
          << c.what << ": canonical text of 0.0100";
    } else {
      ASSERT_FALSE(sealed.ok()) << c.what;
      EXPECT_EQ(sealed.error(), c.sentence) << c.what;
    }
  }
}

}  // namespace
}  // namespace leasedesk
