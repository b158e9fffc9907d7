#pragma once
// The lease case export: the lease case CSV of one saved lease of the active
// company, written where the user chooses, only when its saved result verifies.
// It changes nothing in the store and records no audit event.

#include "native/json_writer.h"
#include "native/result.h"
#include "shell/context.h"

#include <optional>
#include <string>
#include <string_view>

namespace leasedesk {

// The command's answer: {status, path, blockReason, readinessCode, message}.
struct CaseExportOutcome {
  std::string status;  // "saved", "cancelled" or "blocked"
  std::optional<std::string> path;
  std::optional<std::string> block_reason;
  std::optional<std::string> readiness_code;
  std::optional<std::string> message;
};
tolvar::OrderedJson to_reply(const CaseExportOutcome& outcome);

// file_name_stem of the lease number ("Lease" when that is empty) + "-case-export.csv".
std::string case_export_file_name(std::string_view lease_number);

// Blocked answers and a cancelled dialog are outcomes; the errors are the poisoned
// lock, "Active company profile not found.", the register's read error, "Invalid save
// path." and the writer's text.
tolvar::Result<tolvar::OrderedJson> export_lease_case_csv(tolvar::shell::Context& ctx, std::string active_company_id,
                                                          std::string lease_id);

}  // namespace leasedesk
