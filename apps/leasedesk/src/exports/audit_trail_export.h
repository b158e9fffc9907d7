#pragma once
// The audit trail export: the CSV text the page built from the audit log, saved
// where the user chooses with a UTF-8 byte-order mark. Every cell passes the same
// formula guard as the lease case CSV, so a lease number or description taken into
// the log can never run as a spreadsheet formula. Reads no shared state.

#include "native/json_writer.h"
#include "native/result.h"
#include "shell/context.h"

#include <optional>
#include <string>

namespace leasedesk {

// The saved path, or null when the user cancels. Errors: "Invalid save path." and the
// writer's text ("Cannot create directory: …", "Cannot write file: …").
tolvar::Result<tolvar::OrderedJson> export_audit_trail_csv(tolvar::shell::Context& ctx, std::string contents,
                                                           std::optional<std::string> suggested_name);

}  // namespace leasedesk
