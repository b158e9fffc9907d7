/*
 * Builds the register picker's list and its JSON form. A first pass lists the files of the clients
 * folder, falling back to the backup where a file does not parse. A second pass adds backups whose
 * file is gone. Only when both are complete can display names be worked out, since a clash may
 * involve entries of either pass; sorting comes last because it uses those names. One unreadable
 * register becomes an entry with a state and does not fail the whole list.
 */
#include "registers/register_list.h"

#include "config/app_config.h"
#include "native/file_read.h"
#include "native/file_write.h"
#include "native/utf8.h"
#include "registers/register_files.h"
#include "text/unicode_text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>

namespace assetdesk {
namespace fs = std::filesystem;
using tolvar::fail;
using tolvar::OrderedJson;

namespace {

// When the file was last written, in UTC to the second ("2023-11-14T22:13:20Z"; a time
// before 1970 reads as 1970-01-01T00:00:00Z); empty when the file cannot be read.
std::string modified_text(const fs::path& path) {
  std::error_code ec;
  const fs::file_time_type written = fs::last_write_time(path, ec);
  if (ec) return {};
  using namespace std::chrono;
  // The default sys_seconds is the 1970 epoch, so max lifts earlier times to it.
  const sys_seconds at = std::max(floor<seconds>(file_clock::to_sys(written)), sys_seconds{});
  // Splits into whole days and the rest of the day: 1700000000 s is 19675 days (2023-11-14) and
  // 80000 s, which is 22:13:20.
  const sys_days day = floor<days>(at);
  const year_month_day date{day};
  const hh_mm_ss<seconds> time{at - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return text;
}

// The fields a summary takes from a register document (its own, or its backup's).
void describe(RegisterSummary& summary, const tolvar::Json& document) {
  summary.company_name = read_company_name(document);
  const auto assets = document.is_object() ? document.find("assets") : document.end();
  // A missing "assets", or one that is not a list, counts as 0 assets.
  summary.asset_count = document.is_object() && assets != document.end() && assets->is_array() ? assets->size() : 0;
  summary.fy_end_month = read_fy_end_month(document);
}

}  // namespace

// The JSON library finds this by its name and signature when a summary is converted. Keys keep the
// order of insertion.
void to_json(OrderedJson& out, const RegisterSummary& s) {
  out = OrderedJson::object();
  out["path"] = s.path;
  out["filename"] = s.filename;
  out["companyName"] = s.company_name;
  out["displayName"] = s.display_name;
  out["assetCount"] = s.asset_count;
  // An unknown month is sent as null, so the key is present either way.
  out["fyEndMonth"] = s.fy_end_month ? OrderedJson(*s.fy_end_month) : OrderedJson(nullptr);
  out["lastModified"] = s.last_modified;
  out["state"] = s.state == RegisterState::kOk ? "ok" : s.state == RegisterState::kDamaged ? "damaged" : "missing";
  out["backupAvailable"] = s.backup_available;
}

tolvar::Result<std::vector<RegisterSummary>> list_registers(tolvar::shell::Context& ctx) {
  auto folder = clients_dir(ctx);
  if (!folder) return fail(folder.error());
  auto root = storage_root(ctx);
  if (!root) return fail(root.error());
  const fs::path backups = *root / "backups";
  tolvar::sweep_stale_temps(*folder, ".json");
  tolvar::sweep_stale_temps(backups, ".json");
  std::error_code ec;
  fs::directory_iterator entries(*folder, ec);
  if (ec) return fail("Cannot list clients directory: " + ec.message());

  std::vector<RegisterSummary> list;
  for (const fs::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    // Names go out as JSON strings, which must be UTF-8, so other names are left out.
    if (!tolvar::is_valid_utf8(name) || name.ends_with(".tmp") || entry.path().extension() != ".json") continue;
    if (entry.is_directory(ec)) continue;
    RegisterSummary summary;
    summary.path = tolvar::path_text(entry.path());
    summary.filename = name;
    summary.last_modified = modified_text(entry.path());
    auto text = tolvar::read_file_if_present(entry.path());
    std::optional<tolvar::Json> document;
    if (text && text->has_value()) document = parse_json_text(**text);
    // A failed read, a file that has vanished and text that does not parse all end up here.
    if (!document) {
      summary.state = RegisterState::kDamaged;
      document = read_backup_register(ctx, name);
      summary.backup_available = document.has_value();
    }
    // Without a document the defaults stand: no company, 0 assets, no month.
    if (document) describe(summary, *document);
    list.push_back(std::move(summary));
  }
  // Registers whose file is gone while their backup reads (and that were not removed
  // in the program, which keeps the backup on purpose).
  {
    // A backups folder that cannot be opened sets `ec` and skips the loop, so the list is still
    // returned. An error part way ends the scan and keeps what was found.
    fs::directory_iterator kept(backups, ec);
    for (; !ec && kept != fs::directory_iterator(); kept.increment(ec)) {
      const std::string name = kept->path().filename().string();
      if (!tolvar::is_valid_utf8(name) || kept->path().extension() != ".json") continue;
      std::error_code there;
      // Looks at the entry itself, not a link's target: a dangling link was already listed as
      // damaged by the first pass and must not appear again as missing.
      if (fs::symlink_status(*folder / name, there).type() != fs::file_type::not_found || was_removed(ctx, name)) continue;
      auto document = read_backup_register(ctx, name);
      if (!document) continue;
      RegisterSummary summary;
      summary.path = tolvar::path_text(*folder / name);
      summary.filename = name;
      summary.last_modified = modified_text(kept->path());
      summary.state = RegisterState::kMissing;
      summary.backup_available = true;
      describe(summary, *document);
      list.push_back(std::move(summary));
    }
  }

  // Display names: a company name shared by two or more registers gains the stem.
  std::map<std::string, int> shared;
  // Runs parallel to `list`: keys[i] belongs to list[i], so the list must not be reordered before
  // the display names are set.
  std::vector<std::string> keys;
  for (const RegisterSummary& s : list) {
    const std::string trimmed = trim_text(s.company_name);
    // "Acme " and "ACME" both become "acme" and count as 2. A register without a company is
    // counted under its file name.
    keys.push_back(trimmed.empty() ? s.filename : lower_text(trimmed));
    ++shared[keys.back()];
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    RegisterSummary& s = list[i];
    const std::string stem = s.filename.ends_with(".json") ? s.filename.substr(0, s.filename.size() - 5) : s.filename;
    const std::string trimmed = trim_text(s.company_name);
    const std::string candidate = trimmed.empty() ? stem : trimmed;
    // With "Acme " in acme.json and "ACME" in acme_2.json the names are "Acme (acme)" and "ACME
    // (acme_2)". A register without a company shows its stem.
    s.display_name = shared[keys[i]] >= 2 ? candidate + " (" + stem + ")" : candidate;
  }
  std::vector<std::pair<std::string, std::size_t>> order;
  // Sorts lowered names with their index, so each name is lowered once and no summary moves during
  // the sort.
  for (std::size_t i = 0; i < list.size(); ++i) order.emplace_back(lower_text(list[i].display_name), i);
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<RegisterSummary> sorted;
  sorted.reserve(list.size());
  // Each index occurs once, so every summary is moved out exactly once; `list` must not be read
  // afterwards.
  for (const auto& [_, i] : order) sorted.push_back(std::move(list[i]));
  return sorted;
}

}  // namespace assetdesk
