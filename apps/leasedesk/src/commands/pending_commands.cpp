#include "commands/pending_commands.h"

namespace leasedesk {

std::string not_available_yet(std::string_view what) {
  return std::string(what) + " is not available yet in this version of Leasedesk.";
}

tolvar::Status delete_lease_with_archive(tolvar::shell::Context&, std::string, std::string) {
  return tolvar::fail(not_available_yet("Deleting a lease with its CSV archive"));
}

tolvar::Status delete_entity_with_archive(tolvar::shell::Context&, std::string) {
  return tolvar::fail(not_available_yet("Deleting an entity with its CSV archive"));
}

tolvar::Status export_lease_case_csv(tolvar::shell::Context&, std::string, std::string) {
  return tolvar::fail(not_available_yet("The lease case CSV export"));
}

tolvar::Status export_audit_trail_csv(tolvar::shell::Context&, std::string, std::string) {
  return tolvar::fail(not_available_yet("The audit trail CSV export"));
}

tolvar::Status generate_lease_import_template(tolvar::shell::Context&) {
  return tolvar::fail(not_available_yet("The lease import template"));
}

tolvar::Status save_lease_import_template(tolvar::shell::Context&) {
  return tolvar::fail(not_available_yet("Saving the lease import template"));
}

tolvar::Status import_leases(tolvar::shell::Context&, ImportLeasesRequest) {
  return tolvar::fail(not_available_yet("Importing leases from a workbook"));
}

tolvar::Result<tolvar::OrderedJson, tolvar::OrderedJson> generate_consolidated_disclosure(
    tolvar::shell::Context&, GeneratePortfolioReportingRequest) {
  return tolvar::fail_with(tolvar::OrderedJson{{"code", "portfolioReportingBlocked"},
                                               {"message", not_available_yet("The consolidated disclosure")}});
}

}  // namespace leasedesk
