/*
 * Answers the app configuration, stores a new one, names the register's path and refuses the
 * portfolio export. The first three resolve the app data folder on each call and pass on its error
 * before touching anything else.
 */
#include "commands/config_commands.h"

#include "commands/arguments.h"
#include "records/json_write.h"
#include "store/app_config_store.h"
#include "store/store_files.h"

namespace leasedesk {

using tolvar::OrderedJson;
using tolvar::Result;

Result<tolvar::shell::JsonText> get_app_config(tolvar::shell::Context& ctx) {
  auto data_dir = ctx.app_data_dir();
  if (!data_dir) return tolvar::fail(data_dir.error());
  auto config = load_app_config(*data_dir);
  if (!config) return tolvar::fail(config.error());
  return reply_text(to_compact_json(*config));
}

// Hands the configuration to the store as received; no value is checked or adjusted at this level.
tolvar::Status save_app_config(tolvar::shell::Context& ctx, AppConfig config) {
  auto data_dir = ctx.app_data_dir();
  if (!data_dir) return tolvar::fail(data_dir.error());
  return write_app_config(*data_dir, config);
}

Result<std::string> get_lease_register_path(tolvar::shell::Context& ctx) {
  auto data_dir = ctx.app_data_dir();
  if (!data_dir) return tolvar::fail(data_dir.error());
  return utf8_lossy(register_path(*data_dir).string());
}

// Fails with a JSON object rather than a sentence, so a caller can branch on the code and show the
// message.
Result<OrderedJson, OrderedJson> export_leases_to_excel(tolvar::shell::Context&) {
  return tolvar::fail_with(OrderedJson{
      {"code", "portfolioExportUnavailable"},
      {"message", "Portfolio Excel export is unavailable until the production workbook controls are complete."}});
}

}  // namespace leasedesk
