/*
 * Reads JSON text under strict rules in two ways: into a value tree, or by walking the text
 * without building one. For the tree, nlohmann's SAX parser pulls characters through
 * TrackingIterator, and the offset it records lets StrictBuilder put a position in its own
 * refusals. StrictBuilder holds a stack of open containers with a key set for each open object.
 * JsonCursor instead moves one offset through the text and keeps a depth and an at-open flag but
 * not the kind of container it is in, so callers must pair begin_object with next_key and
 * begin_array with next_element. Once the cursor refuses, ok_ stays false.
 */
#include "json_reader.h"
#include "native/byte_scan.h"
#include "native/utf8.h"

#include <iterator>
#include <type_traits>
#include <vector>

namespace tolvar {
namespace {

// nlohmann's parser reports no position for a repeated key. This iterator lets
// the SAX handler know how far the parser has read when a key arrives.
class TrackingIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TrackingIterator() = default;
  TrackingIterator(const char* p, std::size_t* furthest, const char* base) : p_(p), furthest_(furthest), base_(base) {}

  // Records the count of characters read so far: reading the first character stores 1. Copies of
  // the iterator share one counter, and only a larger offset replaces it, so a copy that lags
  // behind can't move the position back.
  reference operator*() const {
    const auto offset = static_cast<std::size_t>(p_ - base_) + 1;
    if (offset > *furthest_) *furthest_ = offset;
    return *p_;
  }
  TrackingIterator& operator++() {
    ++p_;
    return *this;
  }
  TrackingIterator operator++(int) {
    auto copy = *this;
    ++p_;
    return copy;
  }
  bool operator==(const TrackingIterator& other) const { return p_ == other.p_; }
  bool operator!=(const TrackingIterator& other) const { return p_ != other.p_; }

 private:
  const char* p_ = nullptr;
  std::size_t* furthest_ = nullptr;
  const char* base_ = nullptr;
};

std::string at_position(std::string_view text, std::size_t offset) {
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  // The column names the last character read, as the parser's own messages do.
  return "line " + std::to_string(line) + ", column " + std::to_string(column > 1 ? column - 1 : 1);
}

// Receives the parser's events and builds the tree from them. An event that returns false stops
// the parse, with the reason left in error_.
template <class J>
class StrictBuilder {
 public:
  using number_integer_t = typename J::number_integer_t;
  using number_unsigned_t = typename J::number_unsigned_t;
  using number_float_t = typename J::number_float_t;
  using string_t = typename J::string_t;
  using binary_t = typename J::binary_t;

  StrictBuilder(std::string_view text, const std::size_t* furthest, bool repeated_keys_keep_last)
      : text_(text), furthest_(furthest), repeated_keys_keep_last_(repeated_keys_keep_last) {}

  bool null() { return put(J(nullptr)); }
  bool boolean(bool v) { return put(J(v)); }
  bool number_integer(number_integer_t v) { return put(J(v)); }
  bool number_unsigned(number_unsigned_t v) { return put(J(v)); }
  bool number_float(number_float_t v, const string_t&) { return put(J(v)); }
  bool string(string_t& v) { return put(J(std::move(v))); }
  bool binary(binary_t& v) { return put(J::binary(std::move(v))); }

  bool start_object(std::size_t) { return open(J::object()); }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(J::array()); }
  bool end_array() { return close(); }

  // Runs before the key's value arrives, so it only stores the key for place() to use. The
  // innermost object's set is at the back of keys_, pushed there by open().
  bool key(string_t& k) {
    repeated_key_ = !keys_.back().insert(k);
    if (repeated_key_ && !repeated_keys_keep_last_) {
      // The parser has just read the key's closing quote, so the position points at the second
      // occurrence of the key.
      error_ = "duplicate key \"" + k + "\" at " + at_position(text_, *furthest_);
      return false;
    }
    key_ = std::move(k);
    return true;
  }

