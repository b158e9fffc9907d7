#include "engine/checked.h"
#include "engine/lease_periods.h"
#include "engine/maturity.h"
#include "engine/schedule_at_date.h"
#include "portfolio/lease_projection.h"

#include <algorithm>

namespace leasedesk {

namespace {

// Sums of the rows over the year and after it.
struct RowSums {
  Decimal interest;
  Decimal remeasurements;
  Decimal rou_adjustments;
  Decimal liability_derecognition;
  Decimal rou_derecognition;
  Decimal depreciation;
  Decimal payments;
  Decimal principal;
  Decimal interest_paid;
  Decimal remaining_payments;
};

tolvar::Status add_to(Decimal& sum, const Decimal& amount) {
  ASSIGN_OR_RETURN(sum, sum.add(amount));
  return {};
}

tolvar::Status add_to(Decimal& sum, const std::optional<Decimal>& amount) {
  if (!amount) return {};
  return add_to(sum, *amount);
}

const Decimal kCent = decimal_constant(1, 2);

tolvar::Result<RowSums> sum_rows(std::span<const AmortizationRow> rows, const CalendarDate& start,
                                 const ReportingYear& year, std::uint32_t m, bool in_advance) {
  RowSums s;
  for (const AmortizationRow& row : rows) {
    const CalendarDate ended = period_last_day(start, row.period, m);
    const CalendarDate paid = period_end_date(start, row.period, m, in_advance);
    if (year.contains(ended)) {
      RETURN_IF_ERROR(add_to(s.interest, row.interest_expense));
      // A remeasurement below a cent is rounding noise of the schedule, not a movement.
      if (row.remeasurement_adjustment && row.remeasurement_adjustment->abs() >= kCent) {
        RETURN_IF_ERROR(add_to(s.remeasurements, *row.remeasurement_adjustment));
        RETURN_IF_ERROR(add_to(s.rou_adjustments, *row.remeasurement_adjustment));
      }
      RETURN_IF_ERROR(add_to(s.remeasurements, row.scope_recognition_liability));
      RETURN_IF_ERROR(add_to(s.rou_adjustments, row.scope_recognition_rou));
      RETURN_IF_ERROR(add_to(s.liability_derecognition, row.scope_derecognition_liability));
      RETURN_IF_ERROR(add_to(s.rou_derecognition, row.scope_derecognition_rou));
      RETURN_IF_ERROR(add_to(s.depreciation, row.rou_depreciation));
    }
    if (year.contains(paid)) {
      RETURN_IF_ERROR(add_to(s.payments, row.payment));
      RETURN_IF_ERROR(add_to(s.payments, row.termination_settlement));
      RETURN_IF_ERROR(add_to(s.principal, row.capital_repayment));
      RETURN_IF_ERROR(add_to(s.interest_paid, row.interest_expense));
    } else if (paid > year.reporting_date) {
      RETURN_IF_ERROR(add_to(s.remaining_payments, row.payment));
    }
  }
  return s;
}

Decimal floored_at_zero(const Decimal& amount) { return amount.is_negative() ? Decimal() : amount; }

// The part of the closing liability settled within a year of the reporting date.
tolvar::Result<Decimal> current_liability(std::span<const AmortizationRow> rows, const CalendarDate& start,
                                          const CalendarDate& reporting_date, std::uint32_t m, bool in_advance,
                                          const Decimal& closing) {
  if (!in_advance) {
    ASSIGN_OR_RETURN(const Decimal due, principal_due_within_year(rows, start, reporting_date, m));
    return std::min(due, closing).round_cents();
  }
  ASSIGN_OR_RETURN(const Decimal year_later, balance_at_date(rows, start, add_years(reporting_date, 1), m, true));
  ASSIGN_OR_RETURN(const Decimal settled, closing.sub(year_later));
  return std::min(floored_at_zero(settled).round_cents(), closing);
}

// a + b + ... - c - ..., rounded to cents.
tolvar::Result<Decimal> difference(std::initializer_list<Decimal> plus, std::initializer_list<Decimal> minus) {
  Decimal sum;
  for (const Decimal& d : plus) {
    ASSIGN_OR_RETURN(sum, sum.add(d));
  }
  for (const Decimal& d : minus) {
    ASSIGN_OR_RETURN(sum, sum.sub(d));
  }
  return sum.round_cents();
}

}  // namespace

tolvar::Result<LeaseReportingDetail> project_capitalised_lease(const LeaseRecord& record, const ReportingYear& year) {
  if (!record.result) return tolvar::fail(kProjectionWithoutResult);
  const LeaseCalculationResult& result = *record.result;
  if (result.classification.treatment != Treatment::kCapitalize) return tolvar::fail(kProjectionNotCapitalised);
  if (record.input.migration) return tolvar::fail(kProjectionTakeOn);
  if (result.amortization.empty()) return tolvar::fail(kProjectionEmptySchedule);

  ASSIGN_OR_RETURN(const CalendarDate start, parse_iso_date(record.input.contract.start_date));
  const FinancialTerms& terms = record.input.financial;
  const std::uint32_t m = months_per_period(terms.payment_interval);
  const bool in_advance = pays_in_advance(terms);
  const std::span<const AmortizationRow> rows = result.amortization;
  const CalendarDate& rd = year.reporting_date;
  const CalendarDate& pye = year.prior_year_end;
  const bool three_buckets = record.input.framework == AccountingFramework::kIfrsSme;

  ASSIGN_OR_RETURN(const RowSums sums, sum_rows(rows, start, year, m, in_advance));

  LeaseReportingDetail d;
  d.lease_id = record.id;
  d.lease_number = record.input.contract.lease_number;
  d.framework = record.input.framework;
  d.reporting_date = rd;
  d.period_start = year.period_start;

  LeaseLiabilityRollforward& l = d.liability;
  if (pye >= start) {
    ASSIGN_OR_RETURN(l.opening, balance_at_date(rows, start, pye, m, in_advance));
  }
  Decimal closing;
  if (rd >= start) {
    ASSIGN_OR_RETURN(closing, balance_at_date(rows, start, rd, m, in_advance));
  }
  l.opening = l.opening.round_cents();
  l.closing = closing.round_cents();
  const bool commenced_in_year = start >= year.period_start && start <= rd;
  if (commenced_in_year) l.additions = result.initial_lease_liability.round_cents();
  l.interest = sums.interest.round_cents();
  l.remeasurements = sums.remeasurements.round_cents();
  l.payments = sums.payments.round_cents();
  l.principal = sums.principal.round_cents();
  l.derecognition = sums.liability_derecognition.round_cents();
  if (rd >= start && !closing.is_zero()) {
    ASSIGN_OR_RETURN(l.current, current_liability(rows, start, rd, m, in_advance, l.closing));
    ASSIGN_OR_RETURN(const Decimal rest, l.closing.sub(l.current));
    l.non_current = floored_at_zero(rest).round_cents();
  }

  NetLeaseAssetMovement& a = d.net_lease_asset;
  if (pye >= start) a.opening = rou_carrying_amount_at(rows, start, pye, m, result.initial_rou_asset).round_cents();
  if (rd >= start) a.closing = rou_carrying_amount_at(rows, start, rd, m, result.initial_rou_asset).round_cents();
  if (commenced_in_year) a.additions = result.initial_rou_asset.round_cents();
  a.adjustments = sums.rou_adjustments.round_cents();
  a.depreciation = sums.depreciation.round_cents();
  a.derecognition = sums.rou_derecognition.round_cents();

  ASSIGN_OR_RETURN(d.maturity_analysis, maturity_analysis(rows, start, rd, m, three_buckets, in_advance));
  ASSIGN_OR_RETURN(const Decimal maturity_total, bands_total(d.maturity_analysis));

  LeaseProjectionControls& c = d.controls;
  ASSIGN_OR_RETURN(c.liability_rollforward_difference,
                   difference({l.opening, l.additions, l.interest, l.remeasurements},
                              {l.payments, l.derecognition, l.closing}));
  ASSIGN_OR_RETURN(c.payment_interest_principal_difference,
                   difference({l.payments}, {sums.interest_paid, l.principal}));
  ASSIGN_OR_RETURN(c.current_non_current_difference, difference({l.current, l.non_current}, {l.closing}));
  ASSIGN_OR_RETURN(c.net_asset_rollforward_difference,
                   difference({a.opening, a.additions, a.adjustments}, {a.depreciation, a.derecognition, a.closing}));
  ASSIGN_OR_RETURN(c.maturity_total_difference, difference({maturity_total}, {sums.remaining_payments}));
  c.blocking = !c.liability_rollforward_difference.is_zero() || !c.payment_interest_principal_difference.is_zero() ||
               !c.current_non_current_difference.is_zero() || !c.net_asset_rollforward_difference.is_zero() ||
               !c.maturity_total_difference.is_zero();
  return d;
}

}  // namespace leasedesk
