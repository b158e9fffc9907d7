#pragma once
// Which of a company's leases a consolidated disclosure may use. Every saved result
// is verified again first; a lease whose result does not prove current, a take-on
// lease, and the treatments and modification mixes the projection cannot follow are
// listed as excluded with a code (and, where one exists, a reason), never silently
// dropped. Also the request checks and the reporting year.

#include "core/calendar.h"
#include "native/result.h"
#include "portfolio/reporting_snapshot.h"
#include "records/lease_record.h"
#include "records/workspace.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace leasedesk {

// The refusals of the request and the scope.
inline constexpr const char* kReportingCompanyRequired = "Reporting company_id is required.";
inline constexpr const char* kReportingCompanyMismatch =
    "Reporting request company_id does not match the selected company.";
inline constexpr const char* kReportingYearEndMonthRange =
    "Selected company financial year-end month must be between 1 and 12.";
inline constexpr const char* kReportingLastDayUnknown =
    "Cannot compute the last day of the given financial year-end month.";
inline constexpr const char* kReportingNotLastDay =
    "Selected year-end date must be the last calendar day of the financial year-end month.";
inline constexpr const char* kReportingScopeTooLarge = "Reporting scope contains more leases than can be represented.";
inline constexpr const char* kNonLevelExpenseReason =
    "Non-level expense schedules are excluded until combined reporting uses the contractual payment timeline.";
// "Selected year-end date must fall in month <m> (financial year-end month)."
std::string reporting_month_mismatch(std::uint32_t year_end_month);
// "Included lease <id> is missing from the persisted portfolio."
std::string included_lease_missing(std::string_view lease_id);

// The financial year that ends on the reporting date.
struct ReportingYear {
  CalendarDate reporting_date;
  // The last day of the year-end month one year earlier.
  CalendarDate prior_year_end;
  // The day after the prior year-end.
  CalendarDate period_start;

  // After the prior year-end and on or before the reporting date.
  bool contains(const CalendarDate& date) const { return date > prior_year_end && date <= reporting_date; }
};

// The last day of the same month one year earlier; the date itself when that
// cannot be formed.
CalendarDate prior_year_end(const CalendarDate& date);

// The company id must be given and be the company's; its year-end month 1 to 12.
tolvar::Status check_reporting_request(const CompanyProfile& company, std::string_view company_id);

// The reporting date must be the last day of the company's year-end month.
tolvar::Result<ReportingYear> reporting_year(const CompanyProfile& company, const CalendarDate& reporting_date);

// Orders by lease id, then lease number, as byte strings (stable).
void sort_by_lease(std::vector<IncludedLease>& leases);
void sort_by_lease(std::vector<ExcludedLease>& leases);

struct ReportingScope {
  std::uint32_t selected_count = 0;
  std::vector<IncludedLease> included;
  std::vector<ExcludedLease> excluded;
  // The company's records by id (the first of equal ids; those are all excluded).
  std::map<std::string, const LeaseRecord*, std::less<>> records_by_id;
};

// Selects the records of `company_id` (register order), decides each one's scope
// and sorts both lists. The records must outlive the scope.
tolvar::Result<ReportingScope> decide_reporting_scope(const CompanyProfile& company, std::string_view company_id,
                                                      std::span<const LeaseRecord> leases);

}  // namespace leasedesk
