/*
 * Decides whether a saved result has a shape the engine's rules allow, and names the first rule it
 * breaks. check_result_structure runs the provenance and classification checks, then the journals,
 * then either the expensed or the capitalized shape, and last the rate lineage. Each check returns
 * an empty Finding when it passes, and the CHECK macro hands a filled one straight up to the
 * caller. No state is kept between calls. classify_timestamp reads date-times with a cursor that
 * small helpers move forward only on success.
 */
#include "sealing/structure_checks.h"

#include "core/calendar.h"
#include "engine/commencement_rate.h"
#include "records/text.h"

#include <cctype>

namespace leasedesk {

namespace {

using Finding = std::optional<std::string>;

// Zero passes; the label starts the phrase, so "journal debit" yields "journal debit is negative".
Finding negative(const Decimal& amount, const char* label) {
  if (amount.is_negative()) return std::string(label) + " is negative";
  return std::nullopt;
}

// An absent amount passes, so optional fields can go through the same CHECK as required ones;
// whether a field must be present is tested elsewhere.
Finding negative(const std::optional<Decimal>& amount, const char* label) {
  return amount ? negative(*amount, label) : std::nullopt;
}

// Returns from the enclosing function, so it works only where a Finding can be returned. The
// do/while wrapper makes it one statement, which the unbraced `if` in check_rows relies on. It is
// undefined at the end of the file.
#define CHECK(expr)                      \
  do {                                   \
    if (Finding f = (expr)) return f;    \
  } while (false)

// Reads `count` ASCII digits at `pos`; advances `pos`.
bool read_digits(std::string_view text, std::size_t& pos, std::size_t count, int& value) {
  // On failure `pos` stays where it was, while `value` may hold a partial number, so callers use
  // `value` only after true.
  if (pos + count > text.size()) return false;
  value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    // For "07" the value goes 0, then 0 * 10 + 7 = 7.
    value = value * 10 + (c - '0');
  }
  pos += count;
  return true;
}

// The length test comes first, so text that ends early gives false and is not read past its end.
bool expect_char(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

// The member pointer lets one loop total either the debits or the credits. False means the sum
// left the decimal range, and `total` is then only the part added so far.
bool sum_of(const std::vector<JournalLine>& lines, Decimal JournalLine::*member, Decimal& total) {
  total = Decimal();
  for (const JournalLine& line : lines) {
    auto next = total.add(line.*member);
    if (!next) return false;
    total = *next;
  }
  return true;
}

// Each entry must balance by itself; a surplus in one entry cannot make up for a shortage in
// another. Comparison is exact, with no tolerance: debits of 100 and 20 balance a credit of 120,
// but not one of 119.99.
Finding check_journals(const std::vector<JournalEntry>& journals) {
  if (journals.empty()) return "result has no journal entries";
  for (const JournalEntry& entry : journals) {
    if (is_blank(entry.title)) return "journal title is blank";
    if (entry.lines.empty()) return "journal entry has no lines";
    for (const JournalLine& line : entry.lines) {
      if (is_blank(line.account)) return "journal line account is blank";
      CHECK(negative(line.debit, "journal debit"));
      CHECK(negative(line.credit, "journal credit"));
    }
    Decimal debits;
    Decimal credits;
    // A sum beyond the decimal range cannot be shown to balance.
    if (!sum_of(entry.lines, &JournalLine::debit, debits) || !sum_of(entry.lines, &JournalLine::credit, credits) ||
        debits != credits) {
      return "journal entry is not exactly balanced";
    }
  }
  return std::nullopt;
}

// An expensed lease puts nothing on the balance sheet, so everything that describes a liability or
// an asset must be zero, empty or absent.
Finding check_expensed_shape(const LeaseCalculationResult& result) {
  if (!result.initial_lease_liability.is_zero() || !result.initial_rou_asset.is_zero()) {
    return "expensed result has non-zero initial balances";
  }
  if (result.finance_charge_allocation) return "expensed result has a finance-charge allocation";
  if (!result.amortization.empty()) return "expensed result has an amortization schedule";
  if (!result.maturity_analysis.empty()) return "expensed result has a maturity analysis";
  if (result.disclosure_detail) return "expensed result has capitalized disclosure detail";
  return std::nullopt;
}

Finding check_rows(const std::vector<AmortizationRow>& rows) {
  if (rows.empty()) return "capitalized result has no amortization schedule";
  // Starting at 0 makes the first period at least 1. Gaps are allowed, repeats are not: 1, 2, 5
  // passes and 1, 3, 3 fails.
  std::uint32_t previous = 0;
  for (const AmortizationRow& row : rows) {
    if (row.period == 0 || row.period <= previous) {
      return "amortization periods are not strictly increasing positive values";
    }
    previous = row.period;
    if (is_blank(row.period_label)) return "amortization period label is blank";
    CHECK(negative(row.opening_balance, "amortization opening balance"));
    CHECK(negative(row.payment, "amortization payment"));
    CHECK(negative(row.interest_expense, "amortization interest"));
    // A payment below the period's interest (a rent-free period, an empty period of a
    // custom schedule) repays nothing: the capital repayment is negative and the
    // liability grows. Any other negative capital repayment is refused.
    if (!(row.payment < row.interest_expense)) CHECK(negative(row.capital_repayment, "amortization capital repayment"));
    CHECK(negative(row.closing_balance, "amortization closing balance"));
    CHECK(negative(row.rou_depreciation, "amortization ROU depreciation"));
    CHECK(negative(row.rou_carrying_amount, "amortization ROU carrying amount"));
    CHECK(negative(row.scope_derecognition_liability, "scope derecognition liability"));
    CHECK(negative(row.scope_derecognition_rou, "scope derecognition ROU"));
    CHECK(negative(row.scope_recognition_liability, "scope recognition liability"));
    CHECK(negative(row.scope_recognition_rou, "scope recognition ROU"));
  }
  return std::nullopt;
}

// An empty list passes here. check_capitalized_shape refuses an empty root analysis itself, and
// same_buckets then refuses an empty disclosure analysis because the sizes differ.
Finding check_buckets(const std::vector<MaturityBucket>& buckets) {
  for (const MaturityBucket& bucket : buckets) {
    if (is_blank(bucket.label)) return "maturity bucket label is blank";
    CHECK(negative(bucket.lease_liability, "maturity bucket amount"));
  }
  return std::nullopt;
}

// Compares position by position, so the same buckets in another order count as different.
bool same_buckets(const std::vector<MaturityBucket>& a, const std::vector<MaturityBucket>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].label != b[i].label || a[i].lease_liability != b[i].lease_liability) return false;
  }
  return true;
}

