#pragma once
// Writing a file to a path that a caller names, rather than one the native side chose
// itself: only where the program allows, and never through a link. Two policies: a
// path inside allowed folders (each program names its folders), and a path the
// program's own save dialog returned or one inside its own data folder.

#include "native/result.h"

#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tolvar {

// The program's sentences for each refusal, and for a write that fails ({error}).
struct SaveRefusals {
  std::string not_absolute;
  std::string parent_segments;  // a ".." component
  std::string no_parent;
  std::string folder_missing;   // the parent folder does not exist or cannot be reached
  std::string outside;          // not a place the policy allows
  std::string not_regular;      // a link, a folder, a pipe or a device at the destination
  std::string cannot_write = "Cannot write file: {error}";
};

// Checks `path` and answers its parent folder in canonical form (links resolved). In
// order: absolute; no ".." component; a parent folder; that folder exists; it lies in
// (or is) one of `allowed` (each made canonical; a folder that does not exist allows
// nothing), compared component by component.
Result<std::filesystem::path> check_path_within(const std::filesystem::path& path,
                                                const std::vector<std::filesystem::path>& allowed,
                                                const SaveRefusals& refusals);

// check_path_within, then writes the bytes as given (no byte-order mark, no temporary
// file), replacing an existing regular file. The file is opened relative to the
// checked folder without following a link, and refused when it is a link or anything
// but a regular file; the folder as opened is checked again, so a folder swapped for
// a link since the check cannot carry the write elsewhere.
Status write_file_within(const std::filesystem::path& path, std::string_view bytes,
                         const std::vector<std::filesystem::path>& allowed, const SaveRefusals& refusals);

// The paths the program's own save dialog returned during this run. Safe to share
// between threads.
class DialogChoices {
 public:
  void remember(const std::filesystem::path& path);
  // Exactly the path the dialog returned, as it returned it.
  bool contains(const std::filesystem::path& path) const;
  // Forgets `path` and answers whether it was remembered: for a write that may use
  // each answer of the dialog once.
  bool take(const std::filesystem::path& path);

 private:
  mutable std::mutex mutex_;
  std::set<std::filesystem::path> paths_;
};

// Writes to `path` only when the program's save dialog returned exactly that path, or
// when it lies inside the program's data folder `data_dir` (check_path_within); in
// both cases as write_file_within does, so a link at the destination is refused.
// Anything else: `refusals.outside`.
Status write_file_to_save_target(const std::filesystem::path& path, std::string_view bytes,
                                 const std::filesystem::path& data_dir, const DialogChoices& choices,
                                 const SaveRefusals& refusals);

}  // namespace tolvar
