/*
 * Turns a finished portfolio snapshot into compact JSON and computes the SHA-256 over that same
 * text. The public writer builds one string from top to bottom, and the helpers append their
 * members to the object they are handed, so the order of the calls is the order of the bytes. The
 * hash is taken over those bytes, so renaming a key, moving a line or changing how an amount is
 * written gives another hash for the same figures. The writer only copies the stored hash: fill
 * the snapshot, compute the hash, store it, then write.
 */
#include "portfolio/snapshot_json.h"

#include "records/json_write.h"
#include "native/sha256.h"

namespace leasedesk {

namespace {

// An amount as its exact decimal text inside a JSON string.
std::string exact(const Decimal& amount) { return amount.to_string(); }

void write_included(CompactObject& o, const IncludedLease& lease) {
  o["leaseId"].put(lease.lease_id);
  o["leaseNumber"].put(lease.lease_number);
}

void write_excluded(CompactObject& o, const ExcludedLease& lease) {
  o["leaseId"].put(lease.lease_id);
  o["leaseNumber"].put(lease.lease_number);
  o["code"].put(lease.code);
  // This member and the reason are left out, not written as null, when unset; the code above is
  // always present.
  if (lease.readiness_code) write_readiness_code(o, lease.readiness_code);
  if (lease.reason) o["reason"].put(*lease.reason);
}

void write_liability(CompactObject& o, const LeaseLiabilityRollforward& l) {
  o["opening"].put(exact(l.opening));
  o["additions"].put(exact(l.additions));
  o["interest"].put(exact(l.interest));
  o["remeasurements"].put(exact(l.remeasurements));
  o["payments"].put(exact(l.payments));
  o["principal"].put(exact(l.principal));
  o["derecognition"].put(exact(l.derecognition));
  o["closing"].put(exact(l.closing));
  o["current"].put(exact(l.current));
  o["nonCurrent"].put(exact(l.non_current));
}

void write_net_asset(CompactObject& o, const NetLeaseAssetMovement& a) {
  o["opening"].put(exact(a.opening));
  o["additions"].put(exact(a.additions));
  o["adjustments"].put(exact(a.adjustments));
  o["depreciation"].put(exact(a.depreciation));
  o["derecognition"].put(exact(a.derecognition));
  o["closing"].put(exact(a.closing));
}

void write_lease_controls(CompactObject& o, const LeaseProjectionControls& c) {
  o["liabilityRollforwardDifference"].put(exact(c.liability_rollforward_difference));
  o["paymentInterestPrincipalDifference"].put(exact(c.payment_interest_principal_difference));
  o["currentNonCurrentDifference"].put(exact(c.current_non_current_difference));
  o["netAssetRollforwardDifference"].put(exact(c.net_asset_rollforward_difference));
  o["maturityTotalDifference"].put(exact(c.maturity_total_difference));
  o["blocking"].put(c.blocking);
}

void write_lease_detail(CompactObject& o, const LeaseReportingDetail& d) {
  o["leaseId"].put(d.lease_id);
  o["leaseNumber"].put(d.lease_number);
  o["framework"].put(d.framework);
  o["reportingDate"].put(format_iso_date(d.reporting_date));
  o["periodStart"].put(format_iso_date(d.period_start));
  o["liability"].object([&](CompactObject& inner) { write_liability(inner, d.liability); });
  o["netLeaseAsset"].object([&](CompactObject& inner) { write_net_asset(inner, d.net_lease_asset); });
  // The bands are put directly and come out as JSON numbers, while the liability and asset amounts
  // above are strings. Passing a band amount through `exact` would change the format of the reply.
  o["maturityAnalysis"].put(d.maturity_analysis);
  o["controls"].object([&](CompactObject& inner) { write_lease_controls(inner, d.controls); });
}

void write_expense_detail(CompactObject& o, const ExpenseReportingDetail& d) {
  o["leaseId"].put(d.lease_id);
  o["leaseNumber"].put(d.lease_number);
  o["framework"].put(d.framework);
  o["reportingDate"].put(format_iso_date(d.reporting_date));
  o["periodExpense"].put(exact(d.period_expense));
  o["cashPayments"].put(exact(d.cash_payments));
  o["commitmentMaturity"].put(d.commitment_maturity);
  o["controlsBlocking"].put(d.controls_blocking);
  o["commitmentTotalDifference"].put(exact(d.commitment_total_difference));
}

// A list whose items are objects written by `fill`.
template <class Item, class Fill>
void write_object_list(CompactObject& o, std::string_view key, const std::vector<Item>& items, Fill fill) {
  std::string& out = o.out();
  // The key must be written before the bracket, because the list is pushed by hand into the same
  // string that the parent object writes to.
  o[key];
  out.push_back('[');
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out.push_back(',');
    // Each item has to be closed before the next turn, or the comma would land inside the open
    // object. Two items give `[{...},{...}]` and an empty list gives `[]`, so the key stays in the
    // text even when nothing was excluded.
    CompactObject item(out);
    fill(item, items[i]);
    item.close();
  }
  out.push_back(']');
}

}  // namespace

std::string write_portfolio_snapshot(const PortfolioReportingSnapshot& s) {
  std::string out;
  CompactObject o(out);
  o["companyId"].put(s.company_id);
  o["companyName"].put(s.company_name);
  o["framework"].put(s.framework);
  o["reportingDate"].put(format_iso_date(s.reporting_date));
  o["periodStart"].put(format_iso_date(s.period_start));
  o["currency"].put(s.currency);
  o["scopeComplete"].put(s.scope_complete);
  // The three counts are written as stored and not taken from the lists below, so whoever fills
  // the snapshot must keep them in step.
  o["selectedCount"].put(s.selected_count);
  o["includedCount"].put(s.included_count);
  o["excludedCount"].put(s.excluded_count);
  write_object_list(o, "included", s.included, write_included);
  write_object_list(o, "excluded", s.excluded, write_excluded);
  write_object_list(o, "leaseDetail", s.lease_detail, write_lease_detail);
  write_object_list(o, "expenseDetail", s.expense_detail, write_expense_detail);
  // No key is passed here: this helper, like the ones for the net asset movement and the controls,
  // receives the whole object and places its own output in it.
  write_liability_movement(o, s.liability_movement);
  o["liabilitySplit"].put(s.liability_split);
  write_net_asset_movement(o, s.net_lease_asset_movement);
  o["maturityAnalysis"].put(s.maturity_analysis);
  o["expensePeriodTotal"].put(exact(s.expense_period_total));
  o["expenseCommitmentMaturity"].put(s.expense_commitment_maturity);
  write_reporting_controls(o, s.controls);
  o["snapshotHash"].put(s.snapshot_hash);
  o["netRouPresentation"].put(s.net_rou_presentation);
  o.close();
  return out;
}

std::string snapshot_hash(const PortfolioReportingSnapshot& snapshot) {
  // Works on a copy, so the caller's snapshot keeps its hash. Without the clearing, the result
  // would depend on a hash already stored; with it, hashing before and after `snapshot_hash` is
  // filled gives the same string.
  PortfolioReportingSnapshot unhashed = snapshot;
  unhashed.snapshot_hash.clear();
  return "sha256:" + tolvar::sha256_fingerprint(write_portfolio_snapshot(unhashed));
}

}  // namespace leasedesk
