#pragma once
// Where a test's own files are on disk. The build compiles with paths relative to the
// build folder (so the compiler cache is shared between checkouts), which makes
// __FILE__ relative too; test executables sit one folder below the build folder.

#include <filesystem>

namespace tolvar::testing {

inline std::filesystem::path source_path(const char* file) {
  std::filesystem::path path(file);
  if (path.is_absolute()) return path;
  static const auto build_dir = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
  return (build_dir / path).lexically_normal();
}

}  // namespace tolvar::testing