  // The position arguments go unused because a syntax error's text already carries line and
  // column. A number too large for a double also ends here, with a tag of the same shape.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
    std::string what = ex.what();
    // Drop the library's "[json.exception.parse_error.101] " tag; keep its sentence.
    if (auto pos = what.find("] "); what.rfind("[json.exception", 0) == 0 && pos != std::string::npos) {
      what.erase(0, pos + 2);
    }
    error_ = what;
    return false;
  }

  J take_root() { return std::move(root_); }
  const std::string& error() const { return error_; }

 private:
  // Stores a finished scalar or a new, empty container in the innermost open container and returns
  // its address there. The address stays good while it is on stack_: a parent's storage grows only
  // when its next value arrives, and by then the child has been closed and popped.
  J* place(J value) {
    if (stack_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    J* top = stack_.back();
    if (top->is_array()) {
      top->push_back(std::move(value));
      return &top->back();
    }
    // A repeated key (where the format keeps the last value) replaces its member.
    if (repeated_key_) {
      // Cleared before the value's own members are read; otherwise the flag would outlive the key
      // it belongs to when the value is an empty object or an array.
      repeated_key_ = false;
      // Finds the existing member, so in an ordered object the last value takes the place of the
      // first one in the order.
      J& member = (*top)[key_];
      member = std::move(value);
      return &member;
    }
    // Other keys are known to be new, so the member is added without a search:
    // ordered objects search their members one by one.
    auto& members = top->template get_ref<typename J::object_t&>();
    // OrderedJson's object type derives from a vector of pairs. Appending through the vector base
    // bypasses the search that its own emplace makes, which would make large objects quadratic.
    if constexpr (std::is_same_v<J, OrderedJson>) {
      auto& list = static_cast<std::vector<typename J::object_t::value_type>&>(members);
      list.emplace_back(std::move(key_), std::move(value));
      return &list.back().second;
    } else {
      // The end hint makes insertion constant time when keys arrive in ascending order, as in
      // files written sorted; other orders still land correctly through a normal search.
      return &members.emplace_hint(members.end(), std::move(key_), std::move(value))->second;
    }
  }
  bool put(J value) {
    place(std::move(value));
    return true;
  }
  bool open(J container) {
    // Checked before the container is stored: the 512th nested container is accepted and the 513th
    // refused.
    if (stack_.size() >= kMaxJsonDepth) {
      error_ = "nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels at " + at_position(text_, *furthest_);
      return false;
    }
    // Asked before the move, which leaves `container` null.
    const bool is_object = container.is_object();
    stack_.push_back(place(std::move(container)));
    if (is_object) keys_.emplace_back();
    return true;
  }
  bool close() {
    // The kind must be read before the pop, so that keys_ loses a set exactly when an object
    // closes and stays in step with stack_.
    if (stack_.back()->is_object()) keys_.pop_back();
    stack_.pop_back();
    return true;
  }

  std::string_view text_;
  const std::size_t* furthest_;
  bool repeated_keys_keep_last_;
  // Set by key() for the value that follows, and consumed by place().
  bool repeated_key_ = false;
  J root_;
  // The open containers, outermost first, as addresses inside root_'s tree.
  std::vector<J*> stack_;
  std::vector<JsonKeySet> keys_;
  string_t key_;
  std::string error_;
};

template <class J>
Result<J> parse_strict(std::string_view text, const JsonReadOptions& options = {}) {
  // nlohmann's parser skips a leading byte-order mark silently, so it has to be refused before
  // parsing.
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") {
    return fail("byte-order mark before the document at line 1, column 1");
  }
  // The builder and both iterators hold this variable's address, so it is declared before them and
  // outlives them.
  std::size_t furthest = 0;
  StrictBuilder<J> builder(text, &furthest, options.repeated_keys_keep_last);
  bool ok = false;
  try {
    TrackingIterator first(text.data(), &furthest, text.data());
    TrackingIterator last(text.data() + text.size(), &furthest, text.data());
    // The last argument makes the parser refuse anything but blank space after the document.
    ok = J::sax_parse(first, last, &builder, nlohmann::json::input_format_t::json, true);
  } catch (const std::exception& ex) {
    return fail(ex.what());
  }
  if (!ok) return fail(builder.error().empty() ? "invalid JSON" : builder.error());
  return builder.take_root();
}

}  // namespace

