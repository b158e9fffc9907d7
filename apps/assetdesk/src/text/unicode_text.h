#pragma once
// Text rules over UTF-8 that need Unicode's character classes: trimming, lower case,
// and the file stem of a new register. Input that is not valid UTF-8 is first made
// valid (each bad byte becomes U+FFFD).

#include <string>
#include <string_view>

namespace assetdesk {

// Without the white space (Unicode's White_Space property) at either end.
std::string trim_text(std::string_view text);

// Unicode lower case ("ÉCOLE" -> "école").
std::string lower_text(std::string_view text);

// The file stem of a new register: only letters and digits of any script, white
// space, "-" and "_" kept; the words joined with "_"; lower case; "my_register" when
// nothing is left ("ABC (Pty) Ltd." -> "abc_pty_ltd").
std::string register_file_stem(std::string_view company_name);

}  // namespace assetdesk
