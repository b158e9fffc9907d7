#pragma once
// The register picker's list: every register in the clients folder with its company,
// display name, asset count, year-end month, modification time and state: readable,
// damaged (the file does not read as JSON), or missing (the file is gone but its
// backup reads, and the register was not removed in the program).

#include "native/json_writer.h"
#include "native/result.h"
#include "shell/context.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace assetdesk {

enum class RegisterState { kOk, kDamaged, kMissing };

struct RegisterSummary {
  std::string path;
  std::string filename;
  std::string company_name;
  std::string display_name;
  std::uint64_t asset_count = 0;
  std::optional<std::uint64_t> fy_end_month;
  std::string last_modified;  // "YYYY-MM-DDTHH:MM:SSZ", or "" when unknown
  RegisterState state = RegisterState::kOk;
  // A damaged or missing register's backup reads: it can be restored from it.
  bool backup_available = false;
};

void to_json(tolvar::OrderedJson& out, const RegisterSummary& summary);

// Files ending in ".json" (lower case), not ".tmp"; a file that does not read as JSON
// is listed "damaged" and a good backup without its file "missing", each with the
// company, asset count and year-end month of its backup when that reads (else none),
// the modification time of the file that is there, and whether a backup can restore
// it. Leftover temporary files of cut-off writes are swept first. Display names gain "(stem)" where two registers share a company name
// (compared trimmed and without case); the list is sorted by display name without
// case, byte by byte, stable.
tolvar::Result<std::vector<RegisterSummary>> list_registers(tolvar::shell::Context& ctx);

}  // namespace assetdesk
