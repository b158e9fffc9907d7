#pragma once
// The consolidated disclosure of one company at one financial year-end: which of its
// leases are in scope (and why the others are not), each included lease projected
// to the reporting date, the company totals and the exact-cent controls that tie the
// totals to the rows. Built from verified saved results only; never stored.

#include "core/calendar.h"
#include "core/decimal.h"
#include "records/disclosure_detail.h"
#include "records/enums.h"
#include "records/reporting_members.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace leasedesk {

// Why a lease of the company is left out of the consolidated disclosure.
enum class ExclusionCode : std::uint8_t {
  kNotVerifiedCurrent,
  kCompanyIdentityMismatch,
  kFrameworkMismatch,
  kUnsupportedTreatment,
  kUnsupportedLifecycle,
  kMissingRequiredLineage,
  kDuplicateStableId,
  kProjectionControlFailure,
};
template <>
struct EnumSpellings<ExclusionCode> {
  static constexpr std::array<std::string_view, 8> kValues{
      "notVerifiedCurrent",    "companyIdentityMismatch", "frameworkMismatch", "unsupportedTreatment",
      "unsupportedLifecycle", "missingRequiredLineage",  "duplicateStableId", "projectionControlFailure"};
};

struct IncludedLease {
  std::string lease_id;
  std::string lease_number;

  bool operator==(const IncludedLease&) const = default;
};

struct ExcludedLease {
  std::string lease_id;
  std::string lease_number;
  ExclusionCode code = ExclusionCode::kNotVerifiedCurrent;
  // Only for exclusions decided by verification.
  std::optional<ReadinessCode> readiness_code;
  std::optional<std::string> reason;

  bool operator==(const ExcludedLease&) const = default;
};

// The liability of one capitalised lease over the year, with its split at the date.
struct LeaseLiabilityRollforward {
  Decimal opening;
  Decimal additions;
  Decimal interest;
  Decimal remeasurements;
  Decimal payments;
  Decimal principal;
  Decimal derecognition;
  Decimal closing;
  Decimal current;
  Decimal non_current;

  bool operator==(const LeaseLiabilityRollforward&) const = default;
};

// A capitalised lease's own checks: each difference is zero when it holds.
struct LeaseProjectionControls {
  Decimal liability_rollforward_difference;
  Decimal payment_interest_principal_difference;
  Decimal current_non_current_difference;
  Decimal net_asset_rollforward_difference;
  Decimal maturity_total_difference;
  bool blocking = false;

  bool operator==(const LeaseProjectionControls&) const = default;
};

struct LeaseReportingDetail {
  std::string lease_id;
  std::string lease_number;
  AccountingFramework framework = AccountingFramework::kFullIfrs;
  CalendarDate reporting_date;
  CalendarDate period_start;
  LeaseLiabilityRollforward liability;
  NetLeaseAssetMovement net_lease_asset;
  std::vector<MaturityBucket> maturity_analysis;
  LeaseProjectionControls controls;

  bool operator==(const LeaseReportingDetail&) const = default;
};

struct ExpenseReportingDetail {
  std::string lease_id;
  std::string lease_number;
  AccountingFramework framework = AccountingFramework::kFullIfrs;
  CalendarDate reporting_date;
  Decimal period_expense;
  Decimal cash_payments;
  // Undiscounted payments still to come, by band.
  std::vector<MaturityBucket> commitment_maturity;
  bool controls_blocking = false;
  Decimal commitment_total_difference;

  bool operator==(const ExpenseReportingDetail&) const = default;
};

inline constexpr const char* kNetRouPresentation = "Net right-of-use asset carrying amount movement";

struct PortfolioReportingSnapshot {
  std::string company_id;
  std::string company_name;
  AccountingFramework framework = AccountingFramework::kFullIfrs;
  CalendarDate reporting_date;
  CalendarDate period_start;
  std::string currency = "ZAR";
  bool scope_complete = false;
  std::uint32_t selected_count = 0;
  std::uint32_t included_count = 0;
  std::uint32_t excluded_count = 0;
  std::vector<IncludedLease> included;
  std::vector<ExcludedLease> excluded;
  std::vector<LeaseReportingDetail> lease_detail;
  std::vector<ExpenseReportingDetail> expense_detail;
  LiabilityMovement liability_movement;
  LiabilitySplit liability_split;
  NetLeaseAssetMovement net_lease_asset_movement;
  std::vector<MaturityBucket> maturity_analysis;
  Decimal expense_period_total;
  std::vector<MaturityBucket> expense_commitment_maturity;
  ReportingControls controls;
  // "sha256:" and 64 lowercase hex digits over the snapshot written with this empty.
  std::string snapshot_hash;
  std::string net_rou_presentation = kNetRouPresentation;

  bool operator==(const PortfolioReportingSnapshot&) const = default;
};

}  // namespace leasedesk
