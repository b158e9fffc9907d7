#pragma once
// The register file's text written one lease at a time: the same bytes as printing
// the whole register's value tree (`register_to_pretty_json`), without ever holding
// that tree. A register of thousands of leases would otherwise need the tree of all
// of them (several times the text's size) at once.

#include "records/lease_record.h"

#include <string>

namespace leasedesk {

std::string register_file_text(const LeasePortfolio& portfolio);

}  // namespace leasedesk
