#pragma once
// Amounts as text inside engine sentences.

#include "core/decimal.h"

#include <string>

namespace leasedesk {

// Rounded to cents half to even, grouped in threes, with "R" and a leading "-" for a
// negative amount: R1,234,567.50, -R250.00, R0.00 (also for -0.004), R1,000.00 for
// 999.995.
std::string format_amount(const Decimal& amount);

// A decimal with a fixed number of places in a sentence: digits beyond are cut, missing
// ones filled with zeros (10.4789 with 2 -> "10.47"). The same as Decimal::to_fixed_cut.
inline std::string fixed_places_cut(const Decimal& value, std::uint32_t places) { return value.to_fixed_cut(places); }

}  // namespace leasedesk
