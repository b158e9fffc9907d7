/*
 * Gives each normalised path its own mutex, kept in a shared table for as long as its user count
 * is above zero.
 */
#include "native/path_locks.h"

#include <utility>

namespace tolvar {

PathLocks::Held::Held(PathLocks& owner, Entry& entry, std::string key)
    : owner_(&owner), entry_(&entry), key_(std::move(key)) {}

PathLocks::Held::Held(Held&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)), entry_(other.entry_), key_(std::move(other.key_)) {}

PathLocks::Held::~Held() {
  if (owner_ != nullptr) owner_->release(*entry_, key_);
}

PathLocks::Held PathLocks::hold(const std::filesystem::path& path) {
  std::string key = path.lexically_normal().string();
  Entry* entry = nullptr;
  {
    std::lock_guard<std::mutex> table(table_mutex_);
    entry = &entries_[key];
    // Counted before the wait below, so a holder releasing meanwhile cannot erase the entry.
    ++entry->users;
  }
  // Locked outside the table lock, so waiting for one path does not hold up the others.
  entry->mutex.lock();
  return Held(*this, *entry, std::move(key));
}

void PathLocks::release(Entry& entry, const std::string& key) {
  // Unlocked while still counted as a user: the erase below destroys the mutex.
  entry.mutex.unlock();
  std::lock_guard<std::mutex> table(table_mutex_);
  if (--entry.users == 0) entries_.erase(key);
}

}  // namespace tolvar
