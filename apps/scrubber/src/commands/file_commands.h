#pragma once
// The file commands of the page: whole-file reads, the guarded writes, the recoverable
// reads and the folder commands. Each answers its value or one sentence.

#include "native/json_writer.h"
#include "native/result.h"
#include "shell/reply_text.h"
#include "shell/context.h"

#include <string>
#include <string_view>

namespace scrubber {

// The file's bytes as standard Base64; "Could not read file: " and the reason.
tolvar::Result<tolvar::shell::JsonText> read_file_b64(tolvar::shell::Context& ctx, const std::string& path);
// The file's text as it is (a byte-order mark stays); invalid UTF-8 is a read failure.
tolvar::Result<std::string> read_text_file(tolvar::shell::Context& ctx, const std::string& path);
// Guarded writes; "Invalid file data." when `data_b64` is not strict standard Base64.
// The long texts are read in place from the arguments, never copied first.
tolvar::Status write_file_b64(tolvar::shell::Context& ctx, const std::string& path, std::string_view data_b64,
                              bool overwrite);
tolvar::Status write_text_file(tolvar::shell::Context& ctx, const std::string& path, std::string_view contents,
                               bool overwrite);

// Seals `plaintext` under `passphrase` (the vault file's form) and writes the sealed text
// to `path` as write_text_file does; the sealed text never travels back to the page.
// On the task pool: the key derivation holds its thread for a while.
tolvar::Status seal_to_file(tolvar::shell::Context& ctx, const std::string& path, std::string_view passphrase,
                            std::string_view plaintext, bool overwrite);
// seal_to_file's work, for every command that writes a sealed file.
tolvar::Status seal_and_write(const std::string& path, std::string_view passphrase, std::string_view plaintext,
                              bool overwrite);
tolvar::Result<tolvar::OrderedJson> read_text_file_recoverable_command(tolvar::shell::Context& ctx,
                                                                        const std::string& path);
tolvar::Result<tolvar::OrderedJson> restore_text_file_from_backup_command(tolvar::shell::Context& ctx,
                                                                           const std::string& path);

// True when the path names a file or folder whose details can be read.
bool path_exists(tolvar::shell::Context& ctx, const std::string& path);
// The folder and its missing parents; an existing folder is success.
tolvar::Status create_dir_all(tolvar::shell::Context& ctx, const std::string& path);
// The folder's entries as the system lists them: [{name, is_dir}], a link never a folder.
tolvar::Result<tolvar::OrderedJson> list_dir(tolvar::shell::Context& ctx, const std::string& path);
// The file manager on an existing folder; anything else "Could not open folder: " and why.
tolvar::Status show_in_folder(tolvar::shell::Context& ctx, const std::string& path);

}  // namespace scrubber
