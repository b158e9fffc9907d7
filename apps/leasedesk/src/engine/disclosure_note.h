#pragma once
// The disclosure note of a capitalised lease: one paragraph for the notes to the
// financial statements with the initial measurement, the term, the discount rate,
// the payment terms, the depreciation basis, the finance-charge allocation of a
// capped liability, contingent rent, the figures at the first reporting date and the
// maturity analysis.

#include "native/result.h"
#include "records/calculation_result.h"
#include "records/lease_input.h"

#include <optional>
#include <span>
#include <string>

namespace leasedesk {

struct NoteSource {
  const LeaseInput* input = nullptr;
  const ClassificationResult* classification = nullptr;
  // At commencement; for imported balances, the balances at import.
  Decimal initial_liability;
  Decimal initial_rou;
  const LeaseDisclosureDetail* detail = nullptr;
  // The result's maturity analysis.
  std::span<const MaturityBucket> maturity;
  const FinanceChargeAllocation* allocation = nullptr;
  // The periodic discount rate at commencement.
  Decimal periodic_rate;
  std::span<const AmortizationRow> rows;
  // The row that opens at imported balances: the reporting date is read against the
  // rows from it on.
  std::optional<std::uint32_t> take_on_period;
};

// Fails only when an amount leaves the decimal range.
Result<std::string> build_disclosure_note(const NoteSource& source);

}  // namespace leasedesk
