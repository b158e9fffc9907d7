#include "commands/vault_commands.h"

#include "vault/vault_cipher.h"

namespace scrubber {

tolvar::Result<std::string> vault_seal_command(tolvar::shell::Context&, std::string_view passphrase,
                                               std::string_view plaintext) {
  return vault_seal(passphrase, plaintext);
}

tolvar::Result<std::string> vault_open_command(tolvar::shell::Context&, std::string_view passphrase,
                                               std::string_view vault_json) {
  return vault_open(passphrase, vault_json);
}

}  // namespace scrubber
