/*
 * Passes the page's passphrase and text to the vault cipher and wraps what comes back as a reply;
 * a cipher error goes on with its wording unchanged.
 */
#include "commands/vault_commands.h"

#include "vault/vault_cipher.h"

namespace scrubber {

tolvar::Result<tolvar::shell::JsonText> vault_seal_command(tolvar::shell::Context&, std::string_view passphrase,
                                                           std::string_view plaintext) {
  auto sealed = vault_seal(passphrase, plaintext);
  if (!sealed) return tolvar::fail(sealed.error());
  // The sealed text goes back as one JSON string, not as a nested object.
  return tolvar::shell::json_string_reply(*sealed);
}

tolvar::Result<tolvar::shell::JsonText> vault_open_command(tolvar::shell::Context&, std::string_view passphrase,
                                                           std::string_view vault_json) {
  auto opened = vault_open(passphrase, vault_json);
  if (!opened) return tolvar::fail(opened.error());
  return tolvar::shell::json_string_reply(*opened);
}

}  // namespace scrubber
