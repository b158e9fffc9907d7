// The reply envelope the page receives, and the value tree of a reply a handler
// wrote as text.
#include "shell/bridge.h"
#include "shell/reply_text.h"

#include "native/byte_scan.h"
#include "native/json_reader.h"
#include "native/utf8.h"

#include <stdexcept>

namespace tolvar::shell {
namespace {

constexpr std::string_view kOkPrefix = R"({"ok":true,"value":)";
constexpr std::string_view kErrorPrefix = R"({"ok":false,"error":)";
static_assert(kOkPrefix.size() + 1 == kReplyEnvelopeBytes);

// Every reply is UTF-8: a value or an error may quote bytes that are not (a file
// name, a cell of an imported workbook, a command name from the address), and the
// page's JSON reader would refuse the whole reply for one of them. The envelope's own
// bytes are ASCII, so only bytes inside strings can be ill-formed, and each becomes
// U+FFFD there.
std::string as_utf8(std::string text) {
  if (is_valid_utf8(text)) return text;
  return utf8_lossy(text);
}

}  // namespace

OrderedJson json_text_value(const JsonText& text) {
  auto value = parse_json_strict_ordered(text.text);
  if (!value) throw std::runtime_error("the reply is not one JSON value: " + value.error());
  return std::move(value).value();
}

bool envelope_is_ok(std::string_view envelope) { return envelope.starts_with(kOkPrefix); }

std::string reply_envelope(const Reply& reply) {
  std::string out(reply.ok() ? kOkPrefix : kErrorPrefix);
  out += write_json_compact(reply.ok() ? reply.value() : reply.error());
  out.push_back('}');
  return as_utf8(std::move(out));
}

std::string wire_envelope(WireReply&& reply) {
  if (!reply.ok()) return reply_envelope(Reply(fail_with(std::move(reply).error())));
  std::string& value = reply.value().text;
  std::string out;
  if (value.capacity() >= value.size() + kReplyEnvelopeBytes) {
    // Written around the value in its own buffer: nothing allocated, nothing copied
    // to a new place.
    out = std::move(value);
    out.insert(0, kOkPrefix);
  } else {
    out.reserve(kOkPrefix.size() + value.size() + 1);
    out += kOkPrefix;
    out += value;
  }
  out.push_back('}');
  return as_utf8(std::move(out));
}

JsonText json_string_reply(std::string_view text) {
  // The escapes' length first, so the text is written once into a buffer of its size.
  std::size_t escaped = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    while (i + 8 <= text.size() && byte_scan::plain_string_word(byte_scan::word_at(text.data() + i), false)) i += 8;
    if (i >= text.size()) break;
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\' || c == '\b' || c == '\f' || c == '\n' || c == '\r' || c == '\t') escaped += 1;
    else if (c < 0x20) escaped += 5;
  }
  JsonText reply;
  reply.text.reserve(text.size() + escaped + 2 + kReplyEnvelopeRoom);
  append_json_string(reply.text, text);
  return reply;
}

Reply reply_from_envelope(std::string_view envelope) {
  auto parsed = parse_json_strict_ordered(envelope);
  if (!parsed || !parsed->is_object() || !parsed->contains("ok")) {
    throw std::runtime_error("not a reply envelope: " + std::string(envelope.substr(0, 80)));
  }
  OrderedJson& object = *parsed;
  if (object["ok"] == true) return std::move(object["value"]);
  return fail_with(std::move(object["error"]));
}

std::string too_large_arguments(std::string_view command, std::size_t bytes, std::size_t limit) {
  constexpr std::size_t kMiB = 1024 * 1024;
  const std::string allowed =
      limit % kMiB == 0 ? std::to_string(limit / kMiB) + " MiB" : std::to_string(limit) + " bytes";
  return "Invalid arguments for command " + std::string(command) + ": " + std::to_string(bytes) +
         " bytes, more than the " + allowed + (limit == kMaxArgumentBytes ? " a command" : " this command") +
         " accepts.";
}

}  // namespace tolvar::shell
