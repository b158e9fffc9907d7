/*
 * Writes a vault file as JSON text and reads it back. Both public writers share write_form and
 * differ only in how the last value gets into the buffer: as Base64 text already made, or encoded
 * there from raw bytes. The reader takes the text apart with a strict parser and returns a
 * VaultFile only when each key is present with its type; what the values mean is left to the
 * caller.
 */
#include "vault/vault_file.h"

#include "native/base64.h"
#include "native/json_flat_object.h"

#include <string>

namespace scrubber {

namespace {

// Built in one buffer: the ciphertext is most of the text (8.5 MiB for a vault of
// 6.3 MiB), and each further copy of it costs as much as the cipher. `ciphertext`
// writes the last value's text (Base64 needs no escape).
template <class Ciphertext>
std::string write_form(const VaultFile& file, std::size_t ciphertext_size, const Ciphertext& ciphertext) {
  std::string out;
  // The fixed keys, punctuation and ten-digit numbers stay under 200 bytes, so 256 covers them and
  // the buffer grows again only if a value needs escapes.
  out.reserve(256 + file.format.size() + file.kdf.size() + file.salt_b64.size() + file.nonce_b64.size() +
              ciphertext_size);
  const auto text = [&out](std::string_view key, std::string_view value) {
    out.append("  \"").append(key).append("\": ");
    tolvar::append_json_string(out, value);
    out.append(",\n");
  };
  const auto number = [&out](std::string_view key, std::uint32_t value) {
    out.append("  \"").append(key).append("\": ").append(std::to_string(value)).append(",\n");
  };
  out.append("{\n");
  text("format", file.format);
  number("version", file.version);
  text("kdf", file.kdf);
  number("m_cost_kib", file.m_cost_kib);
  number("t_cost", file.t_cost);
  number("p_cost", file.p_cost);
  text("salt_b64", file.salt_b64);
  text("nonce_b64", file.nonce_b64);
  out.append("  \"ciphertext_b64\": ");
  ciphertext(out);
  out.append("\n}");
  return out;
}

}  // namespace

std::string write_vault_file(const VaultFile& file) {
  return write_form(file, file.ciphertext_b64.size(),
                    [&file](std::string& out) { tolvar::append_json_string(out, file.ciphertext_b64); });
}

std::string write_vault_file(const VaultFile& file, std::string_view ciphertext) {
  // Base64 length plus two quotes: 4 bytes give (4 + 2) / 3 * 4 + 2 = 10.
  return write_form(file, (ciphertext.size() + 2) / 3 * 4 + 2, [ciphertext](std::string& out) {
    out.push_back('"');
    tolvar::base64_encode_append(out, ciphertext);
    out.push_back('"');
  });
}

std::optional<VaultFile> read_vault_file(std::string_view text) {
  auto parsed = tolvar::parse_json_object_strict(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  tolvar::OrderedJson& json = *parsed;
  const auto text_of = [&](const char* key, std::string& out) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string()) return false;
    // Moved out of the parsed document, which is dropped on return, to spare a copy of the long
    // ciphertext.
    out = std::move(it->get_ref<std::string&>());
    return true;
  };
  const auto number_of = [&](const char* key, std::uint32_t& out) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_number_unsigned()) return false;
    // Read as 64 bits first, so 4294967296 is refused instead of being cut to 0.
    const auto value = it->get<std::uint64_t>();
    if (value > UINT32_MAX) return false;
    out = static_cast<std::uint32_t>(value);
    return true;
  };
  VaultFile file;
  if (text_of("format", file.format) && number_of("version", file.version) && text_of("kdf", file.kdf) &&
      number_of("m_cost_kib", file.m_cost_kib) && number_of("t_cost", file.t_cost) &&
      number_of("p_cost", file.p_cost) && text_of("salt_b64", file.salt_b64) &&
      text_of("nonce_b64", file.nonce_b64) && text_of("ciphertext_b64", file.ciphertext_b64)) {
    return file;
  }
  return std::nullopt;
}

}  // namespace scrubber
