#pragma once
// The process-wide cache of found executable paths: command → absolute
// path as last found, behind one lock that carries a broken mark once a holder fails
// while holding it. A broken cache behaves as empty and unchangeable: look-ups find
// nothing and stores and removals do nothing, so callers fall back to their own
// lookup every time.

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tolvar::toolhub {

class ResolvedToolCache {
 public:
  using Map = std::map<std::string, std::filesystem::path, std::less<>>;

  // The stored path, only if one is stored and it still names an existing
  // executable (checked while the lock is held).
  std::optional<std::filesystem::path> look_up(std::string_view command);
  // Inserts the entry or replaces the stored path.
  void store(std::string_view command, const std::filesystem::path& path);
  // Deletes the entry if there is one.
  void remove(std::string_view command);

  // Runs `work` on the map while holding the lock. If `work` throws, the lock gets
  // the broken mark (never cleared) and the exception goes on to the caller. Does
  // nothing once the mark is set. The three operations above are built on it.
  void hold(const std::function<void(Map&)>& work);

  bool broken();
  std::size_t size();

 private:
  std::mutex mutex_;
  bool broken_ = false;
  Map paths_;
};

// The one cache of the process: created empty on first use, never written to disk,
// never cleared as a whole.
ResolvedToolCache& resolved_tool_cache();

}  // namespace tolvar::toolhub
