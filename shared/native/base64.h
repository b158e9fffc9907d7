#pragma once
// Standard Base64 (the alphabet with "+" and "/", "=" padding) for bytes that travel
// as text: strict on the way in (canonical padding and trailing bits, no white space
// or line breaks), so one byte sequence has exactly one accepted text.

#include "native/result.h"

#include <optional>
#include <string>
#include <string_view>

namespace tolvar {

std::string base64_encode(std::string_view bytes);
// The same text appended to `out`, for a caller that builds a larger text around it.
void base64_encode_append(std::string& out, std::string_view bytes);

// The bytes of `text`, or none when it is not strict standard padded Base64.
std::optional<std::string> base64_decode_strict(std::string_view text);

}  // namespace tolvar
