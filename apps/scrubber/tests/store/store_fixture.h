#pragma once
// A project folder in a temporary folder, and a snapshot of every entry below it, so
// a test can say "the tree did not change".

#include "native/testing/files.h"
#include "native/testing/temp_dir.h"

#include <filesystem>
#include <map>
#include <string>

namespace scrubber::testing {

// Every entry below `root`: files with their bytes, folders and links marked as such.
inline std::map<std::string, std::string> snapshot(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> tree;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string key = fs::relative(it->path(), root).string();
    if (it->is_symlink()) {
      tree[key] = "link -> " + fs::read_symlink(it->path()).string();
    } else if (it->is_directory()) {
      tree[key] = "folder";
    } else {
      tree[key] = tolvar::testing::read_file(it->path());
    }
  }
  return tree;
}

class ProjectFolder {
 public:
  std::filesystem::path root() const { return temp_.path(); }
  std::filesystem::path priv() const { return root() / ".tolvar-sanitizer"; }
  std::filesystem::path output() const { return root() / "sanitized-output"; }

 private:
  tolvar::testing::TempDir temp_{"scrubber-store"};
};

}  // namespace scrubber::testing
