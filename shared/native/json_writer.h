#pragma once
// JSON text as the stored files and command replies need it. nlohmann's own dump
// prints floats as "1e-05" and "1500.0" inconsistently with our number text rule,
// so every byte we write goes through these functions instead.

#include <nlohmann/json.hpp>

#include <string>

namespace tolvar {

// Objects keyed in ascending byte order: the form of every stored state file.
using Json = nlohmann::json;
// Objects in insertion order: the form of compact command replies (declaration order).
using OrderedJson = nlohmann::ordered_json;

// Number text rule for a 64-bit float: shortest round-trip digits; plain notation
// for 1e-5 <= |x| < 1e16 (a whole value ends in ".0"), exponent notation otherwise
// ("1e-6", "1e+16"); zero is "0.0" or "-0.0"; a non-finite value is "null".
std::string format_json_double(double x);
// The same appended to `out`, without building a string of its own.
void append_json_double(std::string& out, double x);

// Appends a JSON string literal: quotation mark, reverse solidus and characters
// below U+0020 are escaped; every other byte is copied as it stands (UTF-8).
void append_json_string(std::string& out, std::string_view text);

// Pretty form: two spaces per level, one member per line, "key": value, empty
// containers as {} and [], no newline after the document.
std::string write_json_pretty(const Json& value);
std::string write_json_pretty(const OrderedJson& value);
// Appends the pretty form of a value that stands `depth` levels down in a document:
// its inner lines indented from that level, as write_json_pretty prints it there.
void append_json_pretty(std::string& out, const Json& value, int depth);

// Compact form: no white space anywhere; members in the value's own order.
std::string write_json_compact(const Json& value);
std::string write_json_compact(const OrderedJson& value);

}  // namespace tolvar
