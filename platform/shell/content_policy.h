#pragma once
// The Content-Security-Policy header a served file carries: the program's policy
// with the allowed inline-script hashes added to script-src.

#include <string>
#include <string_view>
#include <vector>

namespace tolvar::shell {

// Adds each "'sha256-…'" source to script-src. When the policy has no script-src,
// one is made from default-src (or 'self') so the other scripts keep their rule.
std::string policy_with_script_hashes(std::string_view policy, const std::vector<std::string_view>& hashes);

// "'sha256-" + Base64(SHA-256(text)) + "'": the source that lets an inline script run.
std::string script_hash_source(std::string_view script_text);

}  // namespace tolvar::shell
