#include "vault/vault_file.h"

#include "native/json_reader.h"

#include <string>

namespace scrubber {

namespace {

// A JSON string literal; the vault's texts are ASCII, but escape as JSON requires.
std::string json_quoted(std::string_view text) { return tolvar::Json(std::string(text)).dump(); }

}  // namespace

std::string write_vault_file(const VaultFile& file) {
  const auto number = [](std::uint32_t value) { return std::to_string(value); };
  return std::string("{\n") +
         "  \"format\": " + json_quoted(file.format) + ",\n"
         "  \"version\": " + number(file.version) + ",\n"
         "  \"kdf\": " + json_quoted(file.kdf) + ",\n"
         "  \"m_cost_kib\": " + number(file.m_cost_kib) + ",\n"
         "  \"t_cost\": " + number(file.t_cost) + ",\n"
         "  \"p_cost\": " + number(file.p_cost) + ",\n"
         "  \"salt_b64\": " + json_quoted(file.salt_b64) + ",\n"
         "  \"nonce_b64\": " + json_quoted(file.nonce_b64) + ",\n"
         "  \"ciphertext_b64\": " + json_quoted(file.ciphertext_b64) + "\n"
         "}";
}

std::optional<VaultFile> read_vault_file(std::string_view text) {
  auto parsed = tolvar::parse_json_strict(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const tolvar::Json& json = *parsed;
  const auto text_of = [&](const char* key, std::string& out) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
  };
  const auto number_of = [&](const char* key, std::uint32_t& out) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_number_unsigned()) return false;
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
