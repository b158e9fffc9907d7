/*
 * Answers with a fixed "not available yet" sentence; the disclosure command wraps it in an error
 * object beside a code, and uses neither its context nor its request.
 */
#include "commands/pending_commands.h"

namespace leasedesk {

std::string not_available_yet(std::string_view what) {
  return std::string(what) + " is not available yet in this version of Leasedesk.";
}

tolvar::Result<tolvar::OrderedJson, tolvar::OrderedJson> generate_consolidated_disclosure(
    tolvar::shell::Context&, GeneratePortfolioReportingRequest) {
  return tolvar::fail_with(tolvar::OrderedJson{{"code", "portfolioReportingBlocked"},
                                               {"message", not_available_yet("The consolidated disclosure")}});
}

}  // namespace leasedesk
