#pragma once
// Shared helpers of the engine tests.

#include "../core/decimal_print.h"
#include "core/decimal.h"

#include <gtest/gtest.h>

#include <string_view>

namespace leasedesk {

// A decimal from its text; a text that does not read fails the test and gives zero.
inline Decimal D(std::string_view text) {
  auto parsed = Decimal::parse(text);
  EXPECT_TRUE(parsed.ok()) << text << ": " << (parsed.ok() ? "" : parsed.error());
  return parsed.ok() ? *parsed : Decimal();
}

}  // namespace leasedesk
