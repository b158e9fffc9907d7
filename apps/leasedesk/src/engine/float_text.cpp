#include "engine/float_text.h"

#include <charconv>
#include <cmath>

namespace leasedesk {

std::string float_fixed(double value, std::uint32_t places) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value < 0 ? "-inf" : "inf");
  // std::to_chars rounds the exact binary value (ties to even) and, unlike printf,
  // never takes a decimal comma from the process locale.
  char buffer[400];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, static_cast<int>(places));
  if (ec != std::errc()) return "NaN";
  return std::string(buffer, end);
}

}  // namespace leasedesk
