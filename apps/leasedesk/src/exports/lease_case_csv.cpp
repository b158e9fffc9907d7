// The sections of the lease case CSV after LEASE DETAILS, and the whole file.
#include "exports/lease_case_csv.h"

#include "core/calendar.h"
#include "records/text.h"

namespace leasedesk {

namespace {

using Row = std::vector<std::string>;

// `first`, `second`, then empty cells up to `width`.
Row placeholder(std::string_view what, std::size_t width) {
  // The resize pads the row to the header's column count: a width of 15 gives the dash, the text
  // and 13 empty cells. A width below 2 would drop the text.
  Row row{std::string(kEmDash), std::string(what)};
  row.resize(width);
  return row;
}

// The length of one payment period in calendar months, which append_schedule hands to
// period_last_day. The return after the switch serves a stored value outside the three intervals
// and treats it as monthly.
std::uint32_t months_per_period(PaymentInterval interval) {
  switch (interval) {
    case PaymentInterval::kMonthly:
      return 1;
    case PaymentInterval::kQuarterly:
      return 3;
    case PaymentInterval::kAnnually:
      return 12;
  }
  return 1;
}

// The stored start date only in its exact "YYYY-MM-DD" form; anything else leaves
// the period end dates empty.
std::optional<CalendarDate> stored_start_date(std::string_view text) {
  // Ten bytes alone are not enough: "2024-1-05 " has that length too, and the trim comparison
  // turns it away before the parser sees it.
  if (text.size() != 10 || trim_white_space(text).size() != text.size()) return std::nullopt;
  auto parsed = parse_iso_date(text);
  if (!parsed) return std::nullopt;
  return *parsed;
}

std::string remaining_payments_text(const std::optional<std::vector<CustomPaymentEntry>>& payments) {
  std::string text;
  // An absent list and an empty one both give an empty cell.
  if (!payments) return text;
  for (std::size_t i = 0; i < payments->size(); ++i) {
    if (i > 0) text += "; ";
    // Periods 13 and 14 at 1000 each give "P13:1000.00; P14:1000.00". The semicolon keeps the list
    // in one cell without a comma that would need quoting.
    text += "P" + std::to_string((*payments)[i].period) + ":" + decimal_cell((*payments)[i].amount);
  }
  return text;
}

// Adds one row per modification in stored order. The title and header are written even when there
// are none, so the section can be found in each lease's export.
void append_modifications(CsvLines& lines, const LeaseInput& input) {
  const Row header{"Event #",     "Type",          "Effective date",   "Effective from period",
                   "New payment amount", "New borrowing rate (% p.a.)", "New contract end date",
                   "Scope decrease (%)", "Scope increase (%)", "Remaining payments", "Description"};
  lines.emplace_back();
  lines.emplace_back("MODIFICATION HISTORY");
  lines.push_back(csv_row(header));
  if (input.modifications.empty()) {
    lines.push_back(csv_row(placeholder("No modifications recorded", header.size())));
    return;
  }
  for (std::size_t i = 0; i < input.modifications.size(); ++i) {
    const LeaseModification& m = input.modifications[i];
    // The cells must stay in the order of the 11 header columns, as nothing checks the match. The
    // event number is the position in the stored list counted from 1, not a stored id. Absent
    // dates and percents become empty cells, so they can be told from a real zero.
    lines.push_back(csv_row({std::to_string(i + 1), std::string(modification_type_label(m.modification_type)),
                             m.effective_date.value_or(""), std::to_string(m.effective_from_period),
                             decimal_cell(m.new_payment_amount), optional_percent_text(m.new_borrowing_rate_percent),
                             m.new_contract_end_date.value_or(""), optional_percent_text(m.scope_decrease_percent),
                             optional_percent_text(m.scope_increase_percent), remaining_payments_text(m.remaining_payments),
                             guard_csv_text(m.description)}));
  }
}

// Payment plus contingent rent; an overflow (only a corrupt register could hold one)
// leaves the cell empty.
std::string total_cash_outflow(const AmortizationRow& row) {
  auto total = row.payment.add(row.contingent_rent);
  return total ? decimal_cell(*total) : std::string();
}

// Writes the stored amortization rows one to one. The period end date and the total cash outflow
// are the two columns worked out here; the other cells are stored values put into text.
void append_schedule(CsvLines& lines, const LeaseRecord& lease) {
  const Row header{"Period",          "Period label",      "Period end date",   "Opening balance",
                   "Payment",         "Contingent rent",   "Total cash outflow", "Interest expense",
                   "Capital repayment", "Closing balance", "ROU depreciation",  "ROU carrying amount",
                   "Modification note", "Remeasurement adjustment", "Modification type"};
  lines.emplace_back();
  lines.emplace_back("AMORTIZATION SCHEDULE");
  lines.push_back(csv_row(header));
  // A missing result and a result without rows are answered alike. Testing the result first
  // matters, because the rest of the method reads through it.
  if (!lease.result || lease.result->amortization.empty()) {
    lines.push_back(csv_row(placeholder("No amortization schedule (expensed or not yet compiled)", header.size())));
    return;
  }
  // The start date and the interval belong to the lease, not to a row, so they are settled once
  // before the loop.
  const auto start = stored_start_date(lease.input.contract.start_date);
  const std::uint32_t months = months_per_period(lease.input.financial.payment_interval);
  for (const AmortizationRow& row : lease.result->amortization) {
    // Without a usable start date this cell is empty in each row, but it is still written so that
    // the later columns keep their places.
    const std::string end_date = start ? format_iso_date(period_last_day(*start, row.period, months)) : std::string();
    // These 15 cells follow the header's order, so a new column has to go into both lists at the
    // same position. The last three are optional per row and left empty when absent: an empty
    // remeasurement cell means no adjustment was stored, while "0.00" means one of zero was.
    lines.push_back(csv_row({std::to_string(row.period), row.period_label, end_date, decimal_cell(row.opening_balance),
                             decimal_cell(row.payment), decimal_cell(row.contingent_rent), total_cash_outflow(row),
                             decimal_cell(row.interest_expense), decimal_cell(row.capital_repayment),
                             decimal_cell(row.closing_balance), decimal_cell(row.rou_depreciation),
                             decimal_cell(row.rou_carrying_amount),
                             row.modification_note ? guard_csv_text(*row.modification_note) : std::string(),
                             row.remeasurement_adjustment ? decimal_cell(*row.remeasurement_adjustment) : std::string(),
                             row.modification_type ? std::string(modification_type_label(*row.modification_type))
                                                   : std::string()}));
  }
}

// Takes the figures from the stored result. The liability, the asset and the treatment also appear
// in LEASE DETAILS, formatted by the same functions, so a change of format here should be made
// there too.
void append_initial_measurement(CsvLines& lines, const LeaseCalculationResult& result) {
  lines.emplace_back();
  lines.emplace_back("INITIAL MEASUREMENT");
  lines.push_back(csv_row({"Field", "Value"}));
  lines.push_back(csv_row({"Initial lease liability", decimal_cell(result.initial_lease_liability)}));
  lines.push_back(csv_row({"Initial ROU asset", decimal_cell(result.initial_rou_asset)}));
  lines.push_back(csv_row({"Treatment", std::string(treatment_case_label(result.classification.treatment))}));
  lines.push_back(csv_row({"Lease term (months)", std::to_string(result.classification.lease_term_months)}));
  lines.push_back(csv_row({"Framework", result.classification.framework_label}));
}

// Each journal becomes a block of its own: title, period label, column headings, then its lines.
// The headings repeat per journal because the two rows above them have a different shape.
void append_journals(CsvLines& lines, const LeaseCalculationResult& result) {
  lines.emplace_back();
  lines.emplace_back("JOURNALS");
  if (result.journals.empty()) {
    lines.push_back(csv_row({std::string(kEmDash), "No journals recorded"}));
    return;
  }
  for (const JournalEntry& journal : result.journals) {
    lines.push_back(csv_row({"Journal", journal.title}));
    // The row is written even without a label, so the headings stay the third row of each block.
    lines.push_back(csv_row({"Period label", journal.period_label.value_or("")}));
    lines.push_back(csv_row({"Account", "Debit", "Credit", "Narration"}));
    for (const JournalLine& line : journal.lines) {
      lines.push_back(
          csv_row({line.account, decimal_cell(line.debit), decimal_cell(line.credit), guard_csv_text(line.narration)}));
    }
    // This empty line follows the last journal as well, and the next section adds its own, so two
    // empty lines stand before CURRENT NON-CURRENT SPLIT when there are journals.
    lines.emplace_back();
  }
}

void append_liability_split(CsvLines& lines, const LeaseCalculationResult& result) {
  lines.emplace_back();
  lines.emplace_back("CURRENT NON-CURRENT SPLIT");
  lines.push_back(csv_row({"Field", "Value"}));
  // The absence of the disclosure detail alone selects this branch; the treatment is not
  // consulted. The zeros are fixed texts in the form decimal_cell gives, and there is no
  // "Reporting date" row here.
  if (!result.disclosure_detail) {
    lines.push_back(csv_row({"Status", "N/A \xE2\x80\x94 expensed lease (no lease liability to split)"}));
    lines.push_back(csv_row({"Total liability", "0.00"}));
    lines.push_back(csv_row({"Current", "0.00"}));
    lines.push_back(csv_row({"Non-current", "0.00"}));
    return;
  }
  const LeaseDisclosureDetail& detail = *result.disclosure_detail;
  lines.push_back(csv_row({"Reporting date", detail.reporting_date}));
  // The total is the stored one, not the sum of the two rows that follow.
  lines.push_back(csv_row({"Total liability", decimal_cell(detail.liability_split.total)}));
  lines.push_back(csv_row({"Current", decimal_cell(detail.liability_split.current)}));
  lines.push_back(csv_row({"Non-current", decimal_cell(detail.liability_split.non_current)}));
}

void append_disclosure_note(CsvLines& lines, const LeaseCalculationResult& result) {
  lines.emplace_back();
  lines.emplace_back("DISCLOSURE NOTE");
  // A view into the stored note, so the result must outlive the loop below. Trimming drops blank
  // lines at both ends, and a note of white space only counts as none.
  const std::string_view note = trim_white_space(result.disclosure_note);
  if (note.empty()) {
    lines.push_back(csv_row({std::string(kEmDash), "No disclosure note"}));
    return;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t end = note.find('\n', start);
    // One row per line of the note, with blank lines inside it kept: "A\n\nB" gives the rows "A",
    // an empty one and "B". The last line has no line feed after it, so it is written before the
    // loop ends.
    lines.push_back(csv_row({std::string(note.substr(start, end == std::string_view::npos ? end : end - start))}));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

void append_maturity(CsvLines& lines, const LeaseCalculationResult& result) {
  lines.emplace_back();
  lines.emplace_back("MATURITY ANALYSIS");
  lines.push_back(csv_row({"Bucket", "Lease liability"}));
  // The buckets of the disclosure detail come first; the result's own list is used when there is
  // no detail or its list is empty.
  const bool detail_buckets = result.disclosure_detail && !result.disclosure_detail->maturity_analysis.empty();
  const auto& buckets = detail_buckets ? result.disclosure_detail->maturity_analysis : result.maturity_analysis;
  if (buckets.empty()) {
    lines.push_back(csv_row({std::string(kEmDash), "No maturity analysis"}));
    return;
  }
  for (const MaturityBucket& bucket : buckets) lines.push_back(csv_row({bucket.label, decimal_cell(bucket.lease_liability)}));
}

}  // namespace

// The shared body of the single-lease file and the entity archive. The bundle title is left to the
// callers, so the archive shows it once and not per lease. The sections after the schedule all
// read the result, hence the early return.
void append_lease_case_sections(CsvLines& lines, const LeaseRecord& lease) {
  append_lease_details(lines, lease);
  append_modifications(lines, lease.input);
  append_schedule(lines, lease);
  if (!lease.result) return;
  append_initial_measurement(lines, *lease.result);
  append_journals(lines, *lease.result);
  append_liability_split(lines, *lease.result);
  append_disclosure_note(lines, *lease.result);
  append_maturity(lines, *lease.result);
}

std::string build_lease_case_csv(const LeaseRecord& lease) {
  CsvLines lines{std::string(kBundleTitle)};
  append_lease_case_sections(lines, lease);
  return join_csv_lines(lines);
}

}  // namespace leasedesk
