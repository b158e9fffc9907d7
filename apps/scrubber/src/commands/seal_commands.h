#pragma once
// A long sealed file written from pieces: seal_open checks the target and opens a
// gathering, seal_append adds the next piece, seal_finish seals the whole text and
// writes it as seal_to_file does (the same file, byte for byte, as sealing the joined
// text in one call), seal_give_up lets the pieces go. The page never holds the whole
// text; the native side holds it once, in pieces until the finish.

#include "native/result.h"
#include "shell/context.h"
#include "vault/seal_gathering.h"

#include <string>
#include <string_view>

namespace scrubber {

// Refuses a path the guarded write would refuse, and an existing file without
// `overwrite`, before any piece is sent; answers the gathering's identifier.
tolvar::Result<std::string> seal_open(SealGathering& gathering, const std::string& path, bool overwrite);
tolvar::Status seal_append(SealGathering& gathering, const std::string& id, std::string_view piece);
// On the task pool: the key derivation holds its thread for a while.
tolvar::Status seal_finish(SealGathering& gathering, const std::string& id, std::string_view passphrase);
void seal_give_up(SealGathering& gathering, const std::string& id);

}  // namespace scrubber
