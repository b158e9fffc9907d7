#pragma once
// Strict JSON reading for stored files: one document, nothing after it but blank
// space, no byte-order mark, and no key twice in one object. Refusals name the
// problem with its line and column.

#include "json_writer.h"
#include "result.h"

#include <string_view>

namespace tolvar {

// Deepest nesting accepted; deeper documents are refused, not recursed into.
inline constexpr std::size_t kMaxJsonDepth = 512;

Result<Json> parse_json_strict(std::string_view text);
Result<OrderedJson> parse_json_strict_ordered(std::string_view text);

}  // namespace tolvar
