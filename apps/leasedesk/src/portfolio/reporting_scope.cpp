/*
 * Decides which leases a report may use and which financial year it covers. Selection by company
 * comes first, then a count of ids, then for each record the tests for a duplicate id, a verified
 * result and the scope rules, in that order. The first test to fail gives the exclusion its code.
 * Each selected record ends in exactly one of the two lists, which is what the count control in
 * `total_and_seal` relies on.
 */
#include "portfolio/reporting_scope.h"

#include "records/text.h"
#include "sealing/fingerprints.h"
#include "sealing/verification.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <variant>

namespace leasedesk {

namespace {

// The lease number breaks ties between equal ids, which occur only among excluded leases because
// duplicates are never included.
template <class Entry>
bool lease_order(const Entry& a, const Entry& b) {
  if (a.lease_id != b.lease_id) return a.lease_id < b.lease_id;
  return a.lease_number < b.lease_number;
}

ExclusionCode exclusion_for(ReadinessCode code) {
  switch (code) {
    case ReadinessCode::kDanglingProvenance:
    case ReadinessCode::kLegacyUnverified:
    case ReadinessCode::kUnsupportedProvenanceSchema:
    case ReadinessCode::kUnsupportedResultSchema:
    case ReadinessCode::kUnsupportedFingerprintSchema:
    case ReadinessCode::kUnsupportedHashAlgorithm:
    case ReadinessCode::kUnsupportedEngineRevision:
    case ReadinessCode::kUnsupportedCurrency:
      return ExclusionCode::kMissingRequiredLineage;
    case ReadinessCode::kSourceRecordMismatch:
      return ExclusionCode::kCompanyIdentityMismatch;
    case ReadinessCode::kFrameworkMismatch:
      return ExclusionCode::kFrameworkMismatch;
    // Also catches a result that is verified as current yet marked blocking. A readiness code
    // added later lands here too unless it gets its own case.
    default:
      return ExclusionCode::kNotVerifiedCurrent;
  }
}

bool present_and_not_zero(const std::optional<Decimal>& amount) { return amount && !amount->is_zero(); }

// Modifications of a capitalised lease that the projection can follow: none, or only
// CPI escalations, or only floating-rate changes (full IFRS only).
bool capitalised_lifecycle_supported(const LeaseInput& input) {
  // Tested before the framework, so an IFRS for SMEs lease without modifications is still
  // accepted.
  if (input.modifications.empty()) return true;
  if (input.framework == AccountingFramework::kIfrsSme) return false;
  const auto all_of_type = [&](LeaseModificationType type) {
    return std::all_of(input.modifications.begin(), input.modifications.end(),
                       [&](const LeaseModification& m) { return m.modification_type == type; });
  };
  // The types may not be mixed: one CPI escalation together with one floating-rate change fails
  // both tests and the lease is excluded.
  return all_of_type(LeaseModificationType::kCpiIndexEscalation) ||
         all_of_type(LeaseModificationType::kFloatingRateChange);
}

// An exclusion by the scope rules after verification, or none when the lease is in.
std::optional<ExcludedLease> scope_rule_exclusion(const LeaseRecord& record) {
  // The code set here is a placeholder; each path that returns `out` sets its own code first.
  ExcludedLease out{record.id, record.input.contract.lease_number, ExclusionCode::kNotVerifiedCurrent, std::nullopt,
                    std::nullopt};
  const LeaseInput& input = record.input;
  // Comes before the treatment rules, so a take-on lease gets this code even if its treatment or
  // modifications would also exclude it.
  if (input.migration) {
    out.code = ExclusionCode::kMissingRequiredLineage;
    return out;
  }
  if (!record.result || record.result->classification.treatment == Treatment::kCapitalize) {
    if (capitalised_lifecycle_supported(input)) return std::nullopt;
    out.code = ExclusionCode::kUnsupportedLifecycle;
    return out;
  }
  const FinancialTerms& f = input.financial;
  out.code = ExclusionCode::kUnsupportedTreatment;
  // `project_expensed_lease` applies the same `payment_amount` to each period, so a schedule that
  // varies would give wrong cash and commitments.
  if (!std::holds_alternative<LevelSchedule>(f.payment_schedule)) {
    out.reason = kNonLevelExpenseReason;
    return out;
  }
  // That projection also reads no balloon, residual, deferral or modification, so a lease with one
  // of these is left out. An absent value and a zero count alike.
  if (present_and_not_zero(f.balloon_payment) || present_and_not_zero(f.guaranteed_residual) ||
      present_and_not_zero(f.unguaranteed_residual) || f.deferred_period_months.value_or(0) != 0 ||
      !input.modifications.empty()) {
    return out;
  }
  return std::nullopt;
}

}  // namespace

std::string reporting_month_mismatch(std::uint32_t year_end_month) {
  return "Selected year-end date must fall in month " + std::to_string(year_end_month) +
         " (financial year-end month).";
}

std::string included_lease_missing(std::string_view lease_id) {
  return "Included lease " + std::string(lease_id) + " is missing from the persisted portfolio.";
}

CalendarDate prior_year_end(const CalendarDate& date) {
  const auto last = last_day_of_month(static_cast<int>(date.year()) - 1, static_cast<unsigned>(date.month()));
  return last ? *last : date;
}

tolvar::Status check_reporting_request(const CompanyProfile& company, std::string_view company_id) {
  if (trim_white_space(company_id).empty()) return tolvar::fail(kReportingCompanyRequired);
  // Compares the id as given, untrimmed, so an id with a stray space around it is refused as a
  // mismatch.
  if (company_id != company.id) return tolvar::fail(kReportingCompanyMismatch);
  if (company.financial_year_end_month < 1 || company.financial_year_end_month > 12) {
    return tolvar::fail(kReportingYearEndMonthRange);
  }
  return {};
}

tolvar::Result<ReportingYear> reporting_year(const CompanyProfile& company, const CalendarDate& reporting_date) {
  if (static_cast<unsigned>(reporting_date.month()) != company.financial_year_end_month) {
    return tolvar::fail(reporting_month_mismatch(company.financial_year_end_month));
  }
  const auto last = last_day_of_month(static_cast<int>(reporting_date.year()), company.financial_year_end_month);
  if (!last) return tolvar::fail(kReportingLastDayUnknown);
  if (reporting_date != *last) return tolvar::fail(kReportingNotLastDay);
  // Going by month end and not by day number handles leap years: 28 February 2025 gives a prior
  // year-end of 29 February 2024 and a period start of 1 March 2024.
  const CalendarDate before = prior_year_end(reporting_date);
  return ReportingYear{reporting_date, before, add_days(before, 1)};
}

void sort_by_lease(std::vector<IncludedLease>& leases) {
  std::stable_sort(leases.begin(), leases.end(), lease_order<IncludedLease>);
}

void sort_by_lease(std::vector<ExcludedLease>& leases) {
  std::stable_sort(leases.begin(), leases.end(), lease_order<ExcludedLease>);
}

tolvar::Result<ReportingScope> decide_reporting_scope(const CompanyProfile& company, std::string_view company_id,
                                                      std::span<const LeaseRecord> leases) {
  std::vector<const LeaseRecord*> selected;
  for (const LeaseRecord& record : leases) {
    // A record with no company id belongs to no selection, so it is neither counted nor listed as
    // excluded.
    if (record.company_id && *record.company_id == company_id) selected.push_back(&record);
  }
  if (selected.size() > std::numeric_limits<std::uint32_t>::max()) return tolvar::fail(kReportingScopeTooLarge);

  ReportingScope scope;
  scope.selected_count = static_cast<std::uint32_t>(selected.size());
  // Ids are counted in a full pass before any decision, so the first of two equal ids is excluded
  // as well. Ids A, B, A give two duplicate exclusions, and only B goes on to verification. The
  // keys are views into the records' own ids.
  std::unordered_map<std::string_view, std::uint32_t> id_counts;
  for (const LeaseRecord* record : selected) {
    ++id_counts[record->id];
    scope.records_by_id.emplace(record->id, record);
  }

  const LeaseCalculationContext context = context_for_company(company);
  for (const LeaseRecord* record : selected) {
    const std::string& number = record->input.contract.lease_number;
    if (id_counts[record->id] > 1) {
      scope.excluded.push_back({record->id, number, ExclusionCode::kDuplicateStableId, std::nullopt, std::nullopt});
      continue;
    }
    const ResultReadiness readiness = verify_saved_result(*record, context);
    // Both conditions are needed, since a result can carry the current code and still be blocking.
    // The readiness code and explanation are kept beside the broader exclusion code, so the exact
    // cause is not lost.
    if (readiness.code != ReadinessCode::kVerifiedCurrent || readiness.blocking) {
      scope.excluded.push_back(
          {record->id, number, exclusion_for(readiness.code), readiness.code, readiness.explanation});
      continue;
    }
    if (auto excluded = scope_rule_exclusion(*record)) {
      scope.excluded.push_back(std::move(*excluded));
      continue;
    }
    scope.included.push_back({record->id, number});
  }
  sort_by_lease(scope.included);
  sort_by_lease(scope.excluded);
  return scope;
}

}  // namespace leasedesk
