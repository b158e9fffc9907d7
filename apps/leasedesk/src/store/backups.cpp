#include "store/backups.h"

#include "store/store_files.h"

namespace leasedesk {

tolvar::RollingBackups register_backups(const std::filesystem::path& data_dir) {
  return tolvar::RollingBackups{
      .folder = backups_path(data_dir),
      .prefix = std::string(kBackupNamePrefix),
      .keep = kBackupsKept,
      .extension = ".json",
      .cannot_create_folder = "Cannot create backups directory: {error}",
      .cannot_copy = "Cannot create register backup: {error}",
      .cannot_list = "Cannot read backups directory: {error}",
      .cannot_delete = "Cannot delete old register backup '{path}': {error}",
  };
}

std::string backup_file_name(std::chrono::system_clock::time_point now) {
  return tolvar::backup_file_name(register_backups({}), now);
}

tolvar::Result<std::optional<std::string>> back_up_register(const std::filesystem::path& data_dir,
                                                            std::chrono::system_clock::time_point now) {
  return tolvar::make_rolling_backup(register_path(data_dir), register_backups(data_dir), now);
}

}  // namespace leasedesk
