#pragma once
// The vault commands: run on the task pool (a key derivation holds its thread for a
// while), touching nothing but their arguments.

#include "native/result.h"
#include "shell/context.h"

#include <string>

namespace scrubber {

tolvar::Result<std::string> vault_seal_command(tolvar::shell::Context& ctx, const std::string& passphrase,
                                               const std::string& plaintext);
tolvar::Result<std::string> vault_open_command(tolvar::shell::Context& ctx, const std::string& passphrase,
                                               const std::string& vault_json);

}  // namespace scrubber
