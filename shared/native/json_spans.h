#pragma once
// The members of a JSON object, or the elements of an array, as the stretches of
// text where they lie, found without reading them: for cutting a large document into
// pieces that strict readers (JsonCursor, given the depth the piece sits at) then read
// one by one or side by side. The punctuation and blank space between the pieces are
// checked as strictly as JsonCursor checks them, and so are the keys; the values
// themselves are not checked at all, so each must be read strictly before anything is
// taken from it.

#include <optional>
#include <string_view>
#include <vector>

namespace tolvar {

struct JsonMemberSpan {
  std::string_view key;    // the key's text between its quotes (well-formed, no escape)
  std::string_view value;  // the value's whole text
};

// The members of the object that `text` holds (blank space around it allowed, nothing
// else). None when `text` is not one object, or a key holds an escape (\").
std::optional<std::vector<JsonMemberSpan>> json_object_members(std::string_view text);

// The elements of the array that `value` is (exactly, as a member's value text).
// None when it is not an array.
std::optional<std::vector<std::string_view>> json_array_elements(std::string_view value);

}  // namespace tolvar
