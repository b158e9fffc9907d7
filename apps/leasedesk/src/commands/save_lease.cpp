/*
 * Calculates and seals a lease, then puts it into the register as a replacement or an addition.
 * Copying the company, normalizing and sealing come first, before the register's change lock is
 * taken; the register is then loaded, checked and written under it. A replacement writes the
 * register alone, while an addition goes through the audited save, which also gets a way to
 * rebuild the earlier register. The reply is written from the portfolio in memory, which already
 * holds the change.
 */
#include "commands/save_lease.h"

#include "commands/portfolio_view_reply.h"

#include "commands/active_company.h"
#include "commands/audited_register_change.h"
#include "commands/lease_commands.h"
#include "commands/lease_input_normalize.h"
#include "companies/ids.h"
#include "records/text.h"
#include "records/timestamp.h"
#include "sealing/fingerprints.h"
#include "sealing/sealing.h"
#include "store/register_store.h"

#include <algorithm>
#include <cstdio>

namespace leasedesk {

using tolvar::OrderedJson;
using tolvar::Result;

namespace {

bool same_ignoring_ascii_case(std::string_view a, std::string_view b) {
  const auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  // The size test must come first, because std::equal reads as many characters of b as a has.
  // Bytes outside A-Z are compared as they are, so "ab-1" matches "AB-1" but accented letters must
  // match exactly.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return fold(x) == fold(y); });
}

// The refusal of a lease number already used by another lease of the company.
tolvar::Status check_unique_number(const LeasePortfolio& portfolio, const std::string& company_id,
                                   const std::optional<std::string>& own_id, std::string_view number) {
  const std::string_view trimmed = trim_white_space(number);
  // A blank number is let through before the lookup, so several leases of a company may go without
  // one.
  if (trimmed.empty() || !lease_number_taken(portfolio, company_id, own_id, trimmed)) return {};
  return tolvar::fail("A lease with number '" + std::string(trimmed) +
                      "' already exists for this entity. Choose a different lease number.");
}

std::string new_lease_id_for(const std::filesystem::path& data_dir, const tolvar::Clock& clock) {
  // Ids in the register as it stands; the register is read again, under the change
  // lock, once the lease is sealed.
  auto existing = load_lease_portfolio(data_dir);
  // When the register cannot be loaded, no id counts as taken; save_lease loads it again before
  // writing and reports the failure there.
  return new_lease_id(clock, [&](std::string_view id) {
    return existing && std::any_of(existing->leases.begin(), existing->leases.end(),
                                   [&](const LeaseRecord& lease) { return lease.id == id; });
  });
}

}  // namespace

std::string create_lease_description(const LeaseRecord& lease, const std::string& company_name) {
  char value[64];
  // An asset value of 1234.5 is written as "1234.50", with no thousands separators or currency.
  std::snprintf(value, sizeof value, "%.2f", lease.input.contract.asset_value);
  return "Created new lease " + lease_name_for_audit(lease) + " for entity " + company_name +
         " \xE2\x80\x94 Day 1 fair value " + value;
}

bool lease_number_taken(const LeasePortfolio& portfolio, const std::string& company_id,
                        const std::optional<std::string>& own_id, std::string_view number) {
  const std::string_view trimmed = trim_white_space(number);
  return std::any_of(portfolio.leases.begin(), portfolio.leases.end(), [&](const LeaseRecord& lease) {
    // A lease without a company never matches, and own_id lets an edited lease keep its own
    // number.
    return lease.company_id && *lease.company_id == company_id && !(own_id && lease.id == *own_id) &&
           same_ignoring_ascii_case(trim_white_space(lease.input.contract.lease_number), trimmed);
  });
}

LeaseRecord sealed_lease_record(std::string id, std::string company_id, SealedLeaseCalculation sealed,
                                const tolvar::Clock& clock) {
  LeaseRecord record;
  record.id = std::move(id);
  record.company_id = std::move(company_id);
  record.input = std::move(sealed.input);
  record.result = std::move(sealed.result);
  record.result_provenance = std::move(sealed.provenance);
  // The time is taken when the record is built, after sealing, and not when the register is
  // written.
  record.updated_at = now_rfc3339(clock);
  return record;
}

tolvar::Result<tolvar::shell::JsonText> save_lease(tolvar::shell::Context& ctx, SaveLeaseRequest request) {
  CompanyState& state = ctx.state<CompanyState>();
  auto company = copy_active_company(state, request.active_company_id, kSaveCompanyChanged);
  if (!company) return tolvar::fail(company.error());
  auto data_dir = ctx.app_data_dir();
  if (!data_dir) return tolvar::fail(data_dir.error());

  // The id is settled before sealing because the seal is made for that id.
  const std::string lease_id = request.id ? *request.id : new_lease_id_for(*data_dir, ctx.clock());
  auto normalized = normalize_lease_input(std::move(request.input));
  if (!normalized) return tolvar::fail(normalized.error());
  auto sealed = seal_lease_result(lease_id, std::move(normalized).value(), context_for_company(*company), ctx.clock());
  if (!sealed) return tolvar::fail(sealed.error());

  LeaseRecord record = sealed_lease_record(lease_id, company->id, std::move(sealed).value(), ctx.clock());

  // Taken only after sealing, so the calculation does not hold up other changes. The load must
  // stay below this line: otherwise the number check and the write could work from a register that
  // another change has since replaced.
  auto register_change = hold_register_for_change();
  auto portfolio = load_lease_portfolio(*data_dir);
  if (!portfolio) return tolvar::fail(portfolio.error());
  // request.id is passed rather than lease_id, so a new lease has no own id to exempt. The number
  // checked is the one in the sealed input, which is what gets stored.
  if (auto unique = check_unique_number(*portfolio, company->id, request.id, record.input.contract.lease_number);
      !unique) {
    return tolvar::fail(unique.error());
  }

  if (request.id) {
    auto& leases = portfolio->leases;
    const auto found = std::find_if(leases.begin(), leases.end(), [&](const LeaseRecord& l) { return l.id == lease_id; });
    if (found == leases.end()) return tolvar::fail(lease_not_found(lease_id));
    // Saving over another company's lease would move it into this company.
    if (!found->company_id || *found->company_id != company->id) return tolvar::fail(kLeaseOfAnotherCompany);
    *found = std::move(record);
    // Only one file changes here, so there is no second write whose failure would call for a
    // rollback.
    if (auto saved = save_lease_portfolio(*data_dir, *portfolio); !saved) return tolvar::fail(saved.error());
  } else {
    // Built before the record is moved into the portfolio, which leaves it without its contents.
    const std::string description = create_lease_description(record, company->name);
    portfolio->leases.push_back(std::move(record));
    AuditedChange change{company->id,
                         AuditActionType::kCreateLease,
                         lease_id,
                         description,
                         kSaveCompanyChanged,
                         "Lease could not be saved because the audit workspace could not be updated: "};
    // The register as it was: the new lease is the last.
    const auto previous = [&] {
      // The copy is made only when this is called, and dropping the last lease is right only while
      // the portfolio stays as the push_back left it.
      LeasePortfolio before = *portfolio;
      before.leases.pop_back();
      return before;
    };
    if (auto saved = save_register_with_audit(state, *data_dir, previous, *portfolio, change, ctx.clock()); !saved) {
      return tolvar::fail(saved.error());
    }
  }
  return portfolio_view_text(*portfolio, *company);
}

}  // namespace leasedesk
