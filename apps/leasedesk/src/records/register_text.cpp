#include "records/register_text.h"

#include "native/json_writer.h"

#include <string_view>

namespace leasedesk {

namespace {

// The register's member list with no leases: its keys print in byte order, and the
// leases' empty list is the one line each lease is printed into.
constexpr std::string_view kEmptyLeases = "\n  \"leases\": []";

// A lease printed as the second level of the register: the file's two spaces per
// level, twice, after every line break. Line breaks in the printed text are its own;
// a string's line break is always escaped.
void append_at_lease_depth(std::string& out, std::string_view lease) {
  for (std::size_t from = 0;;) {
    const std::size_t at = lease.find('\n', from);
    if (at == std::string_view::npos) {
      out.append(lease.substr(from));
      return;
    }
    out.append(lease.substr(from, at + 1 - from));
    out.append("    ");
    from = at + 1;
  }
}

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
    append_at_lease_depth(out, tolvar::write_json_pretty(to_json_value(lease)));
  }
  out.append("\n  ]");
  out.append(head, at + kEmptyLeases.size());
  return out;
}

}  // namespace leasedesk
