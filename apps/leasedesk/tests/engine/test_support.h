#pragma once
// Shared helpers of the engine tests.

#include "../core/decimal_print.h"
#include "core/decimal.h"

#include <string_view>

namespace leasedesk {

// A decimal from its text; the text must be valid.
inline Decimal D(std::string_view text) { return Decimal::parse(text).value(); }

}  // namespace leasedesk
