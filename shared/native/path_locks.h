#pragma once
// One lock per file, for writes that must not overlap on the same file within this
// process, whichever threads they run on. Writes of different files never wait on
// each other.

#include <filesystem>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tolvar {

class PathLocks {
  struct Entry {
    std::mutex mutex;
    int users = 0;  // holders and waiters
  };

 public:
  class Held {
   public:
    Held(Held&& other) noexcept;
    Held& operator=(Held&&) = delete;
    ~Held();

   private:
    friend class PathLocks;
    Held(PathLocks& owner, Entry& entry, std::string key);
    PathLocks* owner_;
    Entry* entry_;
    std::string key_;
  };

  // Waits until no other holder has `path`, then holds it until the result is gone.
  // Paths are compared after lexical normalisation only: callers pass the form they
  // resolved (e.g. with the folder made canonical).
  Held hold(const std::filesystem::path& path);

 private:
  void release(Entry& entry, const std::string& key);

  std::mutex table_mutex_;
  // An entry lives while someone holds or waits for it, so the table stays small.
  // Nodes of an unordered_map stay where they are while others come and go.
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace tolvar
