#pragma once
// Long reply texts written once. A handler that returns a long text (a document, a
// sealed file, a file's bytes as Base64) builds its reply text with room for the
// envelope, and the envelope is then written around the text in its own buffer
// instead of a copy of it.

#include "shell/command.h"

#include <cstddef>
#include <string_view>

namespace tolvar::shell {

// Bytes the reply envelope adds around a value's text.
inline constexpr std::size_t kReplyEnvelopeRoom = 32;

// A string value as reply text (quoted and escaped as the writers do), with the
// envelope's room kept.
JsonText json_string_reply(std::string_view text);

// base64_reply (command.h): bytes as one Base64 string value (standard alphabet,
// padded), with the envelope's room kept. Base64 needs no escape in a JSON string, so
// the text is written once.

}  // namespace tolvar::shell
