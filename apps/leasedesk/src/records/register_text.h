#pragma once
// The register file's text written one lease at a time: the same bytes as printing
// the whole register's value tree (`register_to_pretty_json`), without ever holding
// that tree. A register of thousands of leases would otherwise need the tree of all
// of them (several times the text's size) at once.

#include "records/lease_record.h"

#include <string>
#include <string_view>

namespace leasedesk {

std::string register_file_text(const LeasePortfolio& portfolio);

// The same text in pieces, for a writer that holds one lease's text at a time: the
// frame's `before_leases`, then for each lease its separator and its text, then the
// frame's `after_leases`. Only for a register with at least one lease (an empty one
// prints its list as "[]"); the frame ignores the register's leases.
struct RegisterTextFrame {
  std::string before_leases;
  std::string after_leases;
};
RegisterTextFrame register_text_frame(const LeasePortfolio& portfolio);
std::string_view register_lease_separator(bool first);
// One lease as the register file prints it in its list (two levels down).
void append_register_lease_text(std::string& out, const LeaseRecord& lease);

}  // namespace leasedesk
