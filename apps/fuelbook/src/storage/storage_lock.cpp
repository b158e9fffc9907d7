/*
 * Takes the process mutex and then the lock file, and hands both to the caller in one guard. If a
 * step fails, the early return drops whatever was already taken.
 */
#include "storage/storage_lock.h"

#include <system_error>

namespace fuelbook {

tolvar::Result<StorageLockGuard> acquire_storage_lock(tolvar::shell::Context& ctx,
                                                      const std::filesystem::path& data_dir) {
  // The lock file lives in this folder, so the folder must exist before the file can be opened.
  std::error_code ec;
  std::filesystem::create_directories(data_dir, ec);
  if (ec) return tolvar::fail("Cannot create Diesel data directory for locking: " + ec.message());
  auto mutex = ctx.state<StorageLock>().lock();
  if (!mutex) return tolvar::fail(std::move(mutex).error());
  auto file = tolvar::lock_file_exclusive(data_dir / kStorageLockFile);
  if (!file) {
    const bool opening = file.error().step == tolvar::FileLockFailure::Step::kOpen;
    return tolvar::fail((opening ? "Cannot open the Diesel cross-process lock: "
                                 : "Cannot acquire the Diesel cross-process lock: ") +
                        file.error().text);
  }
  return StorageLockGuard{std::move(mutex).value(), std::move(file).value()};
}

}  // namespace fuelbook
