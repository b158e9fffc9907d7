#pragma once
// The journal entries of a capitalised lease: the initial recognition at commencement
// (or the take-on of imported balances), then for each schedule row the entries it
// calls for, in this order: early termination or decrease in scope, remeasurement,
// the period's payment, contingent rent, depreciation.

#include "core/decimal.h"
#include "records/calculation_result.h"
#include "records/lease_input.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace leasedesk {

// The account that takes up the difference between an imported right-of-use asset and
// an imported lease liability in the take-on entry.
inline constexpr const char* kTakeOnDifferenceAccount = "Retained earnings";

struct JournalSource {
  const LeaseInput* input = nullptr;
  // At commencement; for a lease with imported balances, the balances at import.
  Decimal initial_liability;
  Decimal initial_rou;
  // The sum of the cash flows at commencement (period 0).
  Decimal payment_at_commencement;
  // The final schedule rows (after modifications), in period order.
  std::span<const AmortizationRow> rows;
  // The row that opens at imported balances. The entries then start with the take-on
  // (the imported asset and liability, the difference to retained earnings, no cash
  // at commencement: that was paid before the import and lies inside the balances)
  // and continue with the rows from this period on; the rows before it are history
  // already in the books.
  std::optional<std::uint32_t> take_on_period;
};

// Every entry balances when the rows are whole cents, as the schedule makes them. An
// amount that a row shows below zero (the capital of a rent-free period, when interest
// accrues and nothing is paid) is posted as its magnitude on the other side, so no
// line carries a negative debit or credit. A reduction of the liability larger than the
// asset left takes the asset to zero and credits the rest to "Gain on lease
// modification", as the schedule holds the asset at zero. Cannot fail.
std::vector<JournalEntry> build_journals(const JournalSource& source);

// The title of a remeasurement entry: "Remeasurement — " and the label of the type
// ("Lease remeasurement" without one).
std::string remeasurement_title(const std::optional<LeaseModificationType>& type);

}  // namespace leasedesk
