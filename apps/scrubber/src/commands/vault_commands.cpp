#include "commands/vault_commands.h"

#include "vault/vault_cipher.h"

namespace scrubber {

tolvar::Result<std::string> vault_seal_command(tolvar::shell::Context&, const std::string& passphrase,
                                               const std::string& plaintext) {
  return vault_seal(passphrase, plaintext);
}

tolvar::Result<std::string> vault_open_command(tolvar::shell::Context&, const std::string& passphrase,
                                               const std::string& vault_json) {
  return vault_open(passphrase, vault_json);
}

}  // namespace scrubber
