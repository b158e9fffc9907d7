#pragma once
// Paths and file names that come as text (from the page, a stored setting) are checked
// before they reach the file system: the system reads a path only up to its first
// NUL, so "project.json\0.evil" would quietly become "project.json", and the other
// control characters have no place in a name a person chose.

#include "native/result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tolvar {

// The sentence every refusal of such a path gives.
inline constexpr std::string_view kControlCharacterInPath = "Refused: the path or file name holds a control character.";

// True when `text` holds a C0 control character (U+0000 to U+001F), DEL (U+007F) or,
// in UTF-8, a C1 control character (U+0080 to U+009F).
bool holds_control_character(std::string_view text);

// Nothing for a path free of control characters; else kControlCharacterInPath.
Status check_path_text(std::string_view text);
Status check_path_text(const std::filesystem::path& path);
inline Status check_path_text(const std::string& text) { return check_path_text(std::string_view(text)); }
inline Status check_path_text(const char* text) { return check_path_text(std::string_view(text)); }

}  // namespace tolvar
