/*
 * Writes an amount as text from its rounded magnitude, placing sign, "R" and commas itself.
 */
#include "core/amount_text.h"

namespace leasedesk {

std::string format_amount(const Decimal& amount) {
  const Decimal cents = amount.round_cents();
  const std::string plain = cents.abs().to_fixed_cut(2);  // "1234567.50"
  const std::size_t point = plain.find('.');
  const std::string whole = plain.substr(0, point);
  std::string out;
  if (cents.is_negative()) out.push_back('-');
  out.push_back('R');
  for (std::size_t i = 0; i < whole.size(); ++i) {
    // For 1234567 the digits left are 6 at i = 1 and 3 at i = 4, giving 1,234,567.
    if (i > 0 && (whole.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(whole[i]);
  }
  out.append(plain, point, std::string::npos);
  return out;
}

}  // namespace leasedesk
