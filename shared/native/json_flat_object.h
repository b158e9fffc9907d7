#pragma once
// One pass over the commonest small documents: an object whose members are all
// strings, true, false, null or unsigned integers (a command's arguments, a stored
// record of a few fields), read straight into a value tree. Long strings are passed
// over eight bytes at a time and copied once, where the general reader takes them a
// character at a time.
//
// It accepts only what parse_json_strict_ordered accepts, with the same value tree.
// Anything else (another kind of member, or a text it would refuse) answers nullopt:
// the caller then reads the text with parse_json_strict_ordered, which decides and
// words the refusal.

#include "native/json_writer.h"
#include "native/result.h"

#include <optional>
#include <string_view>

namespace tolvar {

std::optional<OrderedJson> read_flat_json_object(std::string_view text);
// True exactly when read_flat_json_object would give a tree, without building it.
bool is_flat_json_object(std::string_view text);

// read_flat_json_object, else parse_json_strict_ordered.
Result<OrderedJson> parse_json_object_strict(std::string_view text);
// Whether parse_json_strict_ordered accepts the text: a flat object is checked in the
// one pass without a tree (a stored file only checked before it is kept as a backup).
bool is_strict_json(std::string_view text);

}  // namespace tolvar
