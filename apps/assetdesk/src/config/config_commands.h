#pragma once
// The four configuration commands: the settings file and the storage folder.

#include "config/app_config.h"
#include "shell/context.h"

#include <string>
#include <string_view>

namespace assetdesk {

// The stored configuration, or the defaults on a first start (nothing is written).
inline constexpr std::string_view kStorageFolderNotAFolder = "Storage directory must be an existing folder, given in full.";
inline constexpr std::string_view kStorageFolderNotChosen =
    "Storage directory must be a folder chosen with Browse in this session.";

// The stored configuration with `recoveryNotice` when the file had to be restored or
// started afresh (see load_app_config_noting), or the defaults on a first start.
tolvar::Result<LoadedAppConfig> get_app_config(tolvar::shell::Context& ctx);
// Writes the configuration. Its storage folder must be none or the one stored:
// another folder (kStorageFolderNotChosen) is set only by set_storage_directory.
tolvar::Status save_app_config(tolvar::shell::Context& ctx, AppConfig config);
// Takes only an absolute, existing folder (kStorageFolderNotAFolder) that the folder
// dialog returned in this run (kStorageFolderNotChosen); surrounding blanks are
// trimmed. Makes its `clients` and `backups` folders, records it as the storage
// folder and answers the path of its `clients` folder. Registers under the previous
// folder stay where they are.
tolvar::Result<std::string> set_storage_directory(tolvar::shell::Context& ctx, std::string path);
tolvar::Result<std::string> get_clients_dir(tolvar::shell::Context& ctx);

}  // namespace assetdesk
