#pragma once
// Equality of two parsed JSON values as a stored document means it: same type and
// value, where a number written without fraction or exponent is an integer and any
// other number a floating-point one, and an integer never equals a floating-point
// number (1 and 1.0 differ, which the library's own comparison lets pass). Strings
// compare byte for byte, arrays in order, objects by key set regardless of order.

#include "native/json_writer.h"

namespace fuelbook {

bool same_json_value(const tolvar::Json& a, const tolvar::Json& b);

}  // namespace fuelbook
