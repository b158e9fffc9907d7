#pragma once
// Sentences a program hands to shared code as patterns: "Cannot read {path}: {error}".

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace tolvar {

using TextValue = std::pair<std::string_view, std::string_view>;

// `pattern` with each "{name}" replaced by its value. A name that is not given stays
// as written, and inserted values are never scanned again, so a path that happens to
// hold "{error}" is copied as it is.
std::string fill_text(std::string_view pattern, std::initializer_list<TextValue> values);

}  // namespace tolvar
