#pragma once
// assetdesk's settings on disk: `app_config.json` in the app data folder, and the
// storage root under which the registers live (the chosen storage folder, else the
// app data folder). Nothing is kept in memory: every call reads the file again, so a
// changed storage folder counts from the next command on.

#include "native/json_writer.h"
#include "native/result.h"
#include "shell/args.h"
#include "shell/context.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace assetdesk {

inline constexpr std::string_view kAppConfigFileName = "app_config.json";

struct AppConfig {
  std::optional<std::string> storage_directory;
  std::string theme = "system";
  std::string default_currency = "ZAR";
  std::uint32_t total_registers_created = 0;
  bool eula_accepted = false;
  std::optional<std::string> eula_version_accepted;

  bool operator==(const AppConfig&) const = default;
};

// Reads a configuration object: `theme` and `totalRegistersCreated` are required,
// the others take their defaults when absent; other keys are ignored. The error names
// the field ("missing field `theme`").
tolvar::Result<AppConfig> parse_app_config(const tolvar::OrderedJson& value);
tolvar::Result<AppConfig> read_arg(const tolvar::OrderedJson& value, tolvar::shell::ArgType<AppConfig>);

// The reply form: storageDirectory, theme, defaultCurrency, totalRegistersCreated,
// eulaAccepted, eulaVersionAccepted.
void to_json(tolvar::OrderedJson& out, const AppConfig& config);

// The configuration with what the user must be told of its recovery.
struct LoadedAppConfig {
  AppConfig config;
  std::optional<std::string> notice;
};

// The reply of get_app_config: the configuration's keys, then `recoveryNotice` when
// there is one.
void to_json(tolvar::OrderedJson& out, const LoadedAppConfig& loaded);

// The configuration as stored; the defaults when neither the file nor its backup
// exists (nothing is written). Beside `app_config.json` lies `app_config.json.bak`,
// the last good configuration: a missing or damaged file is restored from it (a
// damaged one first kept as `app_config.json.corrupt`), with a notice. A damaged file
// without a good backup is kept as `.corrupt` too, and the defaults answer with a
// notice naming the reader's error ("App config contains invalid JSON: …"). A good
// file without a good backup gets one (where the folder can be written).
tolvar::Result<LoadedAppConfig> load_app_config_noting(const tolvar::shell::Context& ctx);
// The same, without the notice.
tolvar::Result<AppConfig> load_app_config(const tolvar::shell::Context& ctx);
// Writes the six keys, sorted, with the atomic JSON write: the backup first, then the
// file. A damaged file is kept as `.corrupt` before it is written over.
tolvar::Status write_app_config(const tolvar::shell::Context& ctx, const AppConfig& config);

// The storage folder when one is set, else the app data folder.
tolvar::Result<std::filesystem::path> storage_root(const tolvar::shell::Context& ctx);
// storage root / clients, created when missing ("Cannot create clients directory: …").
tolvar::Result<std::filesystem::path> clients_dir(const tolvar::shell::Context& ctx);
// storage root / backups (created: "Cannot create backups directory: …") / file_name.
tolvar::Result<std::filesystem::path> backup_file_path(const tolvar::shell::Context& ctx,
                                                       const std::filesystem::path& file_name);

}  // namespace assetdesk
