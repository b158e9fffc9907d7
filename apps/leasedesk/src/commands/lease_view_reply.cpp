#include "commands/lease_view_reply.h"

#include "commands/arguments.h"
#include "commands/lease_commands.h"
#include "commands/register_spans.h"
#include "native/json_reader.h"
#include "sealing/fingerprints.h"
#include "sealing/verification.h"
#include "store/register_store.h"

#include <algorithm>
#include <optional>

namespace leasedesk {
namespace {

// The id of the lease in `text` (one lease object of the register), read without
// reading its other members; none when the text is not an object with a string id.
std::optional<std::string> lease_id_of(std::string_view text) {
  tolvar::JsonCursor cursor(text, 2);
  if (!cursor.begin_object()) return std::nullopt;
  std::string_view key;
  while (cursor.next_key(key)) {
    if (key == "id") {
      std::string id;
      if (!cursor.read_string(id)) return std::nullopt;
      return id;
    }
    std::string_view skipped;
    if (!cursor.skip_value(skipped)) return std::nullopt;
  }
  return std::nullopt;
}

enum class Found { kNone, kFound, kUnreadable };

// The register's lease of that id read from the file's text, when every lease before
// it (and it) can be told apart by its id; kUnreadable sends the caller to the whole read.
Found find_lease(std::string_view text, std::string_view lease_id, LeaseRecord& out) {
  auto spans = register_spans(text);
  if (!spans) return Found::kUnreadable;
  for (std::string_view lease : spans->leases) {
    const std::optional<std::string> id = lease_id_of(lease);
    if (!id) return Found::kUnreadable;
    if (*id != lease_id) continue;
    tolvar::JsonCursor cursor(lease, 2);
    if (!scan_lease_record(cursor, out) || !cursor.finish()) return Found::kUnreadable;
    return Found::kFound;
  }
  return Found::kNone;
}

tolvar::Result<tolvar::shell::JsonText> lease_view(const LeaseRecord& lease, const CompanyProfile& company) {
  if (!lease.company_id || *lease.company_id != company.id) return tolvar::fail(kLeaseOfAnotherCompany);
  const ResultReadiness readiness = verify_saved_result(lease, context_for_company(company));
  std::string text;
  write_compact_view(text, lease, readiness);
  return reply_text(std::move(text));
}

}  // namespace

tolvar::Result<tolvar::shell::JsonText> read_lease_view_text(const std::filesystem::path& data_dir,
                                                             const CompanyProfile& company, std::string_view lease_id) {
  auto bytes = map_register_bytes(data_dir);
  if (!bytes) return tolvar::fail(bytes.error());
  if (!bytes->has_value()) return tolvar::fail(lease_not_found(lease_id));
  const std::string_view text = (*bytes)->view();
  LeaseRecord lease;
  switch (find_lease(text, lease_id, lease)) {
    case Found::kFound:
      return lease_view(lease, company);
    case Found::kNone:
      return tolvar::fail(lease_not_found(lease_id));
    case Found::kUnreadable:
      break;
  }
  // A register the quick pass does not take is read whole, which refuses it with the
  // loader's own sentence (or, for a form only the whole reader takes, finds the lease).
  auto portfolio = read_register(text);
  if (!portfolio) return tolvar::fail(portfolio.error());
  const auto found = std::find_if(portfolio->leases.begin(), portfolio->leases.end(),
                                  [&](const LeaseRecord& l) { return l.id == lease_id; });
  if (found == portfolio->leases.end()) return tolvar::fail(lease_not_found(lease_id));
  return lease_view(*found, company);
}

}  // namespace leasedesk
