#pragma once
// Strict JSON reading for stored files: one document, nothing after it but blank
// space, no byte-order mark, and no key twice in one object. Refusals name the
// problem with its line and column.

#include "json_writer.h"
#include "result.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tolvar {

// Deepest nesting accepted; deeper documents are refused, not recursed into.
inline constexpr std::size_t kMaxJsonDepth = 512;

// The keys seen so far in one object, to refuse a key given twice: a short list
// searched in place, then a hash set once the object has many keys, so that an
// object of any size is read in linear time.
class JsonKeySet {
 public:
  // False when `key` was already there.
  bool insert(std::string_view key);

 private:
  static constexpr std::size_t kListed = 16;
  std::vector<std::string> listed_;
  std::unordered_set<std::string> hashed_;
};

Result<Json> parse_json_strict(std::string_view text);
Result<OrderedJson> parse_json_strict_ordered(std::string_view text);

// Where a stored format's own rules differ from the strict reader's defaults.
struct JsonReadOptions {
  // A key repeated in one object keeps its last value instead of being refused.
  bool repeated_keys_keep_last = false;
};

Result<Json> parse_json_strict(std::string_view text, const JsonReadOptions& options);

// A forward reader over one JSON text, for reading records straight from a large
// stored file without building a value tree. It keeps the strict rules above (no
// byte-order mark, one document, no key twice in one object it skips, the depth
// limit, well-formed UTF-8 in strings) but says only whether the text was accepted:
// on any refusal `ok()` turns false for good, and the caller reads the text with
// parse_json_strict to name the problem.
class JsonCursor {
 public:
  enum class Kind { kObject, kArray, kString, kNumber, kLiteral, kEnd };

  explicit JsonCursor(std::string_view text);
  // A value cut from a larger document, `depth` containers deep in it: the depth
  // limit counts those containers too, as a reader of the whole document would.
  JsonCursor(std::string_view text, std::size_t depth);

  bool ok() const { return ok_; }
  // What the next value is, after blank space; kEnd at the end of the text or on a refusal.
  Kind peek();
  bool peek_null();

  // An object: begin_object(), then next_key() until it answers false (at the closing
  // brace, or on a refusal). Each key's value must be read or skipped before the next.
  bool begin_object();
  // The key stays valid until the next call on the cursor.
  bool next_key(std::string_view& key);
  // An array: begin_array(), then next_element() before each element until it answers false.
  bool begin_array();
  bool next_element();

  bool read_string(std::string& out);
  // A string as a view, valid until the next call on the cursor.
  bool read_string(std::string_view& out);
  // The text of a number, checked against the JSON number grammar.
  bool read_number(std::string_view& token);
  // Skips one value of any kind, checking it as strictly as the rest, and gives its text.
  bool skip_value(std::string_view& text);
  // True when only blank space remains.
  bool finish();

 private:
  bool refuse();
  void skip_space();
  bool expect(char c);
  bool enter();
  bool scan_string(std::string* out, std::string_view* raw);
  bool skip_any();

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t depth_ = 0;
  bool ok_ = true;
  // Just after an opening bracket: the next member or element takes no comma.
  bool at_open_ = false;
  std::string scratch_;
};

}  // namespace tolvar
