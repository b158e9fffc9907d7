#pragma once
// What start-up found wrong with the store files and could not mend on its own: a
// register or workspace that does not read (kept byte for byte as "<file>.corrupt"),
// a register file that is gone while its backups remain, a workspace rebuilt because
// its file was missing. The window shows each one; a named backup is restored only
// when the user asks for it (restore_store_backup).

#include "native/json_writer.h"
#include "native/result.h"
#include "shell/context.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace leasedesk {

enum class StoreFile { kRegister, kWorkspace };

struct StoreProblem {
  StoreFile file = StoreFile::kRegister;
  // What the user is told, in whole sentences.
  std::string message;
  // The newest backup that reads, by file name, offered for restoring; none when
  // there is no good backup or nothing to restore.
  std::optional<std::string> backup;
};

// What the window says when the data folder cannot be written: the program runs
// with what it reads, and every change is refused by the folder itself.
inline constexpr std::string_view kReadOnlyNotice =
    "The data folder is read-only. Your leases and companies are shown, but no change can be saved until the "
    "folder can be written again.";

// The problems of this start, behind their own lock; registered by start_up. With
// `read_only` set the start found the data folder read-only (kReadOnlyNotice).
class StoreRecovery {
 public:
  explicit StoreRecovery(std::vector<StoreProblem> problems, bool read_only = false)
      : problems_(std::move(problems)), read_only_(read_only) {}
  std::vector<StoreProblem> problems() const;
  std::optional<StoreProblem> find(StoreFile file) const;
  void resolve(StoreFile file);
  bool read_only() const { return read_only_; }

 private:
  mutable std::mutex mutex_;
  std::vector<StoreProblem> problems_;
  const bool read_only_;
};

// "register" or "workspace".
std::string_view store_file_key(StoreFile file);

// {"problems": [{"file", "message", "backupName" (text or null)}] in the order found,
// "readOnly": kReadOnlyNotice or null}.
tolvar::OrderedJson store_recovery_json(const std::vector<StoreProblem>& problems, bool read_only = false);

// The problems start-up found that are still open.
tolvar::Result<tolvar::OrderedJson> get_store_recovery(tolvar::shell::Context& ctx);

// Writes the named backup of `file` ("register" or "workspace") over the store file
// through the atomic write (the damaged file's bytes stay in its ".corrupt" copy);
// a restored workspace becomes the workspace in memory. Answers the problems still
// open. Refused when start-up offered no backup of that file.
tolvar::Result<tolvar::OrderedJson> restore_store_backup(tolvar::shell::Context& ctx, std::string file);

}  // namespace leasedesk
