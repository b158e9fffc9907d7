#include "store/backups.h"

#include "store/store_files.h"

#include <algorithm>
#include <ctime>
#include <system_error>
#include <vector>

namespace leasedesk {
namespace fs = std::filesystem;

std::string backup_file_name(std::chrono::system_clock::time_point now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local);
  return std::string(kBackupNamePrefix) + stamp + ".json";
}

bool counts_as_backup_name(std::string_view name) {
  return name.size() >= kBackupNamePrefix.size() && name.starts_with(kBackupNamePrefix) &&
         name.ends_with(".json") && is_valid_utf8(name);
}

namespace {

struct BackupFile {
  fs::path path;
  std::string name;
  fs::file_time_type modified;
};

tolvar::Status prune_backups(const fs::path& folder, const std::string& keep) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return tolvar::fail("Cannot read backups directory: " + ec.message());
  std::vector<BackupFile> backups;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;  // an entry that cannot be read ends the listing there
    const std::string name = it->path().filename().string();
    if (!counts_as_backup_name(name)) continue;
    std::error_code kind_ec;
    if (!fs::is_regular_file(it->symlink_status(kind_ec)) || kind_ec) continue;
    std::error_code time_ec;
    fs::file_time_type modified = fs::last_write_time(it->path(), time_ec);
    if (time_ec) modified = fs::file_time_type::clock::from_sys(std::chrono::system_clock::time_point{});
    backups.push_back({it->path(), name, modified});
  }
  if (backups.size() <= kBackupsKept) return {};
  std::sort(backups.begin(), backups.end(), [](const BackupFile& a, const BackupFile& b) {
    if (a.modified != b.modified) return a.modified < b.modified;
    return a.name < b.name;
  });
  std::size_t excess = backups.size() - kBackupsKept;
  for (const BackupFile& backup : backups) {
    if (excess == 0) break;
    if (backup.name == keep) continue;
    std::error_code remove_ec;
    fs::remove(backup.path, remove_ec);
    if (remove_ec) {
      return tolvar::fail("Cannot delete old register backup '" + backup.path.string() + "': " + remove_ec.message());
    }
    --excess;
  }
  return {};
}

}  // namespace

tolvar::Result<std::optional<std::string>> back_up_register(const fs::path& data_dir,
                                                            std::chrono::system_clock::time_point now) {
  const fs::path source = register_path(data_dir);
  std::error_code ec;
  const fs::file_status status = fs::status(source, ec);
  if (ec || !fs::exists(status)) return std::optional<std::string>{};

  const fs::path folder = backups_path(data_dir);
  fs::create_directories(folder, ec);
  if (ec) return tolvar::fail("Cannot create backups directory: " + ec.message());

  const std::string name = backup_file_name(now);
  const fs::path target = folder / name;
  fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
  if (ec) return tolvar::fail("Cannot create register backup: " + ec.message());
  // Backups of an unchanged register carry its time, not the time they were made.
  const auto modified = fs::last_write_time(source, ec);
  if (!ec) fs::last_write_time(target, modified, ec);
  if (ec) return tolvar::fail("Cannot create register backup: " + ec.message());

  if (auto pruned = prune_backups(folder, name); !pruned) return tolvar::fail(pruned.error());
  return std::optional<std::string>(name);
}

}  // namespace leasedesk