// An empty hashed_ means the list is still in use. The 17th distinct key moves the 16 listed ones
// into the hash set and joins them there; from then on hashed_ is never empty and the list is not
// used again.
bool JsonKeySet::insert(std::string_view key) {
  if (hashed_.empty()) {
    for (const std::string& seen : listed_) {
      if (seen == key) return false;
    }
    if (listed_.size() < kListed) {
      listed_.emplace_back(key);
      return true;
    }
    hashed_.reserve(kListed * 4);
    for (std::string& seen : listed_) hashed_.insert(std::move(seen));
    listed_.clear();
  }
  return hashed_.emplace(key).second;
}

Result<Json> parse_json_strict(std::string_view text) { return parse_strict<Json>(text); }

Result<OrderedJson> parse_json_strict_ordered(std::string_view text) { return parse_strict<OrderedJson>(text); }
Result<Json> parse_json_strict(std::string_view text, const JsonReadOptions& options) {
  return parse_strict<Json>(text, options);
}

}  // namespace tolvar

namespace tolvar {
namespace {

// Answers -1 for a character that is no hex digit, which callers must test before using the value.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Expects a code point that is no surrogate and at most 0x10FFFF, which scan_string ensures.
// Example: 0x20AC takes the three-byte branch and gives E2 82 AC.
void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Keeps a view, not a copy, so the text must outlive the cursor and the views it hands out.
JsonCursor::JsonCursor(std::string_view text) : text_(text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") ok_ = false;
}

JsonCursor::JsonCursor(std::string_view text, std::size_t depth) : JsonCursor(text) { depth_ = depth; }

// Returns false so that a failing step can refuse and return in one statement.
bool JsonCursor::refuse() {
  ok_ = false;
  return false;
}

void JsonCursor::skip_space() {
  // The indentation of a stored file: runs of spaces, eight at a time.
  constexpr std::uint64_t kSpaces = byte_scan::kOnes * ' ';
  // Alternates the two speeds: after a newline is passed as a single byte, the next round tries
  // the word loop again on the indentation behind it. The single step also handles the last bytes
  // of the text, where a full word can't be read.
  for (;;) {
    while (pos_ + 8 <= text_.size() && byte_scan::word_at(text_.data() + pos_) == kSpaces) pos_ += 8;
    if (pos_ >= text_.size()) return;
    const char c = text_[pos_];
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
    ++pos_;
  }
}

bool JsonCursor::expect(char c) {
  skip_space();
  if (!ok_ || pos_ >= text_.size() || text_[pos_] != c) return refuse();
  ++pos_;
  return true;
}

// Counts the container being entered, on top of any depth given to the constructor. next_key and
// next_element take it off again at the closing bracket.
bool JsonCursor::enter() {
  if (++depth_ > kMaxJsonDepth) return refuse();
  at_open_ = true;
  return true;
}

// Judges by the first character alone and consumes only blank space, so kLiteral doesn't yet mean
// a valid word. A character that can start no value gives kEnd too, without a refusal.
JsonCursor::Kind JsonCursor::peek() {
  skip_space();
  if (!ok_ || pos_ >= text_.size()) return Kind::kEnd;
  const char c = text_[pos_];
  if (c == '{') return Kind::kObject;
  if (c == '[') return Kind::kArray;
  if (c == '"') return Kind::kString;
  if (c == '-' || is_digit(c)) return Kind::kNumber;
  if (c == 't' || c == 'f' || c == 'n') return Kind::kLiteral;
  return Kind::kEnd;
}

bool JsonCursor::peek_null() {
  skip_space();
  return ok_ && text_.substr(pos_, 4) == "null";
}

bool JsonCursor::begin_object() { return expect('{') && enter(); }

bool JsonCursor::begin_array() { return expect('[') && enter(); }

// False means either the closing brace or a refusal, so the caller must ask ok() afterwards.
// Repeated keys are not looked for here; skip_any does that for the objects it skips.
bool JsonCursor::next_key(std::string_view& key) {
  skip_space();
  if (!ok_ || pos_ >= text_.size()) return refuse();
  const bool first = at_open_;
  // One flag serves all levels, because an inner container's first next call clears it before the
  // outer container is asked again.
  at_open_ = false;
  if (text_[pos_] == '}') {
    ++pos_;
    --depth_;
    return false;
  }
  // Once the comma is taken, a quote must follow, so a trailing comma as in {"a":1,} is refused at
  // the brace.
  if (!first && !expect(',')) return false;
  if (!expect('"') || !scan_string(nullptr, &key)) return false;
  return expect(':');
}

bool JsonCursor::next_element() {
  skip_space();
  if (!ok_ || pos_ >= text_.size()) return refuse();
  const bool first = at_open_;
  at_open_ = false;
  if (text_[pos_] == ']') {
    ++pos_;
    --depth_;
    return false;
  }
  // After a comma this answers true without looking further; in [1,] it is the read of the missing
  // element that refuses.
  return first || expect(',');
}

bool JsonCursor::read_string(std::string& out) { return expect('"') && scan_string(&out, nullptr); }

bool JsonCursor::read_string(std::string_view& out) { return expect('"') && scan_string(nullptr, &out); }

// Reads a string's body after its opening quote, into `out` or (for keys) as a view
// of the text, or of a scratch copy when it holds escapes.
bool JsonCursor::scan_string(std::string* out, std::string_view* raw) {
  const std::size_t start = pos_;
  // Stays null while the string has no escape, so such strings are checked in place and copied at
  // most once, at the end.
  std::string* copy = nullptr;
  for (;;) {
    // Plain ASCII runs, eight bytes at a time.
    while (pos_ + 8 <= text_.size() && byte_scan::plain_string_word(byte_scan::word_at(text_.data() + pos_), true)) {
      if (copy != nullptr) copy->append(text_.data() + pos_, 8);
      pos_ += 8;
    }
    if (pos_ >= text_.size()) return refuse();
    const auto c = static_cast<unsigned char>(text_[pos_]);
    if (c == '"') break;
    if (c < 0x20) return refuse();
    if (c == '\\') {
      if (copy == nullptr) {
        copy = out != nullptr ? out : &scratch_;
        // At the first escape, the plain bytes passed so far are copied; from here on each piece
        // is appended as it is read.
        copy->assign(text_.data() + start, pos_ - start);
      }
      if (pos_ + 1 >= text_.size()) return refuse();
      const char e = text_[pos_ + 1];
      pos_ += 2;
      switch (e) {
        case '"': copy->push_back('"'); break;
        case '\\': copy->push_back('\\'); break;
        case '/': copy->push_back('/'); break;
        case 'b': copy->push_back('\b'); break;
        case 'f': copy->push_back('\f'); break;
        case 'n': copy->push_back('\n'); break;
        case 'r': copy->push_back('\r'); break;
        case 't': copy->push_back('\t'); break;
        case 'u': {
          // Reads four hex digits and moves past them only when all are good.
          const auto unit = [&](std::uint32_t& v) {
            if (pos_ + 4 > text_.size()) return false;
            v = 0;
            for (int k = 0; k < 4; ++k) {
              const int h = hex_value(text_[pos_ + static_cast<std::size_t>(k)]);
              if (h < 0) return false;
              v = v * 16 + static_cast<std::uint32_t>(h);
            }
            pos_ += 4;
            return true;
          };
          std::uint32_t cp = 0;
          if (!unit(cp)) return refuse();
          // A low surrogate is valid only as the second half of a pair.
          if (cp >= 0xDC00 && cp <= 0xDFFF) return refuse();
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            std::uint32_t low = 0;
            if (text_.substr(pos_, 2) != "\\u") return refuse();
            pos_ += 2;
            if (!unit(low) || low < 0xDC00 || low > 0xDFFF) return refuse();
            // Joins the pair: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          append_utf8(*copy, cp);
          break;
        }
        default:
          return refuse();
      }
      continue;
    }
    std::size_t len = 1;
    // A length of zero marks ill-formed UTF-8; otherwise the whole sequence is taken at once.
    if (c >= 0x80 && (len = utf8_sequence_length(text_, pos_)) == 0) return refuse();
    if (copy != nullptr) copy->append(text_.data() + pos_, len);
    pos_ += len;
  }
  if (copy == nullptr) {
    if (out != nullptr) out->assign(text_.data() + start, pos_ - start);
    if (raw != nullptr) *raw = text_.substr(start, pos_ - start);
  } else if (raw != nullptr) {
    *raw = *copy;
  }
  // pos_ stood on the closing quote until here, so the slices above leave it out.
  ++pos_;
  return true;
}

// Checks the grammar and converts nothing, so no digits are lost. A leading zero ends the integer
// part: for "01" the token is "0", and the 1 is left for the next call to refuse.
bool JsonCursor::read_number(std::string_view& token) {
  skip_space();
  const std::size_t start = pos_;
  const auto digits = [&] {
    const std::size_t from = pos_;
    while (pos_ < text_.size() && is_digit(text_[pos_])) ++pos_;
    return pos_ > from;
  };
  if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
  if (pos_ < text_.size() && text_[pos_] == '0') {
    ++pos_;
  } else if (!digits()) {
    return refuse();
  }
  if (pos_ < text_.size() && text_[pos_] == '.') {
    ++pos_;
    if (!digits()) return refuse();
  }
  if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
    ++pos_;
    if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
    if (!digits()) return refuse();
  }
  token = text_.substr(start, pos_ - start);
  // The steps above don't test ok_, so a cursor that refused earlier is answered here.
  return ok_;
}

// Recurses once per nested container; enter() bounds that by refusing past kMaxJsonDepth.
bool JsonCursor::skip_any() {
  switch (peek()) {
    case Kind::kObject: {
      if (!begin_object()) return false;
      JsonKeySet keys;
      std::string_view key;
      while (next_key(key)) {
        // The set copies the key, which may be a view of scratch_ that skipping the value
        // overwrites.
        if (!keys.insert(key)) return refuse();
        if (!skip_any()) return false;
      }
      // The loop also ends on a refusal, and ok_ tells the two apart.
      return ok_;
    }
    case Kind::kArray:
      if (!begin_array()) return false;
      while (next_element()) {
        if (!skip_any()) return false;
      }
      return ok_;
    case Kind::kString:
      ++pos_;
      return scan_string(nullptr, nullptr);
    case Kind::kNumber: {
      std::string_view token;
      return read_number(token);
    }
    case Kind::kLiteral:
      for (const std::string_view word : {"true", "false", "null"}) {
        if (text_.substr(pos_, word.size()) == word) {
          pos_ += word.size();
          return true;
        }
      }
      return refuse();
    case Kind::kEnd:
      break;
  }
  return refuse();
}

bool JsonCursor::skip_value(std::string_view& text) {
  skip_space();
  // Taken after the blank space, so the text given back starts at the value's first character and
  // ends at its last.
  const std::size_t start = pos_;
  if (!skip_any()) return false;
  text = text_.substr(start, pos_ - start);
  return true;
}

// Trailing text shows only in this answer; ok_ is left as it was.
bool JsonCursor::finish() {
  skip_space();
  return ok_ && pos_ == text_.size();
}

}  // namespace tolvar
