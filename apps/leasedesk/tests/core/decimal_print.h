#pragma once
// GoogleTest prints decimals as their exact text.

#include "core/decimal.h"

#include <ostream>

namespace leasedesk {
inline void PrintTo(const Decimal& d, std::ostream* os) { *os << d.to_string() << " (scale " << d.scale() << ")"; }
}  // namespace leasedesk
