/*
 * Compares two parsed JSON values recursively. Numbers are settled first, because one integer can
 * be held under either of two library types; after that the types must match and each kind has its
 * own comparison.
 */
#include "storage/json_equal.h"

namespace fuelbook {

namespace {

bool is_integer(const tolvar::Json& v) { return v.is_number_integer(); }  // signed or unsigned

bool same_integer(const tolvar::Json& a, const tolvar::Json& b) {
  const bool a_negative = a.is_number_integer() && !a.is_number_unsigned() && a.get<std::int64_t>() < 0;
  const bool b_negative = b.is_number_integer() && !b.is_number_unsigned() && b.get<std::int64_t>() < 0;
  // Signs are compared before values because -1 converted to 64-bit unsigned is
  // 18446744073709551615 and would otherwise equal that number. Two non-negative values can then
  // be compared as unsigned, whichever way each is stored.
  if (a_negative != b_negative) return false;
  if (a_negative) return a.get<std::int64_t>() == b.get<std::int64_t>();
  return a.get<std::uint64_t>() == b.get<std::uint64_t>();
}

}  // namespace

bool same_json_value(const tolvar::Json& a, const tolvar::Json& b) {
  // Must come before the type comparison, which would reject a 5 stored as signed against a 5
  // stored as unsigned.
  if (is_integer(a) || is_integer(b)) return is_integer(a) && is_integer(b) && same_integer(a, b);
  if (a.is_number_float() || b.is_number_float()) {
    return a.is_number_float() && b.is_number_float() && a.get<double>() == b.get<double>();
  }
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case tolvar::Json::value_t::null:
      return true;
    case tolvar::Json::value_t::boolean:
      return a.get<bool>() == b.get<bool>();
    case tolvar::Json::value_t::string:
      return a.get_ref<const std::string&>() == b.get_ref<const std::string&>();
    case tolvar::Json::value_t::array: {
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (!same_json_value(a[i], b[i])) return false;
      }
      return true;
    }
    case tolvar::Json::value_t::object: {
      // With equal sizes and unique keys, finding each key of a in b proves that the key sets are
      // the same, so b needs no second pass.
      if (a.size() != b.size()) return false;
      for (auto it = a.begin(); it != a.end(); ++it) {
        const auto other = b.find(it.key());
        if (other == b.end() || !same_json_value(it.value(), *other)) return false;
      }
      return true;
    }
    default:
      return a == b;  // binary and discarded values never come from a parsed text
  }
}

}  // namespace fuelbook
