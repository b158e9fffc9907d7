#pragma once
// The periodic discount rate applied at commencement and the evidence of where it came
// from: the rate implicit in the lease (solved from the cash price) when the input asks
// for it, otherwise the annual borrowing rate per payment period.

#include "native/result.h"
#include "records/lease_input.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace leasedesk {

inline constexpr const char* kImplicitRateNeedsCashPrice =
    "Persona A (implicit rate, calculated) requires a cash price of the underlying asset.";
// Names the method by which a calculated implicit rate was found.
inline constexpr const char* kImplicitRateSolverRevision = "implicit-rate-bisection-v1";

// Where the rate applied at commencement came from.
enum class AppliedRateSource : std::uint8_t {
  kNotApplicableExpensed,
  kImplicitCalculated,
  kImplicitContract,
  kIncrementalBorrowing,
  kLegacyUnrecorded,
};
inline constexpr std::array<std::string_view, 5> kAppliedRateSourceSpellings = {
    "notApplicableExpensed", "implicitCalculated", "implicitContract", "incrementalBorrowing", "legacyUnrecorded"};
inline std::string_view spelling(AppliedRateSource source) {
  return kAppliedRateSourceSpellings[static_cast<std::size_t>(source)];
}

// Returned beside every calculation result (not part of its JSON) for sealing.
struct AppliedRateEvidence {
  AppliedRateSource source = AppliedRateSource::kNotApplicableExpensed;
  // The periodic rate at commencement, before any cap or modification.
  std::optional<Decimal> periodic_rate;
  std::optional<std::string> solver_revision;

  bool operator==(const AppliedRateEvidence&) const = default;
};

// None unless `rateSource` is "implicitCalculated"; then the periodic rate at which the
// cash flows (unguaranteed residual value included, commencement payment undiscounted)
// are worth the cash price, unrounded. Errors: no cash price, the cash-flow checks,
// and the bisection's bracket and convergence sentences.
tolvar::Result<std::optional<Decimal>> solve_implicit_rate(const LeaseInput& input);
tolvar::Result<std::optional<Decimal>> solve_implicit_rate(const LeaseInput& input, std::uint32_t periods);

// The implicit rate when there is one, else the borrowing rate percent per period.
Decimal periodic_rate_at_commencement(const LeaseInput& input, const std::optional<Decimal>& implicit_rate);

// The evidence of a capitalised lease: the source named by `rateSource`
// ("legacyUnrecorded" without one), the rate at commencement, and the solver revision
// for a calculated implicit rate.
AppliedRateEvidence capitalised_rate_evidence(const LeaseInput& input, const Decimal& rate_at_commencement);
// The evidence of an expensed lease: no rate, no solver.
AppliedRateEvidence expensed_rate_evidence();

}  // namespace leasedesk
