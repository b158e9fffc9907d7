/*
 * Converts between the settings file and an AppConfig, and words each read failure by the step
 * that failed.
 */
#include "store/app_config_store.h"

#include "store/store_files.h"

namespace leasedesk {

tolvar::Result<AppConfig> load_app_config(const std::filesystem::path& data_dir) {
  auto text = read_file_if_present(app_config_path(data_dir));
  if (!text) return tolvar::fail("Cannot read app config: " + text.error());
  if (!text->has_value()) return AppConfig{};
  // Checked before parsing, so bad bytes are reported as a file that cannot be read and not as
  // invalid JSON.
  if (!is_valid_utf8(**text)) return tolvar::fail("Cannot read app config: stream did not contain valid UTF-8");
  auto config = read_app_config_text(**text);
  if (!config) return tolvar::fail("App config contains invalid JSON: " + config.error());
  return config;
}

tolvar::Status write_app_config(const std::filesystem::path& data_dir, const AppConfig& config) {
  return write_store_file(app_config_path(data_dir), to_json_value(config));
}

}  // namespace leasedesk
