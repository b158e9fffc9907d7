#pragma once
// The register file keeps every decimal amount as a 64-bit float, so an amount with
// more significant digits than a float carries (about 15 to 17) changes when the
// register is written and read again. A sealed record must read back exactly as it
// was sealed, or its fingerprints would no longer match the stored figures; these
// helpers give a value in the form the file will hold it and check a record against
// that form.

#include "native/result.h"
#include "records/lease_input.h"
#include "records/lease_record.h"

namespace leasedesk {

// The input as it reads back from the register file, taken through the file form
// until it no longer changes: each amount becomes the value of the float the file
// stores (1000.00 reads back as 1000, equal in value; an amount beyond a float's
// precision reads back rounded to it). The file's decimal-to-float conversion is not
// correctly rounded beyond about 15 significant digits, so such an amount can move by
// a unit in the last place on each of its first few trips; the form returned is one
// that every later write and read keeps. Fails with the reader's refusal when the file
// form cannot be read back, or when it still moves after a bounded number of trips.
tolvar::Result<LeaseInput> input_as_stored(const LeaseInput& input);

// True when writing the record into the register file form and reading it back
// gives a record equal to it (amounts compared by value).
bool reads_back_unchanged(const LeaseRecord& record);

}  // namespace leasedesk
