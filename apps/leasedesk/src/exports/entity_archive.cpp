/*
 * Writes one company's details and then the case sections of its leases as a single CSV text. The
 * leases are picked out before any line is written, because their number appears in the LEASES
 * heading and in each "LEASE k OF n" line; append_lease_case_sections then adds to the same list
 * of lines.
 */
#include "exports/entity_archive.h"

#include "exports/lease_case_csv.h"

namespace leasedesk {

std::string build_entity_archive_csv(const CompanyProfile& company, const LeasePortfolio& portfolio) {
  // Pointers into the caller's portfolio, so no record is copied.
  std::vector<const LeaseRecord*> leases;
  for (const LeaseRecord& lease : portfolio.leases) {
    // A lease without a company id is left out.
    if (lease.company_id && *lease.company_id == company.id) leases.push_back(&lease);
  }
  const std::string count = std::to_string(leases.size());

  CsvLines lines{std::string(kBundleTitle), "ENTITY ARCHIVE", "", "ENTITY DETAILS"};
  lines.push_back(csv_row({"Field", "Value"}));
  lines.push_back(csv_row({"Entity ID", company.id}));
  lines.push_back(csv_row({"Entity name", guard_csv_text(company.name)}));
  lines.push_back(csv_row({"Accounting framework", std::string(framework_case_label(company.accounting_framework))}));
  lines.push_back(csv_row({"Financial year-end month", std::to_string(company.financial_year_end_month)}));
  lines.emplace_back();
  lines.push_back("LEASES (" + count + ")");
  if (leases.empty()) {
    lines.push_back(csv_row({std::string(kEmDash), "No leases linked to this entity"}));
  }
  for (std::size_t k = 0; k < leases.size(); ++k) {
    // The divider stands between leases only: three leases give two.
    if (k > 0) {
      lines.emplace_back();
      lines.emplace_back("---");
    }
    lines.push_back("LEASE " + std::to_string(k + 1) + " OF " + count);
    append_lease_case_sections(lines, *leases[k]);
  }
  return join_csv_lines(lines);
}

}  // namespace leasedesk
