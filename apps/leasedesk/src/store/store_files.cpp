/*
 * Builds the path of each stored file from the data folder and sends JSON state to the atomic
 * writer. The path functions only join names; they neither touch the disk nor check that anything
 * exists there.
 */
#include "store/store_files.h"

#include "native/file_write.h"

namespace leasedesk {
namespace fs = std::filesystem;

fs::path register_path(const fs::path& data_dir) { return data_dir / kRegisterFileName; }
fs::path workspace_path(const fs::path& data_dir) { return data_dir / kWorkspaceFileName; }
fs::path legacy_companies_path(const fs::path& data_dir) { return data_dir / kLegacyCompaniesFileName; }
fs::path app_config_path(const fs::path& data_dir) { return data_dir / kAppConfigFileName; }
fs::path backups_path(const fs::path& data_dir) { return data_dir / kBackupsFolderName; }

tolvar::Status write_store_file(const fs::path& target, const tolvar::Json& value) {
  return tolvar::write_json_atomically(target, value);
}

}  // namespace leasedesk
