#include "engine/checked.h"
#include "engine/lease_periods.h"
#include "engine/maturity.h"
#include "portfolio/lease_projection.h"

namespace leasedesk {

namespace {
// The account an expensed lease's journals book its expense to (exact text).
constexpr std::string_view kLeaseExpenseAccount = "Lease expense";
}  // namespace

tolvar::Result<ExpenseReportingDetail> project_expensed_lease(const LeaseRecord& record, const ReportingYear& year) {
  const LeaseInput& input = record.input;
  ASSIGN_OR_RETURN(const CalendarDate start, parse_iso_date(input.contract.start_date));
  ASSIGN_OR_RETURN(const CalendarDate end, parse_iso_date(input.contract.contract_end_date));
  ASSIGN_OR_RETURN(const std::uint32_t term, lease_term_months(start, end));
  const FinancialTerms& terms = input.financial;
  const std::uint32_t m = months_per_period(terms.payment_interval);
  const std::uint32_t periods = schedule_periods(term, terms.payment_interval);
  const bool in_advance = pays_in_advance(terms);
  const bool three_buckets = input.framework == AccountingFramework::kIfrsSme;
  const CalendarDate& rd = year.reporting_date;

  ExpenseReportingDetail d;
  d.lease_id = record.id;
  d.lease_number = input.contract.lease_number;
  d.framework = input.framework;
  d.reporting_date = rd;

  // Journal entry n books period n.
  Decimal expense;
  if (record.result) {
    const std::vector<JournalEntry>& journals = record.result->journals;
    for (std::uint32_t n = 1; n <= periods && n <= journals.size(); ++n) {
      if (!year.contains(period_last_day(start, n, m))) continue;
      for (const JournalLine& line : journals[n - 1].lines) {
        if (line.account != kLeaseExpenseAccount) continue;
        ASSIGN_OR_RETURN(expense, expense.add(line.debit));
      }
    }
  }
  d.period_expense = expense.round_cents();

  const std::vector<std::string> labels = maturity_bucket_labels(three_buckets);
  std::vector<Decimal> bands = zero_amounts(labels.size());
  Decimal cash;
  Decimal remaining;
  for (std::uint32_t n = 1; n <= periods; ++n) {
    // In arrears payment n falls on the last day of period n; in advance on the first
    // day of period n (the day after period n - 1 ends), as the lease's own journals
    // book it. Dating it a period later would drop the payment at commencement from the
    // cash of its year and list one after the lease has ended as a commitment.
    const CalendarDate paid = period_end_date(start, in_advance ? n - 1 : n, m, in_advance);
    if (year.contains(paid)) {
      ASSIGN_OR_RETURN(cash, cash.add(terms.payment_amount));
    } else if (paid > rd) {
      Decimal& band = bands[payment_band(paid, rd, three_buckets)];
      ASSIGN_OR_RETURN(band, band.add(terms.payment_amount));
      ASSIGN_OR_RETURN(remaining, remaining.add(terms.payment_amount));
    }
  }
  d.cash_payments = cash.round_cents();
  for (std::size_t i = 0; i < labels.size(); ++i) d.commitment_maturity.push_back({labels[i], bands[i].round_cents()});
  ASSIGN_OR_RETURN(const Decimal commitment_total, bands_total(d.commitment_maturity));
  ASSIGN_OR_RETURN(const Decimal gap, commitment_total.sub(remaining.round_cents()));
  d.commitment_total_difference = gap.round_cents();
  d.controls_blocking = !d.commitment_total_difference.is_zero();
  return d;
}

}  // namespace leasedesk
