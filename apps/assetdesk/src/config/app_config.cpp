/*
 * Turns the settings file into an AppConfig and back, and derives the storage folders from it.
 * Loading goes through the shared state-file routine, which is handed the reader and writer
 * defined here; when that routine gives up, start_afresh still answers a usable configuration. The
 * folder functions load the settings to find the root, and sub_folder creates what lies below it.
 * The files are the only shared state, so a load can itself write: it may restore the file, set a
 * damaged one aside or add a backup.
 */
#include "config/app_config.h"

#include "native/file_read.h"
#include "native/file_write.h"
#include "native/json_reader.h"
#include "native/state_file.h"
#include "shell/app_data_file.h"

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

// Absent and null both give an empty optional; another type is an error. An empty string stays a
// present value, so callers that mean "no folder" must test for it as well.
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
  // One ec carries both verdicts: a creation error stays as it is, and a path that exists but is
  // no folder becomes not_a_directory, so either way the caller gets the same form of message.
  if (!ec && !fs::is_directory(folder, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) return fail(create_error(name, ec));
  return folder;
}

}  // namespace

tolvar::Result<AppConfig> parse_app_config(const OrderedJson& v) {
  if (!v.is_object()) return fail("invalid type: expected an object");
  AppConfig config;
  auto storage = optional_text(v, "storageDirectory");
  // This tests the Result, not the optional inside it: a null or absent storageDirectory passes
  // and is stored as empty.
  if (!storage) return fail(storage.error());
  config.storage_directory = *storage;

  const auto theme = v.find("theme");
  if (theme == v.end()) return fail(missing("theme"));
  if (!theme->is_string()) return fail(wrong_type("theme", "a string"));
  config.theme = theme->get<std::string>();

  // An absent currency keeps the struct's default, but a present null is refused, unlike in the
  // two optional texts.
  if (const auto currency = v.find("defaultCurrency"); currency != v.end()) {
    if (!currency->is_string()) return fail(wrong_type("defaultCurrency", "a string"));
    config.default_currency = currency->get<std::string>();
  }

  const auto count = v.find("totalRegistersCreated");
  if (count == v.end()) return fail(missing("totalRegistersCreated"));
  // -1 fails on this line, 4294967296 fails at the limit below, and 4294967295 is the largest
  // count accepted. A number held as floating point is refused even when it is whole, such as 5.0.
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

// Unset texts are written as null rather than left out; optional_text reads null back as empty, so
// a configuration survives the round trip.
void to_json(OrderedJson& out, const AppConfig& c) {
  out = OrderedJson::object();
  out["storageDirectory"] = c.storage_directory ? OrderedJson(*c.storage_directory) : OrderedJson(nullptr);
  out["theme"] = c.theme;
  out["defaultCurrency"] = c.default_currency;
  out["totalRegistersCreated"] = c.total_registers_created;
  out["eulaAccepted"] = c.eula_accepted;
  out["eulaVersionAccepted"] = c.eula_version_accepted ? OrderedJson(*c.eula_version_accepted) : OrderedJson(nullptr);
}

namespace {

using tolvar::ReadFailure;

// Absence counts as kUnreadable, while text that was read but has bad JSON or a wrong field is
// kInvalid. A file holding {} parses, then fails in parse_app_config on theme, the first required
// field, and is reported as invalid JSON too.
tolvar::Result<AppConfig, ReadFailure> read_config_file(const fs::path& path) {
  auto text = tolvar::read_file_if_present(path);
  if (!text) return tolvar::fail_with(ReadFailure{ReadFailure::Kind::kUnreadable, "Cannot read app config: " + text.error()});
  if (!text->has_value()) {
    return tolvar::fail_with(ReadFailure{ReadFailure::Kind::kUnreadable, "Cannot read app config: No such file or directory"});
  }
  auto parsed = tolvar::parse_json_strict_ordered(**text);
  if (!parsed) return tolvar::fail_with(ReadFailure{ReadFailure::Kind::kInvalid, "App config contains invalid JSON: " + parsed.error()});
  auto config = parse_app_config(*parsed);
  if (!config) return tolvar::fail_with(ReadFailure{ReadFailure::Kind::kInvalid, "App config contains invalid JSON: " + config.error()});
  return std::move(config).value();
}

// The reply form is built first and then converted to Json, which sorts the keys: on disk
// defaultCurrency comes first, while the reply starts with storageDirectory.
tolvar::Status write_config_file(const fs::path& path, const AppConfig& config) {
  OrderedJson ordered;
  to_json(ordered, config);
  return tolvar::write_json_atomically(path, tolvar::Json(ordered));
}

// Both loading and write_app_config take their paths from here, so they agree on where the backup
// and the damaged copy lie.
tolvar::StateFile<AppConfig> config_state_file(const fs::path& active) {
  tolvar::StateTexts t;
  // A bare placeholder passes the reader's own message through as the whole error, which
  // start_afresh then puts in brackets in its notice.
  t.no_backup = "{active}";
  t.backup_unreadable = "{active}";
  t.backup_invalid = "{active}";
  t.missing_active_backup_failed = "{backup}";
  t.cannot_keep_damaged = "Cannot keep the damaged settings file: {error}";
  t.cannot_restore = "Cannot restore the settings file from its backup: {error}";
  t.restored_damaged =
      "The settings file could not be read; its last good copy was restored and the damaged file was kept as '{path}'.";
  t.restored_missing = "The settings file was missing; it was restored from its backup '{path}'.";
  return {tolvar::state_paths_beside(active, kAppConfigFileName), {read_config_file, write_config_file}, t};
}

// A damaged file that no backup can replace: its bytes are kept aside, and the
// configuration starts afresh from the defaults. A good backup that could not be
// written back (a read-only folder) is used as it stands.
LoadedAppConfig start_afresh(const tolvar::StatePaths& paths, const std::string& why) {
  if (auto backup = read_config_file(paths.backup)) {
    return {std::move(backup).value(),
            "The settings file could not be restored (" + why + "); its last good copy '" +
                tolvar::path_text(paths.backup) + "' is used as it stands."};
  }
  // Stays empty when there is no file to set aside. A failed copy only changes this sentence; the
  // defaults are answered either way.
  std::string kept;
  if (!tolvar::state_detail::absence(paths.active)) {
    std::error_code ec;
    fs::copy_file(paths.active, *paths.damaged_copy, fs::copy_options::overwrite_existing, ec);
    kept = ec ? " It could not be set aside (" + ec.message() + ")."
              : " The damaged file was kept as '" + tolvar::path_text(*paths.damaged_copy) + "'.";
  }
  return {AppConfig{}, "The settings file could not be read (" + why + ") and no good backup of it was found." + kept +
                           " The settings start afresh: if you had chosen a storage folder, choose it again under App "
                           "settings."};
}

}  // namespace

// Only a failure to get the app data path is returned as an error; trouble with the file itself
// ends in a configuration with a notice.
tolvar::Result<LoadedAppConfig> load_app_config_noting(const tolvar::shell::Context& ctx) {
  auto path = tolvar::app_data_file(ctx, kAppConfigFileName);
  if (!path) return fail(path.error());
  const tolvar::StateFile<AppConfig> state = config_state_file(*path);
  // Leftovers of cut-off writes; one that stays is overwritten by the next write.
  (void)tolvar::remove_stale_temp_for(state.paths.active);
  (void)tolvar::remove_stale_temp_for(state.paths.backup);
  auto loaded = tolvar::load_state(state);
  if (!loaded) return start_afresh(state.paths, loaded.error());
  // No error and no document means there was nothing to load or restore. Returning here also keeps
  // the code below from dereferencing an empty document.
  if (!loaded->document) return LoadedAppConfig{};
  // Settings written before their backup was kept get one now (best effort: a
  // read-only folder keeps what it has).
  if (!loaded->recovered_from_backup && !read_config_file(state.paths.backup)) {
    (void)write_config_file(state.paths.backup, *loaded->document);
  }
  return LoadedAppConfig{std::move(*loaded->document), std::move(loaded->notice)};
}

// The AppConfig overload replaces out with a new object, so the notice has to be added after it.
void to_json(OrderedJson& out, const LoadedAppConfig& loaded) {
  to_json(out, loaded.config);
  if (loaded.notice) out["recoveryNotice"] = *loaded.notice;
}

// Runs the full recovery, so this call can also restore or create files; only the notice is
// dropped.
tolvar::Result<AppConfig> load_app_config(const tolvar::shell::Context& ctx) {
  auto loaded = load_app_config_noting(ctx);
  if (!loaded) return fail(loaded.error());
  return std::move(loaded->config);
}

tolvar::Status write_app_config(const tolvar::shell::Context& ctx, const AppConfig& config) {
  auto path = tolvar::app_data_file(ctx, kAppConfigFileName);
  if (!path) return fail(path.error());
  const tolvar::StatePaths paths = config_state_file(*path).paths;
  // A present file that the reader refuses is copied aside before anything is written; if that
  // copy fails, the command stops with the file and its backup as they were.
  if (!tolvar::state_detail::absence(paths.active) && !read_config_file(paths.active)) {
    std::error_code ec;
    fs::copy_file(paths.active, *paths.damaged_copy, fs::copy_options::overwrite_existing, ec);
    if (ec) return fail("Cannot keep the damaged settings file: " + ec.message());
  }
  // If this write fails, the active file is not touched. Once it succeeds, trouble in the next
  // step still leaves a good copy to restore from.
  if (auto kept = write_config_file(paths.backup, config); !kept) return fail(kept.error());
  return write_config_file(paths.active, config);
}

tolvar::Result<fs::path> storage_root(const tolvar::shell::Context& ctx) {
  auto config = load_app_config(ctx);
  if (!config) return fail(config.error());
  // An empty text names no folder: it would put the registers beside the working folder.
  if (config->storage_directory && !config->storage_directory->empty()) return fs::path(*config->storage_directory);
  return ctx.app_data_dir();
}

tolvar::Result<fs::path> clients_dir(const tolvar::shell::Context& ctx) { return sub_folder(ctx, "clients"); }

// Creates the folder but not the file. file_name must be a bare name: in std::filesystem, joining
// an absolute path would replace the folder.
tolvar::Result<fs::path> backup_file_path(const tolvar::shell::Context& ctx, const fs::path& file_name) {
  auto folder = sub_folder(ctx, "backups");
  if (!folder) return fail(folder.error());
  return *folder / file_name;
}

}  // namespace assetdesk
