#pragma once
// Reading a private JSON file of the project with recovery from its ".bak" copy, and
// restoring it from that copy on the caller's request. Both accept only ".json" files
// inside a private project folder, never through a link at or below it; the file a
// recovery replaces is kept first as "<name>.corrupt".

#include "native/json_writer.h"
#include "native/result.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace scrubber {

struct RecoverableText {
  std::string contents;
  bool recovered_from_backup = false;
  std::optional<std::string> notice;
};

// {contents, recoveredFromBackup, notice}, keys in that order.
tolvar::OrderedJson recoverable_text_json(const RecoverableText& text);

// The file's text when it reads as UTF-8 JSON; otherwise its backup's, written back
// over the file (the damaged file kept as "<name>.corrupt"), with a notice.
tolvar::Result<RecoverableText> read_text_file_recoverable(
    const std::filesystem::path& path, std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// The backup's text written over the file although the file reads (its content
// failed the caller's check); the replaced file is kept as "<name>.corrupt".
tolvar::Result<RecoverableText> restore_text_file_from_backup(const std::filesystem::path& path);

}  // namespace scrubber
