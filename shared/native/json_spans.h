#pragma once
// The members of a JSON object, and the elements of one of its arrays, as the
// stretches of text where they lie, found without reading them: for cutting a large
// document into pieces that strict readers (JsonCursor, given the depth the piece sits
// at) then read one by one or side by side. The punctuation and blank space between
// the pieces are checked as strictly as JsonCursor checks them, and so are the keys;
// the values themselves are not checked at all, so each must be read strictly before
// anything is taken from it.

#include <optional>
#include <string_view>
#include <vector>

namespace tolvar {

struct JsonMemberSpan {
  std::string_view key;    // the key's text between its quotes (well-formed, no escape)
  std::string_view value;  // the value's whole text
  // For the member named by json_object_members' `split_key` whose value is an
  // array: its elements' texts, and `split` set.
  bool split = false;
  std::vector<std::string_view> elements;
};

// The members of the object that `text` holds (blank space around it allowed, nothing
// else), in one pass over the text. None when `text` is not one object, or a key holds
// an escape (\").
std::optional<std::vector<JsonMemberSpan>> json_object_members(std::string_view text,
                                                               std::string_view split_key = {});

}  // namespace tolvar
