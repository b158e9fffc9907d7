#pragma once
// Printing a value as it arrived (member order as given) in the sorted pretty form the
// stored files use.

#include "json_writer.h"

#include <string>

namespace tolvar {

// The pretty form with every object's members in ascending byte order of their keys:
// exactly what write_json_pretty prints for the same value held as a Json, without
// building that copy.
std::string write_json_pretty_sorted(const OrderedJson& value);

}  // namespace tolvar
