#pragma once
// Commands of the catalogue whose work this version does not do yet. Each reads its
// arguments like the finished command will, then answers one sentence saying so,
// and touches nothing.

#include "native/json_writer.h"
#include "native/result.h"
#include "records/requests.h"
#include "shell/context.h"

#include <string>

namespace leasedesk {

// "<What> is not available yet in this version of Leasedesk."
std::string not_available_yet(std::string_view what);

// The error object of the disclosure command: {code: "portfolioReportingBlocked", message}.
tolvar::Result<tolvar::OrderedJson, tolvar::OrderedJson> generate_consolidated_disclosure(
    tolvar::shell::Context& ctx, GeneratePortfolioReportingRequest request);

}  // namespace leasedesk