Finding check_capitalized_shape(const LeaseCalculationResult& result, AccountingFramework framework) {
  CHECK(check_rows(result.amortization));
  if (const auto& allocation = result.finance_charge_allocation) {
    // The allocation is optional under IFRS for SMEs and refused under any other framework; its
    // absence passes everywhere.
    if (framework != AccountingFramework::kIfrsSme) return "finance-charge allocation is present outside IFRS for SMEs";
    CHECK(negative(allocation->periodic_rate_percent, "finance-charge allocation periodic rate"));
    CHECK(negative(allocation->annual_effective_rate_percent, "finance-charge allocation annual rate"));
  }
  if (result.maturity_analysis.empty()) return "capitalized result has no maturity analysis";
  CHECK(check_buckets(result.maturity_analysis));
  if (!result.disclosure_detail) return "capitalized result has no disclosure detail";
  const LeaseDisclosureDetail& detail = *result.disclosure_detail;
  // Only the form of the date is tested here; it is not compared with any other date.
  if (!parse_iso_date(detail.reporting_date)) return "disclosure reporting date is not an ISO date";

  const LiabilitySplit& split = detail.liability_split;
  CHECK(negative(split.total, "liability split total"));
  CHECK(negative(split.current, "liability split current"));
  CHECK(negative(split.non_current, "liability split non-current"));
  // The parts must add up to the total exactly: 12000 current and 36000 non-current need a total
  // of 48000. A sum beyond the decimal range is refused too, as it cannot be shown to agree.
  auto sum = split.current.add(split.non_current);
  if (!sum || *sum != split.total) return "liability split does not reconcile";

  const RouMovement& movement = detail.rou_movement;
  CHECK(negative(movement.at_commencement, "ROU movement at commencement"));
  CHECK(negative(movement.additions, "ROU movement additions"));
  CHECK(negative(movement.depreciation, "ROU movement depreciation"));
  CHECK(negative(movement.at_reporting_date, "ROU movement at reporting date"));

  // The disclosure repeats the root's maturity analysis, so its buckets are checked by themselves
  // first and then against the root's, which gives the more exact phrase when a single bucket is
  // at fault.
  CHECK(check_buckets(detail.maturity_analysis));
  if (!same_buckets(result.maturity_analysis, detail.maturity_analysis)) {
    return "root and disclosure maturity analyses differ";
  }
  return std::nullopt;
}

