#include "commands/pending_commands.h"

namespace leasedesk {

std::string not_available_yet(std::string_view what) {
  return std::string(what) + " is not available yet in this version of Leasedesk.";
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
