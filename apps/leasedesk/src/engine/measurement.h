#pragma once
// Measuring a capitalised lease at commencement: the lease liability with the IFRS for
// SMEs Section 20.9 fair-value cap, the finance-charge allocation of a capped
// liability, the right-of-use asset under IFRS 16.24 and the number of periods over
// which it is depreciated.

#include "core/rates.h"
#include "native/result.h"
#include "records/calculation_result.h"
#include "records/lease_input.h"

#include <cstdint>
#include <optional>
#include <span>

namespace leasedesk {

inline constexpr const char* kOwnershipTransferNeedsUsefulLife =
    "Ownership of the asset transfers to the lessee, so the ROU asset must be depreciated over the asset's useful "
    "life (IFRS 16.32 / IFRS for SMEs 20.12). Record the useful life in months.";
inline constexpr const char* kUsefulLifeZero = "Useful life must be at least one month.";
inline constexpr std::uint32_t kMaxUsefulLifeMonths = 1200;

struct InitialLiability {
  Decimal liability;
  // The liability before rounding (the capped amount when the cap binds): the exact
  // balance the schedule carries forward.
  Decimal exact;
  // Set when the Section 20.9 cap binds: the constant periodic rate at which the
  // unpaid flows are worth the capped liability.
  std::optional<Decimal> allocation_rate;
};

// The present value of the unpaid flows at the rate at commencement, rounded to cents.
// Under IFRS for SMEs a fair value (the asset value, rounded) above 0 and below it caps
// the liability, and the allocation rate is derived; its errors are returned.
tolvar::Result<InitialLiability> initial_lease_liability(const LeaseInput& input,
                                                         std::span<const CashFlow> unpaid_flows,
                                                         const Decimal& rate_at_commencement);

// The record of a capped liability's allocation rate: x 100 rounded to 10 places, and
// the effective annual rate in percent rounded to 6 places.
tolvar::Result<FinanceChargeAllocation> finance_charge_allocation(const Decimal& allocation_rate,
                                                                  PaymentInterval interval);

// The right-of-use asset before the payment at commencement: the liability (under
// IFRS for SMEs at most the fair value) plus prepayments and initial direct costs,
// less the lease incentive, plus the restoration cost estimate, rounded. A negative
// component, or a negative result, is refused with its IFRS 16.24 sentence.
tolvar::Result<Decimal> initial_rou_asset(const Decimal& liability, const LeaseInput& input);

// The periods over which the right-of-use asset is depreciated: the schedule periods
// without a useful life (refused when ownership transfers); with one (1 to 1200
// months), its periods when ownership is expected to transfer, else the shorter of the
// two.
tolvar::Result<std::uint32_t> depreciation_horizon(const LeaseInput& input, std::uint32_t periods);

// Ownership of the asset is expected to pass to the lessee: `ownershipTransfer` true,
// or, when it is not recorded, under IFRS for SMEs the SME test's ownership-transfer or
// bargain-purchase answer.
bool ownership_expected_to_transfer(const LeaseInput& input);

// The asset value as a decimal, rounded to cents (0 when it cannot be converted).
Decimal fair_value(const LeaseInput& input);

}  // namespace leasedesk
