#include "records/register_text.h"

#include "native/json_writer.h"

#include <string_view>

namespace leasedesk {

namespace {

// The register's member list with no leases: its keys print in byte order, and the
// leases' empty list is the one line each lease is printed into.
constexpr std::string_view kEmptyLeases = "\n  \"leases\": []";

}  // namespace

std::string register_file_text(const LeasePortfolio& portfolio) {
  LeasePortfolio members;
  members.schema_version = portfolio.schema_version;
  members.register_name = portfolio.register_name;
  std::string head = register_to_pretty_json(members);
  if (portfolio.leases.empty()) return head;

  const std::size_t at = head.find(kEmptyLeases);
  std::string out;
  out.append(head, 0, at + kEmptyLeases.size() - 1);
  bool first = true;
  for (const LeaseRecord& lease : portfolio.leases) {
    out.append(first ? "\n    " : ",\n    ");
    first = false;
    // Each lease stands two levels down: in the register's "leases" list.
    tolvar::append_json_pretty(out, to_json_value(lease), 2);
  }
  out.append("\n  ]");
  out.append(head, at + kEmptyLeases.size());
  return out;
}

}  // namespace leasedesk
