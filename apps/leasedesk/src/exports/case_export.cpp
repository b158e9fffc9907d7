/*
 * Exports one saved lease as a CSV file, provided its stored result still verifies for the active
 * company. Control runs through a series of gates: the active company, the lease's ownership and
 * the readiness of its result, with the save dialog opened only after all of them. A gate that
 * refuses gives a normal reply with status "blocked" and a reason, while failures to read the
 * state or the files, or to save, are returned as errors.
 */
#include "exports/case_export.h"

#include "companies/companies.h"
#include "companies/company_state.h"
#include "exports/csv_text.h"
#include "exports/lease_case_csv.h"
#include "native/file_write.h"
#include "native/utf8.h"
#include "sealing/fingerprints.h"
#include "sealing/verification.h"
#include "shell/save_after_dialog.h"
#include "store/register_store.h"

#include <algorithm>

namespace leasedesk {

using tolvar::OrderedJson;
using tolvar::Result;

namespace {

OrderedJson optional_text(const std::optional<std::string>& text) {
  return text ? OrderedJson(*text) : OrderedJson(nullptr);
}

// The outcome is filled by position, so the order here must follow the fields of
// CaseExportOutcome: status, path, block reason, readiness code, message.
CaseExportOutcome blocked(std::string reason, std::string message, std::optional<std::string> readiness = {}) {
  return {"blocked", std::nullopt, std::move(reason), std::move(readiness), std::move(message)};
}

// Both outcomes that lie past the verification gate, saved and cancelled, report this code.
const std::string kVerified(spelling(ReadinessCode::kVerifiedCurrent));

}  // namespace

// Each key is written for every outcome, with null for a value that does not apply, so the
// receiver can rely on the same shape.
OrderedJson to_reply(const CaseExportOutcome& outcome) {
  OrderedJson reply = OrderedJson::object();
  reply["status"] = outcome.status;
  reply["path"] = optional_text(outcome.path);
  reply["blockReason"] = optional_text(outcome.block_reason);
  reply["readinessCode"] = optional_text(outcome.readiness_code);
  reply["message"] = optional_text(outcome.message);
  return reply;
}

std::string case_export_file_name(std::string_view lease_number) {
  std::string stem = file_name_stem(lease_number);
  // A lease number that leaves no usable stem gives "Lease-case-export.csv" and not a name that
  // starts with a hyphen.
  if (stem.empty()) stem = "Lease";
  return stem + "-case-export.csv";
}

Result<OrderedJson> export_lease_case_csv(tolvar::shell::Context& ctx, std::string active_company_id,
                                          std::string lease_id) {
  CompanyProfile company;
  {
    auto held = ctx.state<CompanyState>().lock();
    if (!held) return tolvar::fail(held.error());
    if (active_company_id != (*held)->active_company_id) {
      return to_reply(blocked("activeCompanyChanged",
                              "Active company changed. Refresh the workspace and try exporting again."));
    }
    auto profile = find_company_profile(**held);
    if (!profile) return tolvar::fail(profile.error());
    company = std::move(profile).value();
  }
  auto data_dir = ctx.app_data_dir();
  if (!data_dir) return tolvar::fail(data_dir.error());
  auto portfolio = load_lease_portfolio(*data_dir);
  if (!portfolio) return tolvar::fail(portfolio.error());
  const auto& leases = portfolio->leases;
  const auto lease = std::find_if(leases.begin(), leases.end(), [&](const LeaseRecord& l) {
    // Both the id and the company must match. A lease of another company gets the same answer as
    // one that does not exist.
    return l.id == lease_id && l.company_id && *l.company_id == company.id;
  });
  if (lease == leases.end()) {
    return to_reply(blocked("leaseNotAvailableForCompany", "This saved lease is not available in the active company."));
  }
  const ResultReadiness readiness = verify_saved_result(*lease, context_for_company(company));
  // The two conditions are separate: a result with the verified code is still refused when it is
  // marked as blocking.
  if (readiness.code != ReadinessCode::kVerifiedCurrent || readiness.blocking) {
    return to_reply(blocked("resultNotVerified", readiness.explanation + " " + readiness.corrective_action,
                            std::string(spelling(readiness.code))));
  }

  // The text is built before the dialog opens, so the file holds the lease that was just verified,
  // whatever is saved to the register meanwhile.
  const std::string text = build_lease_case_csv(*lease);
  auto saved = tolvar::save_after_dialog(
      ctx, {"Export lease case CSV", case_export_file_name(lease->input.contract.lease_number), {{"CSV", {"csv"}}}},
      "Invalid save path.",
      [&](const std::filesystem::path& path) { return tolvar::write_text_with_bom(path, text); });
  if (!saved) return tolvar::fail(saved.error());
  // An empty path means the user cancelled. The reply still carries the verified code, because the
  // result had passed its check by then.
  if (!*saved) return to_reply({"cancelled", std::nullopt, std::nullopt, kVerified, std::nullopt});
  return to_reply({"saved", tolvar::path_text(**saved), std::nullopt, kVerified, std::nullopt});
}

}  // namespace leasedesk
