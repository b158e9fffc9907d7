/*
 * Builds the company's disclosure in two stages. The first checks the request, decides the scope
 * and projects each included lease, moving a lease whose own controls fail from the included side
 * to the excluded side. The second, `total_and_seal`, works only from the finished lists and
 * counts: it totals the rows, checks those totals by adding the rows again, and takes the hash
 * last. An error at any step abandons the whole snapshot, while a failed control is recorded in
 * it.
 */
#include "portfolio/portfolio_snapshot.h"

#include "engine/checked.h"
#include "engine/maturity.h"
#include "portfolio/lease_projection.h"
#include "portfolio/reporting_scope.h"
#include "portfolio/snapshot_json.h"

#include <algorithm>

namespace leasedesk {

namespace {

template <class Detail>
void sort_details(std::vector<Detail>& details) {
  std::stable_sort(details.begin(), details.end(), [](const Detail& a, const Detail& b) {
    if (a.lease_id != b.lease_id) return a.lease_id < b.lease_id;
    return a.lease_number < b.lease_number;
  });
}

// `total` += each detail's `field`, rounded at the end.
template <class Detail, class Field>
tolvar::Result<Decimal> sum_of(const std::vector<Detail>& details, Field field) {
  // The sum is kept unrounded until the end, so fractions of a cent in the rows add up before they
  // are rounded, instead of being lost row by row.
  Decimal total;
  for (const Detail& d : details) {
    ASSIGN_OR_RETURN(total, total.add(field(d)));
  }
  return total.round_cents();
}

// One entry per company label, each the sum of the rows' bands of exactly that label.
template <class Detail, class Bands>
tolvar::Result<std::vector<MaturityBucket>> bands_by_label(const std::vector<Detail>& details,
                                                          const std::vector<std::string>& labels, Bands bands_of) {
  std::vector<Decimal> sums = zero_amounts(labels.size());
  for (const Detail& d : details) {
    for (const MaturityBucket& band : bands_of(d)) {
      const auto found = std::find(labels.begin(), labels.end(), band.label);
      // A band with an unknown label is left out of the company's bands. For `maturity_analysis`
      // this still shows: the control in `total_and_seal` adds row bands whatever their label, so
      // a stray band of 100.00 leaves a difference of 100.00 and blocks.
      if (found == labels.end()) continue;
      Decimal& sum = sums[static_cast<std::size_t>(found - labels.begin())];
      ASSIGN_OR_RETURN(sum, sum.add(band.lease_liability));
    }
  }
  std::vector<MaturityBucket> out;
  for (std::size_t i = 0; i < labels.size(); ++i) out.push_back({labels[i], sums[i].round_cents()});
  return out;
}

tolvar::Result<Decimal> rounded_gap(const Decimal& a, const Decimal& b) {
  ASSIGN_OR_RETURN(const Decimal gap, a.sub(b));
  return gap.round_cents();
}

}  // namespace

// The framework, both detail lists and the selected, included and excluded counts must be final
// before this call. Figures are assigned, not added to, so a second call starts again from the
// rows. After an error `s` is only partly filled and must be discarded.
tolvar::Status total_and_seal(PortfolioReportingSnapshot& s) {
  const auto& rows = s.lease_detail;
  LiabilityMovement& lm = s.liability_movement;
  ASSIGN_OR_RETURN(lm.opening, sum_of(rows, [](const auto& d) { return d.liability.opening; }));
  ASSIGN_OR_RETURN(lm.additions, sum_of(rows, [](const auto& d) { return d.liability.additions; }));
  ASSIGN_OR_RETURN(lm.interest, sum_of(rows, [](const auto& d) { return d.liability.interest; }));
  ASSIGN_OR_RETURN(lm.remeasurements, sum_of(rows, [](const auto& d) { return d.liability.remeasurements; }));
  ASSIGN_OR_RETURN(lm.payments, sum_of(rows, [](const auto& d) { return d.liability.payments; }));
  ASSIGN_OR_RETURN(lm.principal, sum_of(rows, [](const auto& d) { return d.liability.principal; }));
  ASSIGN_OR_RETURN(lm.derecognition, sum_of(rows, [](const auto& d) { return d.liability.derecognition; }));
  ASSIGN_OR_RETURN(lm.closing, sum_of(rows, [](const auto& d) { return d.liability.closing; }));

  // The total is the rolled-forward closing balance, not the sum of current and non-current. That
  // keeps it independent of the two parts, so the split control below compares separately derived
  // figures.
  s.liability_split.total = lm.closing;
  ASSIGN_OR_RETURN(s.liability_split.current, sum_of(rows, [](const auto& d) { return d.liability.current; }));
  ASSIGN_OR_RETURN(s.liability_split.non_current,
                   sum_of(rows, [](const auto& d) { return d.liability.non_current; }));

  NetLeaseAssetMovement& am = s.net_lease_asset_movement;
  ASSIGN_OR_RETURN(am.opening, sum_of(rows, [](const auto& d) { return d.net_lease_asset.opening; }));
  ASSIGN_OR_RETURN(am.additions, sum_of(rows, [](const auto& d) { return d.net_lease_asset.additions; }));
  ASSIGN_OR_RETURN(am.adjustments, sum_of(rows, [](const auto& d) { return d.net_lease_asset.adjustments; }));
  ASSIGN_OR_RETURN(am.depreciation, sum_of(rows, [](const auto& d) { return d.net_lease_asset.depreciation; }));
  ASSIGN_OR_RETURN(am.derecognition, sum_of(rows, [](const auto& d) { return d.net_lease_asset.derecognition; }));
  ASSIGN_OR_RETURN(am.closing, sum_of(rows, [](const auto& d) { return d.net_lease_asset.closing; }));

  // The labels must come from the same bucket choice as the projections use, since bands are
  // matched by exact label text. IFRS for SMEs takes the three-bucket set.
  const std::vector<std::string> labels = maturity_bucket_labels(s.framework == AccountingFramework::kIfrsSme);
  ASSIGN_OR_RETURN(s.maturity_analysis,
                   bands_by_label(rows, labels, [](const LeaseReportingDetail& d) -> const auto& { return d.maturity_analysis; }));
  ASSIGN_OR_RETURN(s.expense_period_total,
                   sum_of(s.expense_detail, [](const ExpenseReportingDetail& d) { return d.period_expense; }));
  ASSIGN_OR_RETURN(s.expense_commitment_maturity,
                   bands_by_label(s.expense_detail, labels,
                                  [](const ExpenseReportingDetail& d) -> const auto& { return d.commitment_maturity; }));

  // The controls re-add the rows independently of the totals above.
  ReportingControls& c = s.controls;
  // Widening the first operand to a signed 64-bit integer makes the whole subtraction signed, so a
  // surplus shows as a negative number instead of wrapping. With 5 selected, 4 included and 2
  // excluded the difference is -1.
  c.selected_equals_included_plus_excluded_difference =
      Decimal::from_int(static_cast<std::int64_t>(s.selected_count) - s.included_count - s.excluded_count);
  Decimal closing_rows;
  Decimal asset_rows;
  Decimal band_rows;
  for (const LeaseReportingDetail& d : rows) {
    ASSIGN_OR_RETURN(closing_rows, closing_rows.add(d.liability.closing));
    ASSIGN_OR_RETURN(asset_rows, asset_rows.add(d.net_lease_asset.closing));
    for (const MaturityBucket& band : d.maturity_analysis) {
      ASSIGN_OR_RETURN(band_rows, band_rows.add(band.lease_liability));
    }
  }
  ASSIGN_OR_RETURN(const Decimal band_totals, bands_total(s.maturity_analysis));
  // The row sum is unrounded and the total is in cents, so the gap is rounded before it is tested
  // for zero. Otherwise a harmless fraction such as 0.004 would block the report.
  ASSIGN_OR_RETURN(c.liability_detail_equals_total_difference, rounded_gap(closing_rows, s.liability_split.total));
  ASSIGN_OR_RETURN(c.net_asset_detail_equals_total_difference, rounded_gap(asset_rows, am.closing));
  // Both parts were rounded separately, so fractional rows could fail here. Parts of 10.004 and
  // 10.004 round to 20.00 together, while a closing sum of 20.008 rounds to 20.01, a difference of
  // -0.01.
  ASSIGN_OR_RETURN(const Decimal split, s.liability_split.current.add(s.liability_split.non_current));
  ASSIGN_OR_RETURN(c.current_non_current_difference, rounded_gap(split, s.liability_split.total));
  ASSIGN_OR_RETURN(c.maturity_detail_equals_total_difference, rounded_gap(band_rows, band_totals));
  // `build_portfolio_snapshot` keeps blocking details out of both lists, so this stays false on
  // that path. It matters when the lists are filled by another caller.
  c.any_included_lease_blocking =
      std::any_of(rows.begin(), rows.end(), [](const LeaseReportingDetail& d) { return d.controls.blocking; }) ||
      std::any_of(s.expense_detail.begin(), s.expense_detail.end(),
                  [](const ExpenseReportingDetail& d) { return d.controls_blocking; });
  c.blocking = !c.selected_equals_included_plus_excluded_difference.is_zero() ||
               !c.liability_detail_equals_total_difference.is_zero() ||
               !c.net_asset_detail_equals_total_difference.is_zero() || !c.current_non_current_difference.is_zero() ||
               !c.maturity_detail_equals_total_difference.is_zero() || c.any_included_lease_blocking;
  // An exclusion makes the scope incomplete but does not block. With 10 selected, 1 excluded and
  // all differences zero, the snapshot can be released with `scope_complete` false.
  s.scope_complete = s.excluded_count == 0 && !c.blocking;
  // The hash comes last because it is computed from the snapshot itself; a field changed
  // afterwards might no longer agree with it.
  s.snapshot_hash = snapshot_hash(s);
  return {};
}

tolvar::Result<PortfolioReportingSnapshot> build_portfolio_snapshot(std::string_view company_id,
                                                                    const CalendarDate& reporting_date,
                                                                    const CompanyProfile& company,
                                                                    std::span<const LeaseRecord> leases) {
  // This check goes first because it proves the year-end month lies between 1 and 12 before
  // `reporting_year` does date arithmetic with it.
  RETURN_IF_ERROR(check_reporting_request(company, company_id));
  ASSIGN_OR_RETURN(const ReportingYear year, reporting_year(company, reporting_date));
  ASSIGN_OR_RETURN(ReportingScope scope, decide_reporting_scope(company, company_id, leases));

  PortfolioReportingSnapshot s;
  s.company_id = company.id;
  s.company_name = company.name;
  s.framework = company.accounting_framework;
  s.reporting_date = year.reporting_date;
  s.period_start = year.period_start;
  s.selected_count = scope.selected_count;

  for (IncludedLease& lease : scope.included) {
    // The lookup must precede the moves below, which empty `lease.lease_id`. The scope fills this
    // map from the same records it includes, so a miss means the two disagree, and it fails the
    // report instead of dropping a lease.
    const auto found = scope.records_by_id.find(lease.lease_id);
    if (found == scope.records_by_id.end()) return tolvar::fail(included_lease_missing(lease.lease_id));
    const LeaseRecord& record = *found->second;
    // A record without a saved result takes the capitalised branch, matching how
    // `scope_rule_exclusion` judges it.
    const bool expensed = record.result && record.result->classification.treatment == Treatment::kExpense;
    bool blocking = false;
    if (expensed) {
      // An error returned by a projection ends the whole build. Only a projection that succeeds
      // but is marked blocking costs just this one lease.
      ASSIGN_OR_RETURN(ExpenseReportingDetail detail, project_expensed_lease(record, year));
      blocking = detail.controls_blocking;
      if (!blocking) s.expense_detail.push_back(std::move(detail));
    } else {
      ASSIGN_OR_RETURN(LeaseReportingDetail detail, project_capitalised_lease(record, year));
      blocking = detail.controls.blocking;
      if (!blocking) s.lease_detail.push_back(std::move(detail));
    }
    if (blocking) {
      // There is no readiness code to give, since the lease passed verification and failed only on
      // its projection.
      scope.excluded.push_back({std::move(lease.lease_id), std::move(lease.lease_number),
                                ExclusionCode::kProjectionControlFailure, std::nullopt,
                                std::string(expensed ? kExpenseProjectionFailed : kCapitalisedProjectionFailed)});
    } else {
      s.included.push_back(std::move(lease));
    }
  }
  s.excluded = std::move(scope.excluded);
  sort_by_lease(s.included);
  // The list arrived sorted, but control failures were appended at its end. Excluded leases B and
  // D followed by a failed C become B, C, D.
  sort_by_lease(s.excluded);
  sort_details(s.lease_detail);
  sort_details(s.expense_detail);
  // Counted after projection, because a lease may have changed sides. From 5 selected, a scope of
  // 4 included and 1 excluded becomes 3 and 2 after one control failure, still 5 together.
  s.included_count = static_cast<std::uint32_t>(s.included.size());
  s.excluded_count = static_cast<std::uint32_t>(s.excluded.size());
  RETURN_IF_ERROR(total_and_seal(s));
  return s;
}

}  // namespace leasedesk
