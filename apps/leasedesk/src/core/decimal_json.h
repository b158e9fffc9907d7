#pragma once
// The JSON form of an exact decimal amount: written as a JSON number,
// read from a JSON number or from a JSON string of decimal text.

#include "core/decimal.h"
#include "native/json_writer.h"

#include <string>

namespace leasedesk {

// read_decimal_amount:
// - a JSON integer that fits i64 or u64: that integer exactly, scale 0;
// - any other JSON number: the nearest float's shortest round-trip digits in plain
//   notation, read as decimal text (0.1 -> 0.1, 12500.75 -> 12500.75, 1e-7 -> 0.0000001);
// - a JSON string: decimal text, then exponent notation (Decimal::parse);
// - true, false, null, arrays and objects are refused. An optional member's null is the
//   record reader's business: check is_null() before calling this.
// Refusals (lower-case phrases in the JSON layer's manner; the caller names the member):
//   "expected a decimal amount (a number or a string of decimal text), found true"
//   (also: false, null, an array, an object)
//   "the number 1e+300 is beyond the decimal range"
//   Decimal::parse's sentences for strings: "Invalid decimal text '12,5'." and
//   "Decimal text '…' is beyond the decimal range."
Result<Decimal> read_decimal_amount(const tolvar::Json& value);
Result<Decimal> read_decimal_amount(const tolvar::OrderedJson& value);

// The shortest round-trip digits of a finite float in plain notation, with no exponent
// and no trailing ".0" (1500.0 -> "1500", 1.5e25 -> "15000000000000000000000000",
// 1e-7 -> "0.0000001", -0.0 -> "-0"). Step 2 of the reading above.
std::string plain_shortest_digits(double x);

// write_decimal_amount: the float that a decimal
// enters a JSON value tree as (Decimal::to_f64), for the stored files ...
double decimal_json_number(const Decimal& value);
// ... and the number text appended to a compact JSON text: 1500.00 -> 1500.0,
// 1234.50 -> 1234.5, 0 -> 0.0, -0.00 -> -0.0 (the number text rule, format_json_double).
void write_decimal_amount(std::string& out, const Decimal& value);

}  // namespace leasedesk
