#pragma once
// The vault commands: run on the task pool (a key derivation holds its thread for a
// while), touching nothing but their arguments.

#include "native/result.h"
#include "shell/reply_text.h"
#include "shell/context.h"

#include <string>
#include <string_view>

namespace scrubber {

// The texts are read in place from the arguments, never copied first; the reply (the
// vault file's text, or the opened text) is a string value written once.
tolvar::Result<tolvar::shell::JsonText> vault_seal_command(tolvar::shell::Context& ctx, std::string_view passphrase,
                                                           std::string_view plaintext);
tolvar::Result<tolvar::shell::JsonText> vault_open_command(tolvar::shell::Context& ctx, std::string_view passphrase,
                                                           std::string_view vault_json);

}  // namespace scrubber
