#pragma once
// Four members of the portfolio reporting snapshot that are records of their own:
// a lease's readiness code, the net lease asset movement, the liability movement
// and the exact-cent controls. Unlike the calculation result, every amount here is
// a JSON string holding the decimal's exact text with its own scale ("1234.50",
// "0.00", "0", "-0.01"); nothing is rounded. Each writer appends one member to the
// compact object the snapshot writer has open. The native side never reads them.

#include "core/decimal.h"
#include "records/enums.h"
#include "records/json_write.h"

#include <optional>

namespace leasedesk {

// Roll-forward of the lease assets over the reporting period.
struct NetLeaseAssetMovement {
  Decimal opening;
  Decimal additions;
  Decimal adjustments;
  Decimal depreciation;
  Decimal derecognition;
  Decimal closing;

  bool operator==(const NetLeaseAssetMovement&) const = default;
};

// Roll-forward of the lease liabilities over the reporting period.
struct LiabilityMovement {
  Decimal opening;
  Decimal additions;
  Decimal interest;
  Decimal remeasurements;
  Decimal payments;
  Decimal principal;
  Decimal derecognition;
  Decimal closing;

  bool operator==(const LiabilityMovement&) const = default;
};

// The exact-cent reconciliation controls: each difference is zero when its
// control holds.
struct ReportingControls {
  Decimal selected_equals_included_plus_excluded_difference;
  Decimal liability_detail_equals_total_difference;
  Decimal net_asset_detail_equals_total_difference;
  Decimal current_non_current_difference;
  Decimal maturity_detail_equals_total_difference;
  bool any_included_lease_blocking = false;
  bool blocking = false;

  bool operator==(const ReportingControls&) const = default;
};

// Member `readinessCode`: the code's spelling, or null when there is none.
void write_readiness_code(CompactObject& object, std::optional<ReadinessCode> code);
// Member `netLeaseAssetMovement` with its six amounts.
void write_net_asset_movement(CompactObject& object, const NetLeaseAssetMovement& movement);
// Member `liabilityMovement` with its eight amounts.
void write_liability_movement(CompactObject& object, const LiabilityMovement& movement);
// Member `controls` with its five amounts and two flags.
void write_reporting_controls(CompactObject& object, const ReportingControls& controls);

}  // namespace leasedesk
