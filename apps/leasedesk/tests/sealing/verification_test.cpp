/*
 * Checks the verdict that verify_saved_result gives on a saved lease for the active company. A
 * record is sealed from a hand-built result, and the main test edits its JSON, writes the register
 * file, loads it again and compares the verdict's code, explanation, severity, blocking flag and
 * corrective action. The other tests change the record in memory to show the order of the checks,
 * from supported formats through identity, framework and policy to the inputs, and that the
 * structure is still examined once the fingerprints agree.
 */
#include "sealing/verification.h"

#include "native/json_reader.h"
#include "payload_fixtures.h"
#include "sealing/fingerprints.h"
#include "sealing_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace leasedesk {
namespace {

using sealing_test::kSmeCompany;
using tolvar::Json;

// A capitalised IFRS for SMEs record sealed with a result built by hand, as the store
// would keep it.
LeaseRecord hand_sealed_record() {
  LeaseInput input = standard_lease();
  // Matches both kSmeCompany and the hand-built result. Verification compares the framework in the
  // input, the provenance and the active company, so the untouched record needs them to agree.
  input.framework = AccountingFramework::kIfrsSme;
  // The evidence has to get past seal_compiled_result: its source must equal the one in the input,
  // a capitalised result needs a periodic rate, and a borrowing rate may not name a solver.
  CompiledLease compiled{sealing_test::payload_result(),
                         {AppliedRateSource::kIncrementalBorrowing, D("0.0070833333"), std::nullopt}};
  auto sealed = seal_compiled_result("lease-1", input, compiled, kSmeCompany, sealing_test::august_clock());
  // An EXPECT because the ASSERT macros leave a function with a plain return, which does not
  // compile in one that returns a record.
  EXPECT_TRUE(sealed.ok()) << (sealed.ok() ? "" : sealed.error());
  return sealing_test::stored_record("lease-1", kSmeCompany, *sealed);
}

// What verification writes besides the explanation, per code.
struct CodeTexts {
  ReadinessSeverity severity;
  const char* corrective_action;
};
// Holds the severity and usual corrective action for a code, so that table rows need not repeat
// them. The lookup uses at(), which throws for a code without an entry, so a new code needs a line
// here before a row can expect it.
const std::map<ReadinessCode, CodeTexts>& code_texts() {
  using C = ReadinessCode;
  using S = ReadinessSeverity;
  // Shared by the six codes for an unsupported schema, algorithm, engine revision or currency.
  const char* review_version = "Open this lease in a compatible version of Tolvar or recalculate after review.";
  static const std::map<ReadinessCode, CodeTexts> texts = {
      {C::kMissingResult, {S::kWarning, "Recalculate and save the lease."}},
      {C::kDanglingProvenance,
       {S::kError, "Recalculate and save the lease to replace the incomplete saved state."}},
      {C::kLegacyUnverified, {S::kWarning, "Review the original inputs, then explicitly recalculate and save."}},
      {C::kUnsupportedProvenanceSchema, {S::kError, review_version}},
      {C::kUnsupportedResultSchema, {S::kError, review_version}},
      {C::kUnsupportedFingerprintSchema, {S::kError, review_version}},
      {C::kUnsupportedHashAlgorithm, {S::kError, review_version}},
      {C::kUnsupportedEngineRevision, {S::kError, review_version}},
      {C::kUnsupportedCurrency, {S::kError, review_version}},
      {C::kSourceRecordMismatch,
       {S::kError,
        "Open the lease in its original company and recalculate only after the identity mismatch has been "
        "reviewed."}},
      {C::kFrameworkMismatch,
       {S::kError, "Review the company framework and recalculate the lease in the correct framework."}},
      {C::kContextChanged, {S::kWarning, "Review the current company context, then recalculate and save."}},
      {C::kInputChanged, {S::kWarning, "Recalculate and save after reviewing the corrected original inputs."}},
      {C::kResultIntegrityFailure,
       {S::kError, "Do not use this result. Review the saved file and recalculate from trusted inputs."}},
      {C::kMalformedResult, {S::kError, "Do not use this result. Recalculate and save from reviewed inputs."}},
      {C::kVerifiedCurrent, {S::kInfo, "No corrective action is required."}},
  };
  return texts;
}

// Also expected for a year-end month out of range: an invalid context is reported as a changed
// one, not as an error of its own.
const char* kContextSentence =
    "The active company context or supported calculation policy differs from the saved calculation context.";
// Shares the code kContextChanged with the sentence above but applies to the previous calculation
// policy. It also has its own corrective action, so code alone does not settle the texts.
const char* kPolicySentence =
    "Calculation policy updated 2026-08-03: interval-aware rate semantics \xE2\x80\x94 recalculate to refresh";
// This and the next sentence both go with kResultIntegrityFailure; the explanation tells whether
// the rate evidence or the result itself was altered.
const char* kEvidenceSentence = "The saved applied-rate evidence no longer matches its sealed evidence fingerprint.";
const char* kResultSentence = "The saved calculation result no longer matches its sealed result fingerprint.";
const char* kCurrentSentence = "The saved calculation matches its source record, context, inputs, and sealed result.";

struct Tamper {
  const char* change;
  // Edits the lease's object in the register file.
  std::function<void(Json& lease)> edit_file;
  // Edits the active company's context.
  std::function<void(LeaseCalculationContext&)> edit_context;
  ReadinessCode code;
  // Compared in full, because several codes come with more than one explanation.
  std::string explanation;
};

// Stand for the side a row leaves alone. An empty std::function would throw when the loop calls
// it.
void keep_file(Json&) {}
void keep_context(LeaseCalculationContext&) {}

// The edited register file is written and read back as the store would load it.
TEST(VerifySavedResultTest, TamperTable) {
  using C = ReadinessCode;
  const auto unsupported = [](const char* subject) {
    return std::string("The saved calculation uses an unsupported ") + subject + ".";
  };
  // Names and ids are matched exactly, so SHA256 in capitals or an id with a trailing space fails.
  // Numbers count by value: 70.833333e-4 is 0.0070833333 and 1980.200 is 1980.20, so both stay
  // verified. The VAT guidance lies outside the result fingerprint, and editing it leaves the
  // verdict as it was. A time of 11:15:42+02:00 is the same moment as 09:15:42Z, yet the structure
  // check wants UTC and calls the result malformed.
  const Tamper cases[] = {
      {"nothing", keep_file, keep_context, C::kVerifiedCurrent, kCurrentSentence},
      {"result and provenance removed",
       [](Json& l) {
         // The result becomes null while the provenance key is removed altogether. Both must go
         // for kMissingResult; with the provenance left behind the code is kDanglingProvenance.
         l["result"] = nullptr;
         l.erase("resultProvenance");
       },
       keep_context, C::kMissingResult, "This lease has no saved calculation result."},
      {"result removed, provenance left", [](Json& l) { l["result"] = nullptr; }, keep_context,
       C::kDanglingProvenance, "Calculation provenance exists without its saved result."},
      {"provenance removed (a record saved before provenance)", [](Json& l) { l.erase("resultProvenance"); },
       keep_context, C::kLegacyUnverified,
       "This saved calculation predates result provenance and cannot be verified."},
      {"provenance schema 2", [](Json& l) { l["resultProvenance"]["provenanceSchemaVersion"] = 2; }, keep_context,
       C::kUnsupportedProvenanceSchema, unsupported("provenance schema")},
      {"result schema 2", [](Json& l) { l["resultProvenance"]["resultSchemaVersion"] = 2; }, keep_context,
       C::kUnsupportedResultSchema, unsupported("result schema")},
      {"fingerprint schema 0", [](Json& l) { l["resultProvenance"]["fingerprintSchemaVersion"] = 0; }, keep_context,
       C::kUnsupportedFingerprintSchema, unsupported("fingerprint schema")},
      {"hash algorithm SHA256", [](Json& l) { l["resultProvenance"]["fingerprintAlgorithm"] = "SHA256"; },
       keep_context, C::kUnsupportedHashAlgorithm, unsupported("fingerprint algorithm")},
      {"engine revision", [](Json& l) { l["resultProvenance"]["calculationEngineRevision"] = "lease-engine-v2"; },
       keep_context, C::kUnsupportedEngineRevision, unsupported("calculation engine revision")},
      {"currency", [](Json& l) { l["resultProvenance"]["currencyCode"] = "USD"; }, keep_context,
       C::kUnsupportedCurrency, unsupported("sealed currency")},
      {"source record id with a trailing space",
       [](Json& l) { l["resultProvenance"]["sourceRecordId"] = "lease-1 "; }, keep_context,
       C::kSourceRecordMismatch,
       "The saved result provenance does not belong to this lease, company, or active company context."},
      {"record moved to another company", [](Json& l) { l["companyId"] = "company-other"; },
       [](LeaseCalculationContext& c) { c.company_id = "company-other"; }, C::kSourceRecordMismatch,
       "The saved result provenance does not belong to this lease, company, or active company context."},
      {"record without company", [](Json& l) { l["companyId"] = nullptr; }, keep_context, C::kSourceRecordMismatch,
       "The saved result provenance does not belong to this lease, company, or active company context."},
      {"verified for another company", keep_file, [](LeaseCalculationContext& c) { c.company_id = "company-7"; },
       C::kSourceRecordMismatch,
       "The saved result provenance does not belong to this lease, company, or active company context."},
      {"company switched to full IFRS", keep_file,
       [](LeaseCalculationContext& c) { c.accounting_framework = AccountingFramework::kFullIfrs; },
       C::kFrameworkMismatch, "The stored input, saved provenance, and active accounting framework do not agree."},
      {"stored input's framework", [](Json& l) { l["input"]["framework"] = "fullIfrs"; }, keep_context,
       C::kFrameworkMismatch, "The stored input, saved provenance, and active accounting framework do not agree."},
      {"financial year-end moved", keep_file, [](LeaseCalculationContext& c) { c.financial_year_end_month = 2; },
       C::kContextChanged, kContextSentence},
      {"year-end month out of range", keep_file,
       [](LeaseCalculationContext& c) { c.financial_year_end_month = 13; }, C::kContextChanged, kContextSentence},
      {"sealed under the previous policy",
       [](Json& l) { l["resultProvenance"]["calculationPolicyRevision"] = "lease-calculation-policy-v1"; },
       keep_context, C::kContextChanged, kPolicySentence},
      {"another rounding policy",
       [](Json& l) { l["resultProvenance"]["roundingPolicyRevision"] = "cent-half-up-v1"; }, keep_context,
       C::kContextChanged, kContextSentence},
      {"context fingerprint", [](Json& l) { l["resultProvenance"]["calculationContextFingerprint"] = "0"; },
       keep_context, C::kContextChanged, kContextSentence},
      {"an edited payment", [](Json& l) { l["input"]["financial"]["paymentAmount"] = 1000.01; }, keep_context,
       C::kInputChanged, "The saved lease inputs no longer match the inputs used for the previous calculation."},
      {"an input that no longer passes its checks",
       [](Json& l) { l["input"]["financial"]["paymentAmount"] = -1000.0; }, keep_context, C::kInputChanged,
       "The saved lease inputs no longer match the inputs used for the previous calculation."},
      {"an edited rate", [](Json& l) { l["resultProvenance"]["appliedPeriodicRate"] = "0.0070833334"; },
       keep_context, C::kResultIntegrityFailure, kEvidenceSentence},
      {"a rate that is no number", [](Json& l) { l["resultProvenance"]["appliedPeriodicRate"] = "n/a"; },
       keep_context, C::kResultIntegrityFailure, kEvidenceSentence},
      {"the same rate in exponent form", [](Json& l) { l["resultProvenance"]["appliedPeriodicRate"] = "70.833333e-4"; },
       keep_context, C::kVerifiedCurrent, kCurrentSentence},
      {"one edited row amount", [](Json& l) { l["result"]["amortization"][0]["interestExpense"] = 14.86; },
       keep_context, C::kResultIntegrityFailure, kResultSentence},
      {"an amount written as decimal text", [](Json& l) { l["result"]["initialRouAsset"] = "1980.200"; },
       keep_context, C::kVerifiedCurrent, kCurrentSentence},
      {"the VAT guidance text", [](Json& l) { l["result"]["vatGuidance"] = "Edited."; }, keep_context,
       C::kVerifiedCurrent, kCurrentSentence},
      {"the calculation time with an offset",
       [](Json& l) { l["resultProvenance"]["calculatedAtUtc"] = "2026-08-03T11:15:42+02:00"; }, keep_context,
       C::kMalformedResult, "The saved calculation has an unsupported or malformed structure: calculation timestamp is not UTC"},
  };
  // Sealed once and left untouched; the edits are made to the JSON built from it, so rows do not
  // build on one another.
  const LeaseRecord sealed = hand_sealed_record();
  for (const Tamper& c : cases) {
    sealing_test::TempFolder folder;
    // Editing JSON rather than the record allows forms a LeaseRecord cannot express, such as an
    // amount written as text or a missing key.
    Json file = register_to_json_value(LeasePortfolio{1, "Lease Register", {sealed}});
    c.edit_file(file["leases"][0]);
    ASSERT_TRUE(tolvar::write_json_atomically(folder.path() / "lease_register.json", file).ok());
    const LeasePortfolio loaded = sealing_test::read_register(folder.path());
    // Guards the access to the first lease below, and shows that the edited file could still be
    // loaded.
    ASSERT_EQ(loaded.leases.size(), 1u) << c.change;

    LeaseCalculationContext active = kSmeCompany;
    c.edit_context(active);
    // Identity involves the record, its provenance and the active company. The row that moves a
    // lease changes the first and the last together, so that the provenance is what still names
    // the old company.
    const ResultReadiness readiness = verify_saved_result(loaded.leases[0], active);
    EXPECT_EQ(spelling(readiness.code), spelling(c.code)) << c.change;
    EXPECT_EQ(readiness.explanation, c.explanation) << c.change;
    EXPECT_EQ(readiness.severity, code_texts().at(c.code).severity) << c.change;
    // Severity and blocking are separate answers: a warning blocks as well, and kVerifiedCurrent
    // is the one code that does not.
    EXPECT_EQ(readiness.blocking, c.code != ReadinessCode::kVerifiedCurrent) << c.change;
    // Chosen by explanation, since the policy update and other context changes share a code but
    // ask the user for different steps.
    const std::string action = c.explanation == kPolicySentence
                                   ? "Review the saved inputs, then choose Recalculate & Save to replace the old "
                                     "saved figures."
                                   : code_texts().at(c.code).corrective_action;
    EXPECT_EQ(readiness.corrective_action, action) << c.change;
  }
}

// A result whose fingerprint was forged to match an unbalanced journal is still caught.
TEST(VerifySavedResultTest, StructureIsCheckedAfterTheFingerprints) {
  LeaseRecord record = hand_sealed_record();
  // One cent more than the credit side, enough to break the exact balance.
  record.result->journals[0].lines[0].debit = D("1980.21");
  // Must follow the edit. With the old fingerprint the changed debit would be reported as
  // kResultIntegrityFailure, and the structure check would not decide.
  record.result_provenance->authoritative_result_fingerprint = *result_fingerprint(*record.result);
  const ResultReadiness readiness = verify_saved_result(record, kSmeCompany);
  EXPECT_EQ(readiness.code, ReadinessCode::kMalformedResult);
  EXPECT_EQ(readiness.explanation,
            "The saved calculation has an unsupported or malformed structure: journal entry is not exactly balanced");
  EXPECT_EQ(readiness.corrective_action, "Do not use this result. Recalculate and save from reviewed inputs.");
}

// The first failing check decides: identity before framework, framework and policy
// before any fingerprint.
TEST(VerifySavedResultTest, EarlierChecksWin) {
  // The faults pile up on one record, and a later step adds one that is checked earlier. An
  // assertion therefore shows its fault winning over those already there.
  LeaseRecord record = hand_sealed_record();
  record.input.financial.payment_amount = D("1");  // would be inputChanged
  LeaseCalculationContext switched = kSmeCompany;
  switched.accounting_framework = AccountingFramework::kFullIfrs;
  EXPECT_EQ(verify_saved_result(record, switched).code, ReadinessCode::kFrameworkMismatch);

  record.result_provenance->calculation_policy_revision = "lease-calculation-policy-v1";
  // Back to the matching company, so the framework agrees and the old policy is what wins over the
  // changed payment.
  EXPECT_EQ(verify_saved_result(record, kSmeCompany).explanation, kPolicySentence);

  record.result_provenance->source_company_id = "  ";
  // The switched company brings the framework fault back, and the blank source company must be
  // reported ahead of it.
  EXPECT_EQ(verify_saved_result(record, switched).code, ReadinessCode::kSourceRecordMismatch);

  // The trailing space is enough to make the currency unsupported, and that is reported even
  // before the identity mismatch left by the previous step.
  record.result_provenance->currency_code = "ZAR ";
  EXPECT_EQ(verify_saved_result(record, switched).code, ReadinessCode::kUnsupportedCurrency);
}

}  // namespace
}  // namespace leasedesk
