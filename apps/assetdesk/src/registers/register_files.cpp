/*
 * Ties register paths, register text and backups to checked values for the other register code.
 * Text goes through one strict parser before a field is read from it, and failures come back as a
 * sentence or an empty optional. Path checks make both sides canonical before comparing them, so
 * links and ".." are resolved first. Backups and removal marks sit side by side in the backups
 * folder and are found by the register's file name, so a mark and its backup must be given the
 * same name.
 */
#include "registers/register_files.h"

#include "config/app_config.h"
#include "native/file_read.h"
#include "native/file_write.h"
#include "native/state_file.h"
#include "native/json_reader.h"
#include "native/path_check.h"
#include "native/utf8.h"

#include <cctype>
#include <system_error>

namespace assetdesk {
namespace fs = std::filesystem;
using tolvar::fail;
using tolvar::Json;

namespace {

// Compares whole path components, so "/data/clients2" is not inside "/data/clients" although the
// text begins alike. Both paths must already be canonical, because ".." would count as an ordinary
// component. The root itself counts as inside.
bool lies_within(const fs::path& path, const fs::path& root) {
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // a trailing separator of the root
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

// Canonicalising needs the folder to exist, so a missing clients folder is an error here and not
// an empty answer.
tolvar::Result<fs::path> canonical_clients(const tolvar::shell::Context& ctx) {
  auto clients = clients_dir(ctx);
  if (!clients) return fail(clients.error());
  std::error_code ec;
  fs::path resolved = fs::canonical(*clients, ec);
  if (ec) return fail("Cannot resolve clients directory: " + ec.message());
  return resolved;
}

// Parsed non-negative integers arrive as unsigned; the signed branch takes integers built in code.
// So 3 gives 3, while -1, 3.0 and "3" give none.
std::optional<std::uint64_t> whole_month(const Json* value) {
  if (value == nullptr) return std::nullopt;
  if (value->is_number_unsigned()) return value->get<std::uint64_t>();
  if (value->is_number_integer() && value->get<std::int64_t>() >= 0) return value->get<std::uint64_t>();
  return std::nullopt;
}

}  // namespace

// A camelCase key that is present with null still hides the snake_case one. The pointer refers
// into `object`, so it must not outlive or survive changes to it. A non-object gives null, so
// lookups can be chained.
const Json* member(const Json& object, std::string_view camel, std::string_view snake) {
  if (!object.is_object()) return nullptr;
  if (auto it = object.find(camel); it != object.end()) return &*it;
  if (auto it = object.find(snake); it != object.end()) return &*it;
  return nullptr;
}

tolvar::Result<fs::path> file_name_of(const fs::path& path) {
  if (auto checked = tolvar::check_path_text(path); !checked) return fail(checked.error());
  const fs::path name = path.filename();
  const std::string text = name.string();
  // These names would point at a folder or at nothing once joined to one; what passes names an
  // entry directly in the folder it is joined to.
  if (text.empty() || text == "." || text == ".." || !tolvar::is_valid_utf8(text)) {
    return fail("Cannot determine filename.");
  }
  return name;
}

std::optional<Json> parse_json_text(std::string_view text) {
  bool blank = true;
  for (char c : text) {
    // The cast matters: isspace is undefined for negative values, which bytes above 0x7F can be in
    // a plain char.
    if (!std::isspace(static_cast<unsigned char>(c))) {
      blank = false;
      break;
    }
  }
  if (blank || !tolvar::is_valid_utf8(text)) return std::nullopt;
  auto parsed = tolvar::parse_json_strict(text);
  if (!parsed) return std::nullopt;
  return std::move(parsed).value();
}

std::string read_company_name(const Json& document) {
  if (const Json* settings = member(document, "registerSettings", "register_settings")) {
    const Json* name = member(*settings, "companyName", "company_name");
    // A settings name that is empty or not a string falls through to the top level: "" there and
    // "Acme" outside gives "Acme".
    if (name != nullptr && name->is_string() && !name->get_ref<const std::string&>().empty()) {
      return name->get<std::string>();
    }
  }
  const Json* name = member(document, "companyName", "company_name");
  if (name != nullptr && name->is_string()) return name->get<std::string>();
  return {};
}

std::optional<std::uint64_t> read_fy_end_month(const Json& document) {
  if (const Json* settings = member(document, "registerSettings", "register_settings")) {
    // Tests whether a month was found, not its value, so a 0 in the settings is returned and does
    // not fall through.
    if (auto month = whole_month(member(*settings, "financialYearEnd", "financial_year_end"))) return month;
  }
  return whole_month(member(document, "fyEndMonth", "fy_end_month"));
}

std::optional<fs::path> find_register_backup(const tolvar::shell::Context& ctx, const fs::path& file_name) {
  auto path = backup_file_path(ctx, file_name);
  if (!path) return std::nullopt;
  std::error_code ec;
  if (!fs::exists(*path, ec) || ec) return std::nullopt;
  auto text = tolvar::read_file_if_present(*path);
  // The outer result covers a failed read, the inner optional a file that vanished since the check
  // above. Both mean no backup.
  if (!text || !text->has_value()) return std::nullopt;
  if (!parse_json_text(**text)) return std::nullopt;
  return *path;
}

namespace {

std::optional<fs::path> backups_folder(const tolvar::shell::Context& ctx) {
  auto root = storage_root(ctx);
  if (!root) return std::nullopt;
  return *root / "backups";
}

fs::path removal_mark(const fs::path& backups, const fs::path& file_name) {
  // "abc.json" becomes "abc.json.removed". Its extension is then ".removed", so a scan of the
  // folder for ".json" passes over it.
  return backups / (file_name.string() + ".removed");
}

}  // namespace

std::optional<Json> read_backup_register(const tolvar::shell::Context& ctx, const std::string& file_name) {
  auto folder = backups_folder(ctx);
  if (!folder) return std::nullopt;
  auto text = tolvar::read_file_if_present(*folder / file_name);
  if (!text || !text->has_value()) return std::nullopt;
  auto document = parse_json_text(**text);
  // Stricter than find_register_backup, which accepts any JSON value: a backup holding a list or a
  // number is no register.
  if (!document || !document->is_object()) return std::nullopt;
  return document;
}

tolvar::Status mark_removed(const tolvar::shell::Context& ctx, const fs::path& file_name) {
  auto backup = backup_file_path(ctx, file_name);
  if (!backup) return fail(backup.error());
  // The mark is an empty file, since its presence alone carries the message.
  auto written = tolvar::write_bytes_atomically(removal_mark(backup->parent_path(), file_name), "");
  if (!written) return fail("Cannot record the removal of the register: " + written.error());
  return {};
}

bool was_removed(const tolvar::shell::Context& ctx, const std::string& file_name) {
  auto folder = backups_folder(ctx);
  return folder && !tolvar::state_detail::absence(removal_mark(*folder, file_name));
}

// Best effort: a mark that is not there is no error, and other failures are dropped. While a mark
// stays, list_registers does not report a lost file of that name as missing.
void clear_removed(const tolvar::shell::Context& ctx, const fs::path& file_name) {
  auto folder = backups_folder(ctx);
  if (!folder) return;
  std::error_code ec;
  fs::remove(removal_mark(*folder, file_name), ec);
}

tolvar::Result<fs::path> ensure_inside_clients(const tolvar::shell::Context& ctx, const fs::path& path) {
  if (auto checked = tolvar::check_path_text(path); !checked) return fail(checked.error());
  auto clients = canonical_clients(ctx);
  if (!clients) return fail(clients.error());
  std::error_code ec;
  fs::path resolved = fs::canonical(path, ec);
  if (ec) return fail("Cannot resolve register path: " + ec.message());
  // Compared after links are resolved, so a link inside the clients folder that leads elsewhere is
  // refused. Callers get the resolved path to work with.
  if (!lies_within(resolved, *clients)) return fail("Register path is outside the clients directory.");
  return resolved;
}

tolvar::Result<fs::path> resolve_inside_clients(const tolvar::shell::Context& ctx, const fs::path& path) {
  auto name = file_name_of(path);
  if (!name) return fail(name.error());
  auto clients = canonical_clients(ctx);
  if (!clients) return fail(clients.error());
  std::error_code ec;
  // A bare "abc.json" has no parent, and canonical needs something to resolve, so the current
  // folder stands in.
  const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
  fs::path folder = fs::canonical(parent, ec);
  if (ec) return fail("Cannot resolve register path: " + ec.message());
  fs::path resolved = folder / *name;
  // An existing file may be a link: what counts is where it leads.
  if (fs::exists(fs::symlink_status(resolved, ec))) {
    // symlink_status looks at the link itself, so a dangling link counts as present. It then fails
    // here instead of passing for a missing file, which a later write could create at the link's
    // target.
    resolved = fs::canonical(resolved, ec);
    if (ec) return fail("Cannot resolve register path: " + ec.message());
  }
  if (!lies_within(resolved, *clients)) return fail("Register path is outside the clients directory.");
  return resolved;
}

}  // namespace assetdesk
