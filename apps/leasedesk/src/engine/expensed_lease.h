#pragma once
// An expensed lease (a short-term or low-value exemption, or an IFRS for SMEs operating
// lease): the total contractual payments spread straight-line over the payment periods
// with cumulative cent rounding, or expensed as incurred under the IFRS for SMEs
// Section 20.15(b) election; one journal entry per period with the accrual that takes
// up the difference to the cash paid; and the note on the expense. Modifications
// change the cash from their period on, and the straight-line expense of the periods
// left spreads what is still to be expensed.

#include "native/result.h"
#include "records/calculation_result.h"
#include "records/lease_input.h"

#include <cstdint>
#include <string>
#include <vector>

namespace leasedesk {

struct ExpensedLease {
  // One entry per payment period, "Period 1" to "Period n".
  std::vector<JournalEntry> journals;
  std::string note;
};

// The expense of the input over `periods` payment periods (n >= 1; a modification may
// move the last). Errors: the whole-cents check, the cash-flow checks, the
// modifications' (expensed_cash_terms) and the per-period payment's.
tolvar::Result<ExpensedLease> calculate_expensed_lease(const LeaseInput& input,
                                                       const ClassificationResult& classification,
                                                       std::uint32_t periods);

}  // namespace leasedesk
