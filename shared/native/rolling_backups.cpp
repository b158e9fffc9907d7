#include "native/rolling_backups.h"

#include "native/message_text.h"
#include "native/utf8.h"

#include <algorithm>
#include <ctime>
#include <system_error>
#include <vector>

namespace tolvar {
namespace fs = std::filesystem;

std::string backup_file_name(const RollingBackups& backups, std::chrono::system_clock::time_point now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local);
  return backups.prefix + stamp + backups.extension;
}

bool counts_as_backup_name(const RollingBackups& backups, std::string_view name) {
  return name.starts_with(backups.prefix) && name.ends_with(backups.extension) &&
         name.size() >= backups.prefix.size() && is_valid_utf8(name);
}

namespace {

struct BackupFile {
  fs::path path;
  std::string name;
  fs::file_time_type modified;
};

Status prune(const RollingBackups& backups, const std::string& keep) {
  std::error_code ec;
  fs::directory_iterator it(backups.folder, ec);
  if (ec) return fail(fill_text(backups.cannot_list, {{"error", ec.message()}}));
  std::vector<BackupFile> found;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;  // an entry that cannot be read ends the listing there
    const std::string name = it->path().filename().string();
    if (!counts_as_backup_name(backups, name)) continue;
    std::error_code kind_ec;
    if (!fs::is_regular_file(it->symlink_status(kind_ec)) || kind_ec) continue;
    std::error_code time_ec;
    fs::file_time_type modified = fs::last_write_time(it->path(), time_ec);
    if (time_ec) modified = fs::file_time_type::clock::from_sys(std::chrono::system_clock::time_point{});
    found.push_back({it->path(), name, modified});
  }
  if (found.size() <= backups.keep) return {};
  std::sort(found.begin(), found.end(), [](const BackupFile& a, const BackupFile& b) {
    if (a.modified != b.modified) return a.modified < b.modified;
    return a.name < b.name;
  });
  std::size_t excess = found.size() - backups.keep;
  for (const BackupFile& backup : found) {
    if (excess == 0) break;
    if (backup.name == keep) continue;
    std::error_code remove_ec;
    fs::remove(backup.path, remove_ec);
    if (remove_ec) {
      return fail(fill_text(backups.cannot_delete, {{"path", backup.path.string()}, {"error", remove_ec.message()}}));
    }
    --excess;
  }
  return {};
}

}  // namespace

Result<std::optional<std::string>> make_rolling_backup(const fs::path& source, const RollingBackups& backups,
                                                       std::chrono::system_clock::time_point now) {
  std::error_code ec;
  const fs::file_status status = fs::status(source, ec);
  if (ec || !fs::exists(status)) return std::optional<std::string>{};

  fs::create_directories(backups.folder, ec);
  if (ec) return fail(fill_text(backups.cannot_create_folder, {{"error", ec.message()}}));

  const std::string name = backup_file_name(backups, now);
  const fs::path target = backups.folder / name;
  fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
  if (ec) return fail(fill_text(backups.cannot_copy, {{"error", ec.message()}}));
  // Backups of an unchanged source carry its time, not the time they were made.
  const auto modified = fs::last_write_time(source, ec);
  if (!ec) fs::last_write_time(target, modified, ec);
  if (ec) return fail(fill_text(backups.cannot_copy, {{"error", ec.message()}}));

  if (auto pruned = prune(backups, name); !pruned) return fail(pruned.error());
  return std::optional<std::string>(name);
}

}  // namespace tolvar
