#pragma once
// The lease case CSV: one text telling the whole story of one stored lease (its
// terms, modifications, schedule, measurement, journals, liability split,
// disclosure note and maturity analysis), written from the record as stored with
// nothing recalculated. The free texts a user typed pass through guard_csv_text.

#include "exports/csv_text.h"
#include "records/lease_record.h"

#include <string>
#include <string_view>

namespace leasedesk {

inline constexpr std::string_view kBundleTitle = "LEASE EXPORT BUNDLE v1";

// "LEASE EXPORT BUNDLE v1", then the lease's sections; CR LF line ends, none after
// the last line. Never fails.
std::string build_lease_case_csv(const LeaseRecord& lease);

// Appends the lease's sections, from "LEASE DETAILS" to "MATURITY ANALYSIS" (only
// up to the schedule when the record has no result).
void append_lease_case_sections(CsvLines& lines, const LeaseRecord& lease);

// Appends the LEASE DETAILS section: its title, "Field","Value" and one row per field.
void append_lease_details(CsvLines& lines, const LeaseRecord& lease);

// Labels of the stored values as the file shows them.
std::string_view framework_case_label(AccountingFramework framework);  // "Full IFRS (IFRS 16)", "IFRS for SMEs"
std::string_view treatment_case_label(Treatment treatment);             // "Capitalize", "Expense"

}  // namespace leasedesk
