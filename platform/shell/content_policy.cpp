/*
 * Splits a Content-Security-Policy into directives, appends the given sources to the script
 * directive, or to one built from the fallback, and joins the pieces again. The hashing function
 * yields a source already quoted for that list. Both work on their arguments alone and keep no
 * state between calls.
 */
#include "shell/content_policy.h"

#include <sodium.h>

#include <algorithm>

namespace tolvar::shell {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::vector<std::string> split_directives(std::string_view policy) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // With start equal to the size, one last empty piece is read and dropped. "a; b" gives [0,1) and
  // [2,4), trimmed to "a" and "b"; start becomes 5 and the loop ends.
  while (start <= policy.size()) {
    const std::size_t end = std::min(policy.find(';', start), policy.size());
    const auto part = trim(policy.substr(start, end - start));
    if (!part.empty()) out.emplace_back(part);
    start = end + 1;
  }
  return out;
}

std::string_view directive_name(std::string_view directive) { return directive.substr(0, directive.find(' ')); }

}  // namespace

std::string policy_with_script_hashes(std::string_view policy, const std::vector<std::string_view>& hashes) {
  if (hashes.empty()) return std::string(policy);
  auto directives = split_directives(policy);
  std::string extra;
  for (auto h : hashes) {
    extra += ' ';
    extra += h;
  }
  auto script = std::find_if(directives.begin(), directives.end(),
                             [](const std::string& d) { return directive_name(d) == "script-src"; });
  if (script != directives.end()) {
    *script += extra;
  } else {
    auto fallback = std::find_if(directives.begin(), directives.end(),
                                 [](const std::string& d) { return directive_name(d) == "default-src"; });
    // The cut keeps the space after the name, so "default-src 'self' https:" leaves " 'self'
    // https:" and the parts join without adding separators.
    std::string sources = fallback != directives.end() ? fallback->substr(std::string("default-src").size()) : " 'self'";
    directives.push_back("script-src" + sources + extra);
  }
  std::string out;
  for (const auto& d : directives) {
    if (!out.empty()) out += "; ";
    out += d;
  }
  return out;
}

std::string script_hash_source(std::string_view script_text) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(script_text.data()), script_text.size());
  // The length includes the terminating NUL: 32 digest bytes need 44 characters plus 1.
  char base64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(base64, sizeof base64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  return std::string("'sha256-") + base64 + "'";
}

}  // namespace tolvar::shell
