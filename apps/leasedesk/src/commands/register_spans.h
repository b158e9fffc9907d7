#pragma once
// The register file's text cut into its members and its leases without reading the
// leases, for commands that read them one by one or side by side.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace leasedesk {

struct RegisterSpans {
  std::uint32_t schema_version = 1;
  std::string register_name;
  // Each lease's text, in register order; each must still be read strictly.
  std::vector<std::string_view> leases;
};

// The register's object form as the register reader takes it (each member at most
// once, unknown members skipped but checked, the same depth limit), its leases left
// unread. None on anything that reader would not take without question: the caller
// then reads the register the usual way, which names the problem.
std::optional<RegisterSpans> register_spans(std::string_view text);

}  // namespace leasedesk
