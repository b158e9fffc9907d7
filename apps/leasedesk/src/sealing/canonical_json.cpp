/*
 * Builds compact JSON by appending to one string, placing the commas itself so that callers state
 * only structure and values. Each value, key and opening bracket first passes through
 * before_value(), which consults the flag of the innermost open container and the flag left by a
 * key. The writer does not check its callers: every begin needs its matching end, and every key
 * exactly one value after it.
 */
#include "sealing/canonical_json.h"

#include "engine/validation.h"
#include "native/json_writer.h"

namespace leasedesk {

void CanonicalJson::before_value() {
  // The key has already settled the comma for its member, so its value takes none: key a, count 1,
  // key b, count 2 gives {"a":1,"b":2}.
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!first_.empty()) {
    if (!first_.back()) out_.push_back(',');
    first_.back() = false;
  }
}

void CanonicalJson::begin_object() {
  before_value();
  out_.push_back('{');
  // Pushed only after before_value(), which must still see the parent's flag.
  first_.push_back(true);
}

void CanonicalJson::end_object() {
  out_.push_back('}');
  first_.pop_back();
}

void CanonicalJson::begin_array() {
  before_value();
  out_.push_back('[');
  first_.push_back(true);
}

void CanonicalJson::end_array() {
  out_.push_back(']');
  first_.pop_back();
}

void CanonicalJson::key(std::string_view name) {
  before_value();
  tolvar::append_json_string(out_, name);
  out_.push_back(':');
  after_key_ = true;
}

void CanonicalJson::text(std::string_view value) {
  before_value();
  tolvar::append_json_string(out_, value);
}

void CanonicalJson::optional_text(const std::optional<std::string>& value) {
  if (value) {
    text(std::string_view(*value));
  } else {
    null();
  }
}

void CanonicalJson::count(std::uint32_t value) {
  before_value();
  out_ += std::to_string(value);
}

void CanonicalJson::optional_count(const std::optional<std::uint32_t>& value) {
  if (value) {
    count(*value);
  } else {
    null();
  }
}

void CanonicalJson::boolean(bool value) {
  before_value();
  out_ += value ? "true" : "false";
}

void CanonicalJson::null() {
  before_value();
  out_ += "null";
}

void CanonicalJson::amount(const Decimal& value) {
  // Decimal text holds nothing a JSON string escapes.
  before_value();
  out_.push_back('"');
  out_ += canonical_decimal_text(value);
  out_.push_back('"');
}

void CanonicalJson::optional_amount(const std::optional<Decimal>& value) {
  if (value) {
    amount(*value);
  } else {
    null();
  }
}

tolvar::Status CanonicalJson::float_value(double value, std::string_view label) {
  // Converting before writing keeps a failed value out of the text, but a key already written
  // stays, so the payload must then be abandoned.
  auto converted = named_decimal_text(value, label);
  if (!converted) return tolvar::fail(converted.error());
  text(*converted);
  return {};
}

tolvar::Status CanonicalJson::optional_float(const std::optional<double>& value, std::string_view label) {
  if (!value) {
    null();
    return {};
  }
  return float_value(*value, label);
}

}  // namespace leasedesk
