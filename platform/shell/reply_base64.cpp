// Bytes as a reply: one Base64 string, written once with the envelope's room.
#include "shell/reply_text.h"

#include "native/base64.h"

namespace tolvar::shell {

JsonText base64_reply(std::string_view bytes) {
  // The reply is written around the encoding at once, not encoded and then copied
  // into a string value and its text.
  JsonText reply;
  reply.text.reserve((bytes.size() + 2) / 3 * 4 + 2 + kReplyEnvelopeRoom);
  reply.text.push_back('"');
  base64_encode_append(reply.text, bytes);
  reply.text.push_back('"');
  return reply;
}

OrderedJson base64_value(std::string_view bytes) { return OrderedJson(base64_encode(bytes)); }

}  // namespace tolvar::shell
