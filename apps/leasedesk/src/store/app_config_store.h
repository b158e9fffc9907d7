#pragma once
// The configuration file `app_config.json`: theme, currency and the two
// terms-of-use members. Values are kept as they are; nothing here checks them.

#include "native/result.h"
#include "records/workspace.h"

#include <filesystem>

namespace leasedesk {

// The stored configuration, or the defaults when the file does not exist (nothing
// is written). Errors: "Cannot read app config: …", "App config contains invalid JSON: …".
tolvar::Result<AppConfig> load_app_config(const std::filesystem::path& data_dir);

// Writes the configuration through the atomic write; its error text unchanged.
tolvar::Status write_app_config(const std::filesystem::path& data_dir, const AppConfig& config);

}  // namespace leasedesk
