/*
 * Pairs two records built in code with the exact JSON text each should serialize to. Each builder
 * fills a struct field by field, and the string constant after it is the expected text, so a value
 * that shows in the text must be changed in both places. The values are picked to expose the
 * formatting rules: decimals print without trailing zeros, an unset optional prints as null, and
 * the modifications print in an order other than the stored one. Some fields are filled although
 * the expected text leaves them out.
 */
#pragma once
// Small hand-built records whose canonical payloads the fingerprint tests spell out
// byte for byte.

#include "../engine/test_support.h"
#include "records/calculation_result.h"
#include "records/lease_input.h"

namespace leasedesk::sealing_test {

// Monthly in arrears from 2024-01-01 for a year, with an escalation of 0.1 % (a float
// whose binary digits show), two modifications stored out of period order and a
// modification whose remaining payments are stored out of order.
inline LeaseInput payload_input() {
  LeaseInput input;
  // The framework, lease number, provider, useful life, borrowing rate justification and
  // modification descriptions do not appear in kPayloadInputPayload. Setting them makes a
  // serializer that lets one through fail the comparison.
  input.framework = AccountingFramework::kIfrsSme;
  input.contract.lease_number = "L-7";
  input.contract.provider = "Karoo Fleet";
  input.contract.start_date = "2024-01-01";
  input.contract.contract_end_date = "2024-12-31";
  input.contract.asset_value = 450000.0;
  input.contract.useful_life_months = 60;
  input.financial.borrowing_rate_percent = 8.5;
  input.financial.payment_frequency = PaymentTiming::kArrears;
  input.financial.payment_interval = PaymentInterval::kMonthly;
  input.financial.payment_amount = D("1500.00");
  // 0.1 has no exact binary form, so the payload shows the stored double to 28 significant digits,
  // 0.1000000000000000055511151231. Rates such as 8.5 and 9.25 are exact in binary and print
  // short.
  input.financial.payment_schedule = FixedAnnualEscalation{0.1};
  input.financial.rate_source = RateSource::kIncrementalBorrowing;
  // Negative zero with two decimals must print as plain "0". The unguaranteed residual stays unset
  // and prints as null, so a zero and a missing amount remain distinct.
  input.financial.guaranteed_residual = D("-0.00");
  input.financial.deferred_period_months = 2;
  input.financial.ibr_justification = "Prime less 1";
  input.ifrs16_exemptions = LeasePolicy{false, true};

  LeaseModification structural;
  structural.modification_type = LeaseModificationType::kStructuralModification;
  structural.effective_from_period = 7;
  structural.new_payment_amount = D("1650.50");
  structural.new_borrowing_rate_percent = 9.25;
  structural.description = "Extension \"A\"";

  LeaseModification by_date;
  by_date.modification_type = LeaseModificationType::kPartialTermination;
  // Only a date is given, so the period has to be worked out: 2024-03-15 lies in the third month
  // from 2024-01-01, hence "resolvedPeriod":3. The untouched effective_from_period still prints as
  // 0.
  by_date.effective_date = "2024-03-15";
  by_date.new_payment_amount = D("1000");
  by_date.scope_decrease_percent = 25.0;
  by_date.settlement_amount = D("120.10");
  // Stored as period 5 then 4, printed as 4 then 5. The entry date 2024-05-31 is dropped from the
  // payload.
  by_date.remaining_payments = std::vector<CustomPaymentEntry>{{5, D("1000.00"), "2024-05-31"}, {4, D("1200.5"), {}}};
  // Stored with period 7 ahead of period 3; the payload lists them by resolved period, 3 then 7.
  input.modifications = {structural, by_date};

  input.prepayments_at_commencement = D("1000.00");
  input.initial_direct_costs = D("12500.50");
  return input;
}

// The payload of payload_input(), written out by hand.
inline constexpr const char* kPayloadInputPayload =
    R"~({"fingerprintSchemaVersion":1,"payloadKind":"leaseCalculationInput",)~"
    R"~("contract":{"startDate":"2024-01-01","contractEndDate":"2024-12-31","assetValue":"450000"},)~"
    R"~("financial":{"borrowingRatePercent":"8.5","paymentFrequency":"arrears","paymentInterval":"monthly",)~"
    R"~("paymentAmount":"1500","paymentSchedule":{"kind":"fixedAnnualEscalation",)~"
    R"~("annual_percent":"0.1000000000000000055511151231"},"rateSource":"incrementalBorrowing",)~"
    R"~("cashPriceOfAsset":null,"balloonPayment":null,"guaranteedResidual":"0","unguaranteedResidual":null,)~"
    R"~("deferredPeriodMonths":2},)~"
    R"~("ifrs16Exemptions":{"shortTermExemption":false,"lowValueExemption":true},"smeTest":null,)~"
    R"~("modifications":[)~"
    R"~({"resolvedPeriod":3,"modificationType":"partialTermination","effectiveDate":"2024-03-15",)~"
    R"~("effectiveFromPeriod":0,"newPaymentAmount":"1000","newBorrowingRatePercent":null,"newContractEndDate":null,)~"
    R"~("scopeDecreasePercent":"25","scopeIncreasePercent":null,"settlementAmount":"120.1",)~"
    R"~("remainingPayments":[{"period":4,"amount":"1200.5"},{"period":5,"amount":"1000"}]},)~"
    R"~({"resolvedPeriod":7,"modificationType":"structuralModification","effectiveDate":null,)~"
    R"~("effectiveFromPeriod":7,"newPaymentAmount":"1650.5","newBorrowingRatePercent":"9.25",)~"
    R"~("newContractEndDate":null,"scopeDecreasePercent":null,"scopeIncreasePercent":null,"settlementAmount":null}],)~"
    R"~("prepaymentsAtCommencement":"1000","initialDirectCosts":"12500.5","leaseIncentiveReceived":"0",)~"
    R"~("restorationCostEstimate":"0","migration":null})~";

// A two-period capitalised result with one journal entry.
inline LeaseCalculationResult payload_result() {
  LeaseCalculationResult result;
  result.classification.treatment = Treatment::kCapitalize;
  result.classification.framework_label = "IFRS for SMEs (Section 20)";
  result.classification.rationale = {"Term covers 80% of the asset’s life — a finance lease."};
  result.classification.lease_term_months = 2;
  result.initial_lease_liability = D("1980.20");
  result.initial_rou_asset = D("1980.20");
  // The extra zeros must vanish: 0.7500000000 prints as "0.75" and 9.380690 as "9.38069".
  result.finance_charge_allocation = FinanceChargeAllocation{D("0.7500000000"), D("9.380690"), PaymentInterval::kMonthly};

  AmortizationRow first;
  first.period = 1;
  first.period_label = "Period 1";
  first.opening_balance = D("1980.20");
  first.payment = D("1000.00");
  // The row adds up: 1000.00 - 14.85 = 985.15 of capital, and 1980.20 - 985.15 = 995.05 closing
  // balance.
  first.interest_expense = D("14.85");
  first.capital_repayment = D("985.15");
  first.closing_balance = D("995.05");
  first.rou_depreciation = D("990.10");
  first.rou_carrying_amount = D("990.10");
  // Starts as a copy, so the payment of 1000.00 and the depreciation of 990.10 carry over. A value
  // added to the first row also reaches this one unless it is overwritten below.
  AmortizationRow second = first;
  second.period = 2;
  second.period_label = "Period 2";
  second.opening_balance = D("995.05");
  second.contingent_rent = D("-3.5");
  second.interest_expense = D("4.95");
  second.capital_repayment = D("995.05");
  second.closing_balance = D("0");
  second.rou_carrying_amount = D("0.00");
  second.modification_note = "Tab\there";
  // A zero that is set prints as "0", while the first row leaves this optional empty and prints
  // null.
  second.remeasurement_adjustment = D("0.00");
  second.modification_type = LeaseModificationType::kEarlyTermination;
  second.termination_settlement = D("-10.00");
  result.amortization = {first, second};

  // The entry has no period label, which prints as null, and its two lines balance at 1980.20.
  result.journals = {JournalEntry{"Initial recognition",
                                  std::nullopt,
                                  {JournalLine{"Right-of-use asset", D("1980.20"), D("0"), "Recognise ROU"},
                                   JournalLine{"Lease liability", D("0.00"), D("1980.20"), "Recognise liability"}}}};
  // Neither this text nor the disclosure note below is part of kPayloadResultPayload.
  result.vat_guidance = "VAT is not part of the liability.";
  result.disclosure_note = "Note 12";
  result.maturity_analysis = {{"Within one year", D("2000.00")}, {"One to five years", D("0")}};
  // The movement runs 0 + 1980.20 - 1980.20 = 0. The maturity bands repeat those of the result
  // itself, and the payload prints both lists.
  result.disclosure_detail = LeaseDisclosureDetail{
      "2024-02-29",
      RouMovement{D("0"), D("1980.20"), D("1980.20"), D("0")},
      LiabilitySplit{D("0"), D("0"), D("0")},
      {{"Within one year", D("2000.00")}, {"One to five years", D("0")}}};
  return result;
}

// The ~ delimiter is needed because the framework label ends in a bracket followed by a quote,
// which would close a plain raw string early. Raw text also keeps \t as two characters, the JSON
// escape for the real tab in the note, while the curly apostrophe and the dash stay unescaped.
inline constexpr const char* kPayloadResultPayload =
    R"~({"fingerprintSchemaVersion":1,"resultSchemaVersion":1,"payloadKind":"leaseAuthoritativeResult",)~"
    R"~("classification":{"treatment":"capitalize","frameworkLabel":"IFRS for SMEs (Section 20)",)~"
    R"~("rationale":["Term covers 80% of the asset’s life — a finance lease."],"leaseTermMonths":2},)~"
    R"~("initialLeaseLiability":"1980.2","initialRouAsset":"1980.2",)~"
    R"~("financeChargeAllocation":{"periodicRatePercent":"0.75","annualEffectiveRatePercent":"9.38069",)~"
    R"~("paymentInterval":"monthly"},)~"
    R"~("amortization":[)~"
    R"~({"period":1,"periodLabel":"Period 1","openingBalance":"1980.2","payment":"1000","contingentRent":"0",)~"
    R"~("interestExpense":"14.85","capitalRepayment":"985.15","closingBalance":"995.05","rouDepreciation":"990.1",)~"
    R"~("rouCarryingAmount":"990.1","modificationNote":null,"remeasurementAdjustment":null,"modificationType":null,)~"
    R"~("scopeDerecognitionLiability":null,"scopeDerecognitionRou":null,"modificationGainLoss":null,)~"
    R"~("scopeRecognitionLiability":null,"scopeRecognitionRou":null,"terminationSettlement":null},)~"
    R"~({"period":2,"periodLabel":"Period 2","openingBalance":"995.05","payment":"1000","contingentRent":"-3.5",)~"
    R"~("interestExpense":"4.95","capitalRepayment":"995.05","closingBalance":"0","rouDepreciation":"990.1",)~"
    R"~("rouCarryingAmount":"0","modificationNote":"Tab\there","remeasurementAdjustment":"0",)~"
    R"~("modificationType":"earlyTermination","scopeDerecognitionLiability":null,"scopeDerecognitionRou":null,)~"
    R"~("modificationGainLoss":null,"scopeRecognitionLiability":null,"scopeRecognitionRou":null,)~"
    R"~("terminationSettlement":"-10"}],)~"
    R"~("journals":[{"title":"Initial recognition","periodLabel":null,"lines":[)~"
    R"~({"account":"Right-of-use asset","debit":"1980.2","credit":"0","narration":"Recognise ROU"},)~"
    R"~({"account":"Lease liability","debit":"0","credit":"1980.2","narration":"Recognise liability"}]}],)~"
    R"~("maturityAnalysis":[{"label":"Within one year","liability":"2000"},{"label":"One to five years","liability":"0"}],)~"
    R"~("disclosureDetail":{"reportingDate":"2024-02-29",)~"
    R"~("rouMovement":{"atCommencement":"0","additions":"1980.2","depreciation":"1980.2","atReportingDate":"0"},)~"
    R"~("liabilitySplit":{"total":"0","current":"0","nonCurrent":"0"},)~"
    R"~("maturityAnalysis":[{"label":"Within one year","liability":"2000"},{"label":"One to five years","liability":"0"}]}})~";

}  // namespace leasedesk::sealing_test