// Must give the same answer as input_rate_source in sealing.cpp; if the two differed, freshly
// sealed results would fail this check.
std::string_view expected_source(const std::optional<RateSource>& input_rate_source) {
  if (!input_rate_source) return spelling(AppliedRateSource::kLegacyUnrecorded);
  return spelling(*input_rate_source);
}

// Works on the provenance's text fields, where sealing worked on the engine's typed evidence. An
// expensed result is settled by the first branch, so the stored input's rate source plays no part
// in it.
Finding check_rate_lineage(Treatment treatment, const std::optional<RateSource>& input_rate_source,
                           const LeaseResultProvenance& provenance) {
  const std::string& source = provenance.applied_rate_source;
  if (treatment == Treatment::kExpense) {
    if (source != spelling(AppliedRateSource::kNotApplicableExpensed) || provenance.applied_periodic_rate ||
        provenance.implicit_rate_solver_revision) {
      return "expensed result has capitalized rate lineage";
    }
    return std::nullopt;
  }
  if (source != expected_source(input_rate_source)) return "applied rate source contradicts the stored input";
  if (!provenance.applied_periodic_rate) return "capitalized result has no applied periodic rate";
  // The provenance keeps the rate as text, so it has to parse before its sign can be tested. A
  // zero rate passes.
  auto rate = Decimal::parse(*provenance.applied_periodic_rate);
  if (!rate) return "applied periodic rate is not a decimal";
  CHECK(negative(*rate, "applied periodic rate"));
  const bool calculated = source == spelling(AppliedRateSource::kImplicitCalculated);
  // A solver revision is tied to the calculated source in both directions: any other source must
  // not name one, and a calculated rate must name exactly the supported one.
  if (!calculated) {
    if (provenance.implicit_rate_solver_revision) return "non-calculated rate names an implicit-rate solver";
    return std::nullopt;
  }
  if (!provenance.implicit_rate_solver_revision) return "implicit calculated rate has no solver revision";
  if (*provenance.implicit_rate_solver_revision != kImplicitRateSolverRevision) {
    return "implicit calculated rate uses an unsupported solver";
  }
  return std::nullopt;
}

}  // namespace

