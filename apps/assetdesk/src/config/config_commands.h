#pragma once
// The four configuration commands: the settings file and the storage folder.

#include "config/app_config.h"
#include "shell/context.h"

#include <string>

namespace assetdesk {

// The stored configuration, or the defaults on a first start (nothing is written).
tolvar::Result<AppConfig> get_app_config(tolvar::shell::Context& ctx);
tolvar::Status save_app_config(tolvar::shell::Context& ctx, AppConfig config);
// Makes the folder with its `clients` and `backups` folders, records it (trimmed) as
// the storage folder and answers the path of its `clients` folder. Registers under
// the previous folder stay where they are.
tolvar::Result<std::string> set_storage_directory(tolvar::shell::Context& ctx, std::string path);
tolvar::Result<std::string> get_clients_dir(tolvar::shell::Context& ctx);

}  // namespace assetdesk
