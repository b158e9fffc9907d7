#include "config/app_config.h"

#include "native/app_data_file.h"
#include "native/file_read.h"
#include "native/file_write.h"
#include "native/json_reader.h"

#include <system_error>

namespace assetdesk {
namespace fs = std::filesystem;
using tolvar::fail;
using tolvar::OrderedJson;

namespace {

std::string missing(std::string_view key) { return "missing field `" + std::string(key) + "`"; }
std::string wrong_type(std::string_view key, std::string_view expected) {
  return "invalid type for `" + std::string(key) + "`: expected " + std::string(expected);
}

tolvar::Result<std::optional<std::string>> optional_text(const OrderedJson& v, std::string_view key) {
  const auto it = v.find(key);
  if (it == v.end() || it->is_null()) return std::optional<std::string>();
  if (!it->is_string()) return fail(wrong_type(key, "a string or null"));
  return std::optional<std::string>(it->get<std::string>());
}

std::string create_error(std::string_view what, const std::error_code& ec) {
  return "Cannot create " + std::string(what) + " directory: " + ec.message();
}

tolvar::Result<fs::path> sub_folder(const tolvar::shell::Context& ctx, std::string_view name) {
  auto root = storage_root(ctx);
  if (!root) return fail(root.error());
  const fs::path folder = *root / name;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!ec && !fs::is_directory(folder, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) return fail(create_error(name, ec));
  return folder;
}

}  // namespace

tolvar::Result<AppConfig> parse_app_config(const OrderedJson& v) {
  if (!v.is_object()) return fail("invalid type: expected an object");
  AppConfig config;
  auto storage = optional_text(v, "storageDirectory");
  if (!storage) return fail(storage.error());
  config.storage_directory = *storage;

  const auto theme = v.find("theme");
  if (theme == v.end()) return fail(missing("theme"));
  if (!theme->is_string()) return fail(wrong_type("theme", "a string"));
  config.theme = theme->get<std::string>();

  if (const auto currency = v.find("defaultCurrency"); currency != v.end()) {
    if (!currency->is_string()) return fail(wrong_type("defaultCurrency", "a string"));
    config.default_currency = currency->get<std::string>();
  }

  const auto count = v.find("totalRegistersCreated");
  if (count == v.end()) return fail(missing("totalRegistersCreated"));
  const bool whole = count->is_number_unsigned() || (count->is_number_integer() && count->get<std::int64_t>() >= 0);
  if (whole && count->get<std::uint64_t>() <= UINT32_MAX) {
    config.total_registers_created = static_cast<std::uint32_t>(count->get<std::uint64_t>());
  } else {
    return fail(wrong_type("totalRegistersCreated", "a whole number from 0 to 4294967295"));
  }

  if (const auto eula = v.find("eulaAccepted"); eula != v.end()) {
    if (!eula->is_boolean()) return fail(wrong_type("eulaAccepted", "true or false"));
    config.eula_accepted = eula->get<bool>();
  }
  auto version = optional_text(v, "eulaVersionAccepted");
  if (!version) return fail(version.error());
  config.eula_version_accepted = *version;
  return config;
}

tolvar::Result<AppConfig> read_arg(const OrderedJson& value, tolvar::shell::ArgType<AppConfig>) {
  return parse_app_config(value);
}

void to_json(OrderedJson& out, const AppConfig& c) {
  out = OrderedJson::object();
  out["storageDirectory"] = c.storage_directory ? OrderedJson(*c.storage_directory) : OrderedJson(nullptr);
  out["theme"] = c.theme;
  out["defaultCurrency"] = c.default_currency;
  out["totalRegistersCreated"] = c.total_registers_created;
  out["eulaAccepted"] = c.eula_accepted;
  out["eulaVersionAccepted"] = c.eula_version_accepted ? OrderedJson(*c.eula_version_accepted) : OrderedJson(nullptr);
}

tolvar::Result<AppConfig> load_app_config(const tolvar::shell::Context& ctx) {
  auto path = tolvar::app_data_file(ctx, kAppConfigFileName);
  if (!path) return fail(path.error());
  auto text = tolvar::read_file_if_present(*path);
  if (!text) return fail("Cannot read app config: " + text.error());
  if (!text->has_value()) return AppConfig{};
  auto parsed = tolvar::parse_json_strict_ordered(**text);
  if (!parsed) return fail("App config contains invalid JSON: " + parsed.error());
  auto config = parse_app_config(*parsed);
  if (!config) return fail("App config contains invalid JSON: " + config.error());
  return config;
}

tolvar::Status write_app_config(const tolvar::shell::Context& ctx, const AppConfig& config) {
  auto path = tolvar::app_data_file(ctx, kAppConfigFileName);
  if (!path) return fail(path.error());
  OrderedJson ordered;
  to_json(ordered, config);
  return tolvar::write_json_atomically(*path, tolvar::Json(ordered));
}

tolvar::Result<fs::path> storage_root(const tolvar::shell::Context& ctx) {
  auto config = load_app_config(ctx);
  if (!config) return fail(config.error());
  // An empty text names no folder: it would put the registers beside the working folder.
  if (config->storage_directory && !config->storage_directory->empty()) return fs::path(*config->storage_directory);
  return ctx.app_data_dir();
}

tolvar::Result<fs::path> clients_dir(const tolvar::shell::Context& ctx) { return sub_folder(ctx, "clients"); }

tolvar::Result<fs::path> backup_file_path(const tolvar::shell::Context& ctx, const fs::path& file_name) {
  auto folder = sub_folder(ctx, "backups");
  if (!folder) return fail(folder.error());
  return *folder / file_name;
}

}  // namespace assetdesk
