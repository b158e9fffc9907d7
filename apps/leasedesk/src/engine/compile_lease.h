#pragma once
// The engine's entry: a lease input in, its calculation result and the evidence of
// the discount rate applied out. Pure: reads no file, keeps nothing between calls;
// the first failure is returned as one sentence and nothing partial is returned.

#include "engine/commencement_rate.h"
#include "native/result.h"
#include "records/calculation_result.h"
#include "records/lease_input.h"

#include <cstdint>

namespace leasedesk {

inline constexpr const char* kPaymentNotPositive = "Payment amount must be greater than zero.";
inline constexpr const char* kLeaseShorterThanAMonth =
    "Lease term must be at least one month; this contract ends within its first month.";
inline constexpr const char* kExpectedInflationElectionRefused =
    "The Section 20.15(b) expected-inflation election is available only for an IFRS for SMEs operating lease.";
inline constexpr const char* kHorizonWithModificationsOrMigration =
    "A useful-life depreciation horizon that differs from the lease term cannot yet be combined with lease "
    "modifications or migration balances. Remove the modifications/migration or the useful-life input.";
inline constexpr const char* kCommencementRateBelowZero = "Borrowing rate cannot be negative.";

struct CompiledLease {
  LeaseCalculationResult result;
  AppliedRateEvidence evidence;
};

// Checks the numbers, the payment amount (above zero), the start and contract end
// dates and the lease term (at least one month), classifies the lease, and calculates
// it. The caller has set the input's framework to the company's;
// `financial_year_end_month` is the company's.
tolvar::Result<CompiledLease> compile_lease_input(const LeaseInput& input, std::uint32_t financial_year_end_month);

// The calculation of a classified input: the expensed branch (straight-line or
// as-incurred expense) or the capitalised branch (rate, cash flows, liability,
// right-of-use asset, take-on of imported balances, depreciation horizon, the
// amortisation schedule, journals, and the disclosure detail at the first reporting
// date after `financial_year_end_month` with the maturity analysis and the note).
// Called by compile_lease_input.
tolvar::Result<CompiledLease> calculate_lease(const LeaseInput& input, const ClassificationResult& classification,
                                              std::uint32_t financial_year_end_month);

}  // namespace leasedesk
