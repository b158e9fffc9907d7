#pragma once
// Commands that need neither the company state nor the register's contents: the app
// configuration, the register's path, and the portfolio workbook export that is
// withheld until its controls exist.

#include "native/json_writer.h"
#include "native/result.h"
#include "records/workspace.h"
#include "shell/command.h"
#include "shell/context.h"

namespace leasedesk {

// `theme`, `defaultCurrency`, `eulaAccepted`, `eulaVersionAccepted` (null when none);
// the defaults when `app_config.json` does not exist. The stored values are answered
// as they stand: a currency that is not a usable code is the page's to replace when
// it formats amounts, and the file is never rewritten by reading.
tolvar::Result<tolvar::shell::JsonText> get_app_config(tolvar::shell::Context& ctx);

tolvar::Status save_app_config(tolvar::shell::Context& ctx, AppConfig config);

// The full path of `lease_register.json` (ill-formed UTF-8 replaced by U+FFFD); the
// file need not exist.
tolvar::Result<std::string> get_lease_register_path(tolvar::shell::Context& ctx);

// Always {code: "portfolioExportUnavailable", message: …}.
tolvar::Result<tolvar::OrderedJson, tolvar::OrderedJson> export_leases_to_excel(tolvar::shell::Context& ctx);

}  // namespace leasedesk
