#include "records/register_text.h"

#include "native/json_writer.h"

namespace leasedesk {

namespace {

// The register's member list with no leases: its keys print in byte order, and the
// leases' empty list is the one line each lease is printed into.
constexpr std::string_view kEmptyLeases = "\n  \"leases\": []";

}  // namespace

RegisterTextFrame register_text_frame(const LeasePortfolio& portfolio) {
  LeasePortfolio members;
  members.schema_version = portfolio.schema_version;
  members.register_name = portfolio.register_name;
  const std::string head = register_to_pretty_json(members);
  const std::size_t at = head.find(kEmptyLeases) + kEmptyLeases.size() - 1;
  return {head.substr(0, at), "\n  ]" + head.substr(at + 1)};
}

std::string_view register_lease_separator(bool first) { return first ? "\n    " : ",\n    "; }

void append_register_lease_text(std::string& out, const LeaseRecord& lease) {
  tolvar::append_json_pretty(out, to_json_value(lease), 2);
}

std::string register_file_text(const LeasePortfolio& portfolio) {
  if (portfolio.leases.empty()) {
    LeasePortfolio members;
    members.schema_version = portfolio.schema_version;
    members.register_name = portfolio.register_name;
    return register_to_pretty_json(members);
  }
  const RegisterTextFrame frame = register_text_frame(portfolio);
  std::string out = frame.before_leases;
  bool first = true;
  for (const LeaseRecord& lease : portfolio.leases) {
    out.append(register_lease_separator(first));
    first = false;
    append_register_lease_text(out, lease);
  }
  out.append(frame.after_leases);
  return out;
}

}  // namespace leasedesk
