/*
 * Appends reporting members to a compact object that the caller has opened and must close itself.
 * Amounts pass through one helper that turns each decimal into text before it is put, which keeps
 * its scale, while flags and the readiness code are put as they are. The figures are written as
 * given: nothing here adds up a movement or tests a control.
 */
#include "records/reporting_members.h"

namespace leasedesk {
namespace {

// An amount as its exact decimal text inside a JSON string.
std::string exact(const Decimal& amount) { return amount.to_string(); }

}  // namespace

void write_readiness_code(CompactObject& object, std::optional<ReadinessCode> code) {
  object["readinessCode"].put(code);
}

// The callback runs on a nested object, so these keys land inside the member and not beside it.
void write_net_asset_movement(CompactObject& object, const NetLeaseAssetMovement& m) {
  object["netLeaseAssetMovement"].object([&](CompactObject& o) {
    o["opening"].put(exact(m.opening));
    o["additions"].put(exact(m.additions));
    o["adjustments"].put(exact(m.adjustments));
    o["depreciation"].put(exact(m.depreciation));
    o["derecognition"].put(exact(m.derecognition));
    o["closing"].put(exact(m.closing));
  });
}

// `principal` and `closing` are copied from the record, not derived from the other amounts, so the
// caller must fill in all eight consistently.
void write_liability_movement(CompactObject& object, const LiabilityMovement& m) {
  object["liabilityMovement"].object([&](CompactObject& o) {
    o["opening"].put(exact(m.opening));
    o["additions"].put(exact(m.additions));
    o["interest"].put(exact(m.interest));
    o["remeasurements"].put(exact(m.remeasurements));
    o["payments"].put(exact(m.payments));
    o["principal"].put(exact(m.principal));
    o["derecognition"].put(exact(m.derecognition));
    o["closing"].put(exact(m.closing));
  });
}

void write_reporting_controls(CompactObject& object, const ReportingControls& c) {
  object["controls"].object([&](CompactObject& o) {
    o["selectedEqualsIncludedPlusExcludedDifference"].put(exact(c.selected_equals_included_plus_excluded_difference));
    o["liabilityDetailEqualsTotalDifference"].put(exact(c.liability_detail_equals_total_difference));
    o["netAssetDetailEqualsTotalDifference"].put(exact(c.net_asset_detail_equals_total_difference));
    o["currentNonCurrentDifference"].put(exact(c.current_non_current_difference));
    o["maturityDetailEqualsTotalDifference"].put(exact(c.maturity_detail_equals_total_difference));
    // The two flags are put as booleans, unlike the amounts above, and are not derived from the
    // differences here.
    o["anyIncludedLeaseBlocking"].put(c.any_included_lease_blocking);
    o["blocking"].put(c.blocking);
  });
}

}  // namespace leasedesk
