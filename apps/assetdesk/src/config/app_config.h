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

// The configuration as stored; the defaults when the file does not exist (nothing
// is written). "Cannot read app config: …", "App config contains invalid JSON: …".
tolvar::Result<AppConfig> load_app_config(const tolvar::shell::Context& ctx);
// Writes the six keys, sorted, with the atomic JSON write.
tolvar::Status write_app_config(const tolvar::shell::Context& ctx, const AppConfig& config);

// The storage folder when one is set, else the app data folder.
tolvar::Result<std::filesystem::path> storage_root(const tolvar::shell::Context& ctx);
// storage root / clients, created when missing ("Cannot create clients directory: …").
tolvar::Result<std::filesystem::path> clients_dir(const tolvar::shell::Context& ctx);
// storage root / backups (created: "Cannot create backups directory: …") / file_name.
tolvar::Result<std::filesystem::path> backup_file_path(const tolvar::shell::Context& ctx,
                                                       const std::filesystem::path& file_name);

}  // namespace assetdesk
