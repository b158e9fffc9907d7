#pragma once
// The register picker's list: every readable register in the clients folder with its
// company, display name, asset count, year-end month and modification time.

#include "native/json_writer.h"
#include "native/result.h"
#include "shell/context.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace assetdesk {

struct RegisterSummary {
  std::string path;
  std::string filename;
  std::string company_name;
  std::string display_name;
  std::uint64_t asset_count = 0;
  std::optional<std::uint64_t> fy_end_month;
  std::string last_modified;  // "YYYY-MM-DDTHH:MM:SSZ", or "" when unknown
};

void to_json(tolvar::OrderedJson& out, const RegisterSummary& summary);

// Files ending in ".json" (lower case), not ".tmp"; unreadable or damaged files are
// left out. Display names gain "(stem)" where two registers share a company name
// (compared trimmed and without case); the list is sorted by display name without
// case, byte by byte, stable.
tolvar::Result<std::vector<RegisterSummary>> list_registers(tolvar::shell::Context& ctx);

}  // namespace assetdesk
