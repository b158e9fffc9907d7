#pragma once
// The storage lock every command that reads or changes stored company data holds for
// its whole work: the process-wide mutex first (so the window's commands and the
// asynchronous ones never overlap), then the lock file `.diesel-storage.lock` in the
// data directory (so a second running copy of fuelbook waits). Both waits are
// unbounded; both end when the guard is dropped, before the reply.

#include "native/file_lock.h"
#include "native/result.h"
#include "shell/context.h"
#include "shell/guarded.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <variant>

namespace fuelbook {

inline constexpr std::string_view kStorageLockFile = ".diesel-storage.lock";
inline constexpr std::string_view kStorageLockUnavailable = "Fuelbook storage lock is unavailable.";

// The process-wide mutex, managed state of the program. A command that ends
// abnormally while holding it leaves it unusable until the program restarts.
class StorageLock : public tolvar::shell::Guarded<std::monostate> {
 public:
  StorageLock() : Guarded(std::string(kStorageLockUnavailable)) {}
};

// Held while a command owns the storage. Members are dropped in reverse order: the
// lock file is unlocked and closed, then the mutex is released.
struct StorageLockGuard {
  StorageLock::Lock mutex;
  tolvar::FileLock file;
};

// Creates the data directory, takes the mutex, then the lock file, waiting for each.
tolvar::Result<StorageLockGuard> acquire_storage_lock(tolvar::shell::Context& ctx,
                                                      const std::filesystem::path& data_dir);

}  // namespace fuelbook
