/*
 * Keeps the map from command to path behind one mutex. Look-up, store and removal each hand a
 * lambda to hold, which runs it under the lock and sets the broken mark if it throws.
 */
#include "tool_cache.h"

#include "shell/backend.h"

namespace tolvar::toolhub {

// The mutex is not recursive, so `work` must not call back into the cache.
void ResolvedToolCache::hold(const std::function<void(Map&)>& work) {
  std::lock_guard<std::mutex> guard(mutex_);
  if (broken_) return;
  try {
    work(paths_);
  } catch (...) {
    broken_ = true;
    throw;
  }
}

std::optional<std::filesystem::path> ResolvedToolCache::look_up(std::string_view command) {
  std::optional<std::filesystem::path> found;
  hold([&](Map& paths) {
    auto it = paths.find(command);
    // Copied while locked, so the caller keeps no reference into the map. A vanished file yields
    // nothing, but its entry stays.
    if (it != paths.end() && shell::is_runnable_file(it->second)) found = it->second;
  });
  return found;
}

void ResolvedToolCache::store(std::string_view command, const std::filesystem::path& path) {
  hold([&](Map& paths) { paths.insert_or_assign(std::string(command), path); });
}

void ResolvedToolCache::remove(std::string_view command) {
  hold([&](Map& paths) {
    auto it = paths.find(command);
    if (it != paths.end()) paths.erase(it);
  });
}

bool ResolvedToolCache::broken() {
  std::lock_guard<std::mutex> guard(mutex_);
  return broken_;
}

std::size_t ResolvedToolCache::size() {
  std::lock_guard<std::mutex> guard(mutex_);
  // Entries may still be in the map after a failure, but they no longer count.
  return broken_ ? 0 : paths_.size();
}

ResolvedToolCache& resolved_tool_cache() {
  static ResolvedToolCache cache;
  return cache;
}

}  // namespace tolvar::toolhub
