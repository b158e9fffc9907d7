#pragma once
// The command `generate_consolidated_disclosure`: the active company's consolidated
// disclosure at a financial year-end, from the register as saved. It reads only;
// every failure, and a report whose controls do not reconcile to the cent, answers
// the error object {code: "portfolioReportingBlocked", message}.

#include "native/json_writer.h"
#include "native/result.h"
#include "portfolio/reporting_snapshot.h"
#include "records/requests.h"
#include "shell/command.h"
#include "shell/context.h"

#include <string>

namespace leasedesk {

inline constexpr const char* kPortfolioReportingBlocked = "portfolioReportingBlocked";
inline constexpr const char* kReportingNotActiveCompany =
    "Reporting request company_id does not match the active company.";
inline constexpr const char* kReportingControlsFailed =
    "Portfolio reporting is blocked because one or more exact-cent reconciliation controls failed.";

// The snapshot's reply text, or the refusal when its controls block it (no figures).
tolvar::Result<std::string> release_snapshot(const PortfolioReportingSnapshot& snapshot);

tolvar::Result<tolvar::shell::JsonText, tolvar::OrderedJson> generate_consolidated_disclosure(
    tolvar::shell::Context& ctx, GeneratePortfolioReportingRequest request);

}  // namespace leasedesk
