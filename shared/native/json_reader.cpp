#include "json_reader.h"

#include <iterator>
#include <set>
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

template <class J>
class StrictBuilder {
 public:
  using number_integer_t = typename J::number_integer_t;
  using number_unsigned_t = typename J::number_unsigned_t;
  using number_float_t = typename J::number_float_t;
  using string_t = typename J::string_t;
  using binary_t = typename J::binary_t;

  StrictBuilder(std::string_view text, const std::size_t* furthest) : text_(text), furthest_(furthest) {}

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

  bool key(string_t& k) {
    auto& seen = keys_.back();
    if (!seen.insert(k).second) {
      error_ = "duplicate key \"" + k + "\" at " + at_position(text_, *furthest_);
      return false;
    }
    key_ = std::move(k);
    return true;
  }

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
    J& slot = (*top)[key_];
    slot = std::move(value);
    return &slot;
  }
  bool put(J value) {
    place(std::move(value));
    return true;
  }
  bool open(J container) {
    if (stack_.size() >= kMaxJsonDepth) {
      error_ = "nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels at " + at_position(text_, *furthest_);
      return false;
    }
    const bool is_object = container.is_object();
    stack_.push_back(place(std::move(container)));
    if (is_object) keys_.emplace_back();
    return true;
  }
  bool close() {
    if (stack_.back()->is_object()) keys_.pop_back();
    stack_.pop_back();
    return true;
  }

  std::string_view text_;
  const std::size_t* furthest_;
  J root_;
  std::vector<J*> stack_;
  std::vector<std::set<string_t>> keys_;
  string_t key_;
  std::string error_;
};

template <class J>
Result<J> parse_strict(std::string_view text) {
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") {
    return fail("byte-order mark before the document at line 1, column 1");
  }
  std::size_t furthest = 0;
  StrictBuilder<J> builder(text, &furthest);
  bool ok = false;
  try {
    TrackingIterator first(text.data(), &furthest, text.data());
    TrackingIterator last(text.data() + text.size(), &furthest, text.data());
    ok = J::sax_parse(first, last, &builder, nlohmann::json::input_format_t::json, true);
  } catch (const std::exception& ex) {
    return fail(ex.what());
  }
  if (!ok) return fail(builder.error().empty() ? "invalid JSON" : builder.error());
  return builder.take_root();
}

}  // namespace

Result<Json> parse_json_strict(std::string_view text) { return parse_strict<Json>(text); }

Result<OrderedJson> parse_json_strict_ordered(std::string_view text) { return parse_strict<OrderedJson>(text); }

}  // namespace tolvar
