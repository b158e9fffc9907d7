#pragma once
// The enumerations of the lease records. Each is written as its spelling (a
// camelCase word) and read from that exact spelling; the spellings stand in
// declaration order, which is also the order a refusal of an unknown spelling
// lists them in.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace leasedesk {

// The spellings of an enumeration, indexed by its underlying value.
template <class E>
struct EnumSpellings;

template <class E>
concept SpelledEnum = requires {
  EnumSpellings<E>::kValues;
};

template <SpelledEnum E>
constexpr std::string_view spelling(E value) {
  return EnumSpellings<E>::kValues[static_cast<std::size_t>(value)];
}

// IFRS 16 or IFRS for SMEs Section 20.
enum class AccountingFramework : std::uint8_t { kFullIfrs, kIfrsSme };
template <>
struct EnumSpellings<AccountingFramework> {
  static constexpr std::array<std::string_view, 2> kValues{"fullIfrs", "ifrsSme"};
};

// How an operating lease under IFRS for SMEs is expensed.
enum class SmeOperatingLeaseExpenseBasis : std::uint8_t { kStraightLine, kAsIncurredExpectedInflation };
template <>
struct EnumSpellings<SmeOperatingLeaseExpenseBasis> {
  static constexpr std::array<std::string_view, 2> kValues{"straightLine", "asIncurredExpectedInflation"};
};

// Payment at the start ("advance") or the end ("arrears") of each period; the
// type of the key `paymentFrequency`.
enum class PaymentTiming : std::uint8_t { kAdvance, kArrears };
template <>
struct EnumSpellings<PaymentTiming> {
  static constexpr std::array<std::string_view, 2> kValues{"advance", "arrears"};
};

// One payment period of 1, 3 or 12 months.
enum class PaymentInterval : std::uint8_t { kMonthly, kQuarterly, kAnnually };
template <>
struct EnumSpellings<PaymentInterval> {
  static constexpr std::array<std::string_view, 3> kValues{"monthly", "quarterly", "annually"};
};

// The basis of the discount rate.
enum class RateSource : std::uint8_t { kImplicitCalculated, kImplicitContract, kIncrementalBorrowing };
template <>
struct EnumSpellings<RateSource> {
  static constexpr std::array<std::string_view, 3> kValues{"implicitCalculated", "implicitContract",
                                                           "incrementalBorrowing"};
};

// The `kind` tag of a payment schedule.
enum class PaymentScheduleKind : std::uint8_t { kLevel, kFixedAnnualEscalation, kKnownIndexSchedule, kCustom };
template <>
struct EnumSpellings<PaymentScheduleKind> {
  static constexpr std::array<std::string_view, 4> kValues{"level", "fixedAnnualEscalation", "knownIndexSchedule",
                                                           "custom"};
};

// The six kinds of lease modification.
enum class LeaseModificationType : std::uint8_t {
  kFloatingRateChange,
  kCpiIndexEscalation,
  kStructuralModification,
  kPartialTermination,
  kScopeIncrease,
  kEarlyTermination,
};
template <>
struct EnumSpellings<LeaseModificationType> {
  static constexpr std::array<std::string_view, 6> kValues{"floatingRateChange",     "cpiIndexEscalation",
                                                           "structuralModification", "partialTermination",
                                                           "scopeIncrease",          "earlyTermination"};
};

// Whether a lease is capitalised or its payments expensed.
enum class Treatment : std::uint8_t { kCapitalize, kExpense };
template <>
struct EnumSpellings<Treatment> {
  static constexpr std::array<std::string_view, 2> kValues{"capitalize", "expense"};
};

// What an audit event records.
enum class AuditActionType : std::uint8_t {
  kCreateEntity,
  kCreateLease,
  kModifyLease,
  kDeleteLease,
  kDeleteEntity,
  kSystemBackup,
};
template <>
struct EnumSpellings<AuditActionType> {
  static constexpr std::array<std::string_view, 6> kValues{"createEntity", "createLease",  "modifyLease",
                                                           "deleteLease",  "deleteEntity", "systemBackup"};
};

// The verdict on a stored result (the codes of saved-result verification).
enum class ReadinessCode : std::uint8_t {
  kMissingResult,
  kDanglingProvenance,
  kLegacyUnverified,
  kUnsupportedProvenanceSchema,
  kUnsupportedResultSchema,
  kUnsupportedFingerprintSchema,
  kUnsupportedHashAlgorithm,
  kUnsupportedEngineRevision,
  kUnsupportedCurrency,
  kSourceRecordMismatch,
  kFrameworkMismatch,
  kContextChanged,
  kInputChanged,
  kResultIntegrityFailure,
  kMalformedResult,
  kVerifiedCurrent,
  kLiveUnsavedPreview,
};
template <>
struct EnumSpellings<ReadinessCode> {
  static constexpr std::array<std::string_view, 17> kValues{
      "missingResult",
      "danglingProvenance",
      "legacyUnverified",
      "unsupportedProvenanceSchema",
      "unsupportedResultSchema",
      "unsupportedFingerprintSchema",
      "unsupportedHashAlgorithm",
      "unsupportedEngineRevision",
      "unsupportedCurrency",
      "sourceRecordMismatch",
      "frameworkMismatch",
      "contextChanged",
      "inputChanged",
      "resultIntegrityFailure",
      "malformedResult",
      "verifiedCurrent",
      "liveUnsavedPreview",
  };
};

// How serious a readiness verdict is.
enum class ReadinessSeverity : std::uint8_t { kInfo, kWarning, kError };
template <>
struct EnumSpellings<ReadinessSeverity> {
  static constexpr std::array<std::string_view, 3> kValues{"info", "warning", "error"};
};

// Display label of a framework: "IFRS 16" or "IFRS for SMEs (Section 20)".
std::string_view framework_label(AccountingFramework framework);

// Label of a modification kind in the lease case export ("Floating rate change", ...).
std::string_view modification_type_label(LeaseModificationType type);

}  // namespace leasedesk
