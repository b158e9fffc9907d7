#pragma once
// Taking on a lease in mid-life: the checks of its import date and balances, the
// schedule period in which the balances replace the calculated ones, and the level
// payment that carries the imported liability to the end of the lease.

#include "native/result.h"
#include "records/lease_input.h"

#include <cstdint>
#include <string>

namespace leasedesk {

inline constexpr const char* kImportBeforeStart = "Import date must be on or after the lease start date.";
inline constexpr const char* kImportAfterEnd = "Import date must be on or before the contract end date.";
inline constexpr const char* kImportLiabilityNotPositive = "Liability at import must be greater than zero.";
inline constexpr const char* kImportRouNegative = "ROU asset at import cannot be negative.";

struct TakeOn {
  // The schedule row that opens at the imported balances.
  std::uint32_t period = 0;
  Decimal liability;
  Decimal rou;
  // The regular payment from the take-on row on.
  Decimal level_payment;
  // "Historical import — liability 50000.00, ROU 45000.00 at 2024-07-15"
  std::string note;
};

// Plans the take-on of the input's migration balances (the input must carry them) for a
// lease of `periods` schedule periods whose rows after the take-on charge interest at
// `row_rate`, with `terminal` (balloon and guaranteed residual) due in the last
// period. The import period is the period of the import date, and the final period
// for a date after the last period's end (up to the contract end date), so the
// balances are never left untaken. The level payment carries the liability at import,
// less the present value of the terminal amount, over the remaining periods.
tolvar::Result<TakeOn> plan_take_on(const LeaseInput& input, std::uint32_t periods, const Decimal& row_rate,
                                    const Decimal& terminal);

}  // namespace leasedesk