// Our own reader: the rules are exact (upper-case T only, a leap second 60, any
// fraction length, a zero offset in any spelling counts as UTC).
TimestampForm classify_timestamp(std::string_view raw) {
  const std::string_view text = trim_white_space(raw);
  std::size_t pos = 0;
  int year, month, day, hour, minute, second;
  // The chain stops at the first mismatch, and the numbers are used only when all of it held. For
  // "2024-02-29T10:00:00Z" it leaves `pos` at 19, on the Z.
  if (!read_digits(text, pos, 4, year) || !expect_char(text, pos, '-') || !read_digits(text, pos, 2, month) ||
      !expect_char(text, pos, '-') || !read_digits(text, pos, 2, day) || !expect_char(text, pos, 'T') ||
      !read_digits(text, pos, 2, hour) || !expect_char(text, pos, ':') || !read_digits(text, pos, 2, minute) ||
      !expect_char(text, pos, ':') || !read_digits(text, pos, 2, second)) {
    return TimestampForm::kNotRfc3339;
  }
  // The day limit depends on year and month: 2024-02-29 passes, while 2023-02-29 is refused
  // because that month ends on the 28th. Only the day needs a lower bound, since read_digits
  // cannot give a negative number but does accept "00".
  const auto last_day = last_day_of_month(year, month);
  if (!last_day || day < 1 || day > static_cast<int>(static_cast<unsigned>(last_day->day())) || hour > 23 ||
      minute > 59 || second > 60) {
    return TimestampForm::kNotRfc3339;
  }
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    const std::size_t digits_from = pos;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) ++pos;
    // A point must be followed by at least one digit, so "10:00:00.Z" is refused.
    if (pos == digits_from) return TimestampForm::kNotRfc3339;
  }
  // Text that ends here has no offset, and a time without one cannot be placed in UTC or outside
  // it.
  if (pos >= text.size()) return TimestampForm::kNotRfc3339;
  bool utc = true;
  if (text[pos] == 'Z' || text[pos] == 'z') {
    ++pos;
  } else if (text[pos] == '+' || text[pos] == '-') {
    ++pos;
    int offset_hours, offset_minutes;
    if (!read_digits(text, pos, 2, offset_hours) || !expect_char(text, pos, ':') ||
        !read_digits(text, pos, 2, offset_minutes) || offset_hours > 23 || offset_minutes > 59) {
      return TimestampForm::kNotRfc3339;
    }
    // "+00:00" and "-00:00" count as UTC; "+02:00" is well formed but gives kNotUtc, which has its
    // own phrase in check_result_structure.
    utc = offset_hours == 0 && offset_minutes == 0;
  } else {
    return TimestampForm::kNotRfc3339;
  }
  // Anything left after the offset, as in "10:00:00Z1", spoils the whole text.
  if (pos != text.size()) return TimestampForm::kNotRfc3339;
  return utc ? TimestampForm::kUtc : TimestampForm::kNotUtc;
}

// The order of the checks decides which phrase is reported when several would fail. The treatment
// picks one shape check, and the shape rules for the other treatment are not consulted.
std::optional<std::string> check_result_structure(const LeaseCalculationResult& result,
                                                  const std::optional<RateSource>& input_rate_source,
                                                  AccountingFramework framework,
                                                  const LeaseResultProvenance& provenance) {
  if (is_blank(provenance.application_version)) return "application version is blank";
  switch (classify_timestamp(provenance.calculated_at_utc)) {
    case TimestampForm::kNotRfc3339: return "calculation timestamp is not RFC3339";
    case TimestampForm::kNotUtc: return "calculation timestamp is not UTC";
    case TimestampForm::kUtc: break;
  }
  // The label is stored inside the result while the framework comes from the input, so this
  // catches a result whose label belongs to another framework.
  if (result.classification.framework_label != framework_label(framework)) {
    return "classification framework label does not match the stored framework";
  }
  if (result.classification.lease_term_months == 0) return "classification lease term is zero";
  CHECK(negative(result.initial_lease_liability, "initial lease liability"));
  CHECK(negative(result.initial_rou_asset, "initial ROU asset"));
  CHECK(check_journals(result.journals));
  if (result.classification.treatment == Treatment::kExpense) {
    CHECK(check_expensed_shape(result));
  } else {
    CHECK(check_capitalized_shape(result, framework));
  }
  // Runs for both treatments, unlike the shape checks, because an expensed result has a lineage
  // rule of its own.
  CHECK(check_rate_lineage(result.classification.treatment, input_rate_source, provenance));
  return std::nullopt;
}

#undef CHECK

}  // namespace leasedesk
