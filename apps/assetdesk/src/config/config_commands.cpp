/*
 * Serves the page's settings requests on top of the loading and writing in app_config. A new
 * storage folder passes the checks of set_storage_directory, gets its subfolders and is then
 * recorded in the settings; from then on get_clients_dir resolves below it. Failures come back as
 * text, and so do the folder paths.
 */
#include "config/config_commands.h"

#include "native/path_check.h"
#include "native/utf8.h"
#include "text/unicode_text.h"

#include <filesystem>
#include <system_error>

namespace assetdesk {
namespace fs = std::filesystem;
using tolvar::fail;

tolvar::Result<LoadedAppConfig> get_app_config(tolvar::shell::Context& ctx) { return load_app_config_noting(ctx); }

tolvar::Status save_app_config(tolvar::shell::Context& ctx, AppConfig config) {
  // The storage folder changes only through set_storage_directory: a configuration
  // may keep the stored folder or clear it, never name another.
  if (config.storage_directory && !config.storage_directory->empty()) {
    // The comparison is on the exact text, and settings that cannot be loaded count as a mismatch,
    // so the folder is refused then too.
    auto stored = load_app_config(ctx);
    if (!stored || stored->storage_directory != config.storage_directory) {
      return fail(std::string(kStorageFolderNotChosen));
    }
  }
  return write_app_config(ctx, config);
}

tolvar::Result<std::string> set_storage_directory(tolvar::shell::Context& ctx, std::string path) {
  const std::string trimmed = trim_text(path);
  if (trimmed.empty()) return fail("Storage directory path cannot be empty.");
  if (auto checked = tolvar::check_path_text(trimmed); !checked) return fail(checked.error());
  const fs::path root(trimmed);
  std::error_code ec;
  if (!root.is_absolute() || !fs::is_directory(root, ec)) return fail(std::string(kStorageFolderNotAFolder));
  if (!ctx.folder_choices().contains(root)) return fail(std::string(kStorageFolderNotChosen));
  const auto make = [](const fs::path& folder, std::string_view what) -> tolvar::Status {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!ec && !fs::is_directory(folder, ec)) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) return fail("Cannot create " + std::string(what) + " directory: " + ec.message());
    return {};
  };
  // The folders are made before the setting is written, so a failure here leaves the previous
  // storage folder in force.
  if (auto made = make(root, "storage"); !made) return fail(made.error());
  if (auto made = make(root / "clients", "clients"); !made) return fail(made.error());
  if (auto made = make(root / "backups", "backups"); !made) return fail(made.error());
  // The current settings are loaded so that only the folder changes and the theme, count and other
  // fields are kept.
  auto config = load_app_config(ctx);
  if (!config) return fail(config.error());
  config->storage_directory = trimmed;
  if (auto written = write_app_config(ctx, *config); !written) return fail(written.error());
  return tolvar::path_text(root / "clients");
}

tolvar::Result<std::string> get_clients_dir(tolvar::shell::Context& ctx) {
  auto dir = clients_dir(ctx);
  if (!dir) return fail(dir.error());
  return tolvar::path_text(*dir);
}

}  // namespace assetdesk
