#pragma once
// The writer of the fingerprint payloads: compact JSON whose every byte is fixed, so
// the same data always digests to the same fingerprint. Amounts, rates and
// percentages are JSON strings of canonical decimal text ("1500", "12.5", "-0.01",
// "0"); texts are copied as stored; counters are plain digits.

#include "core/decimal.h"
#include "native/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace leasedesk {

class CanonicalJson {
 public:
  CanonicalJson() { out_.reserve(128); }

  // Containers. Inside an object every value follows key(); inside an array values
  // follow one another.
  void begin_object();
  void end_object();
  void begin_array();
  void end_array();
  void key(std::string_view name);

  void text(std::string_view value);
  void optional_text(const std::optional<std::string>& value);
  void count(std::uint32_t value);
  void optional_count(const std::optional<std::uint32_t>& value);
  void boolean(bool value);
  void null();
  // Canonical decimal text in a JSON string. The optional_ forms write null for none.
  void amount(const Decimal& value);
  void optional_amount(const std::optional<Decimal>& value);
  // A float turned into its exact decimal; fails with "<label> must be finite." or
  // "<label> cannot be represented as a Decimal." and writes nothing then.
  tolvar::Status float_value(double value, std::string_view label);
  tolvar::Status optional_float(const std::optional<double>& value, std::string_view label);

  // The finished payload; the writer is empty afterwards.
  std::string take() { return std::move(out_); }

 private:
  void before_value();

  std::string out_;
  // One flag per open container: true until its first member or element.
  std::vector<bool> first_;
  bool after_key_ = false;
};

}  // namespace leasedesk
