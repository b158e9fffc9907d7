#pragma once
// Taking on a lease in mid-life: the checks of its import date and balances, the
// schedule period in which the balances replace the calculated ones, and the level
// payments that carry the imported liability to the end of the lease: the contractual
// ones at the rate they imply, or one level payment.

#include "core/rates.h"
#include "native/result.h"
#include "records/lease_input.h"

#include <cstdint>
#include <optional>
#include <span>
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
  // The regular payment from the take-on row on, when the rows pay one level amount.
  Decimal level_payment;
  // Escalating, indexed or custom payments: the rows from the take-on on pay the
  // lease's own cash flows and charge this periodic rate, at which those payments are
  // worth exactly the liability at import. None: the level payment.
  std::optional<Decimal> contractual_rate;
  // "Historical import — liability 50000.00, ROU 45000.00 at 2024-07-15"
  std::string note;
};

// Plans the take-on of the input's migration balances (the input must carry them) for a
// lease of `periods` schedule periods whose rows after the take-on charge interest at
// `row_rate`, with `terminal` (balloon and guaranteed residual) due in the last
// period, and whose cash flows are `flows` (terminal amount included). The import
// period is the period of the import date, and the final period for a date after the
// last period's end (up to the contract end date), so the balances are never left
// untaken. A level lease's rows then pay a level payment that carries the liability at
// import, less the present value of the terminal amount, over the remaining periods.
// A lease whose payments are not level keeps paying them: the liability at import is
// carried at the rate, searched like the implicit rate, at which the cash flows of the
// take-on row and after are worth it. When no rate in that search's bounds does, the
// level payment stands in for them and the note says so.
tolvar::Result<TakeOn> plan_take_on(const LeaseInput& input, std::uint32_t periods, const Decimal& row_rate,
                                    const Decimal& terminal, std::span<const CashFlow> flows);

}  // namespace leasedesk
