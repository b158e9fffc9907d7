#pragma once
// Floats shown with a fixed number of places in engine sentences: rounded from the
// float's exact binary value, exact ties to the even digit (92.25 -> "92.2",
// 300000 -> "300000.00"), no thousands separator.

#include <cstdint>
#include <string>

namespace leasedesk {

// `places` up to 20. Not-finite values give "NaN", "inf" or "-inf".
std::string float_fixed(double value, std::uint32_t places);

}  // namespace leasedesk
