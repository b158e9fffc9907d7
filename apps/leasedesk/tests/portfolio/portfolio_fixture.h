#pragma once
// Leases for the consolidated disclosure tests: inputs built from a few terms,
// records sealed for a company exactly as the save command seals them, and records
// made by hand (rows and journals chosen per case) for the projection rules.

#include "../engine/lease_fixture.h"
#include "../engine/test_support.h"
#include "core/calendar.h"
#include "core/decimal.h"
#include "records/lease_record.h"
#include "records/workspace.h"
#include "sealing/fingerprints.h"
#include "sealing/sealing.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace leasedesk::portfolio_test {

inline CalendarDate day(std::string_view text) { return parse_iso_date(text).value(); }

// A February year-end company under IFRS 16 and a June year-end one under IFRS for SMEs.
inline CompanyProfile karoo() { return {"company-karoo", "Karoo Holdings", AccountingFramework::kFullIfrs, 2}; }
inline CompanyProfile fynbos() { return {"company-fynbos", "Fynbos Traders", AccountingFramework::kIfrsSme, 6}; }

// A level lease at 11.25 % from the page's usual terms.
inline LeaseInput lease_input(std::string number, std::string start, std::string end, std::string payment,
                              PaymentInterval interval = PaymentInterval::kMonthly,
                              PaymentTiming timing = PaymentTiming::kArrears) {
  LeaseInput input;
  input.contract.lease_number = std::move(number);
  input.contract.provider = "Cape Office Parks (Pty) Ltd";
  input.contract.start_date = std::move(start);
  input.contract.contract_end_date = std::move(end);
  input.contract.asset_value = 450000.0;
  input.financial.borrowing_rate_percent = 11.25;
  input.financial.payment_frequency = timing;
  input.financial.payment_interval = interval;
  input.financial.payment_amount = D(payment);
  input.financial.payment_schedule = LevelSchedule{};
  input.financial.rate_source = RateSource::kIncrementalBorrowing;
  return input;
}

// A finance lease under IFRS for SMEs (ownership passes): capitalised.
inline LeaseInput sme_finance(LeaseInput input) {
  SmeClassificationTest test;
  test.transfers_ownership = true;
  input.sme_test = test;
  return input;
}

inline LeaseInput low_value(LeaseInput input) {
  input.ifrs16_exemptions = LeasePolicy{false, true};
  return input;
}

inline LeaseModification modification(LeaseModificationType type, std::uint32_t period, std::string payment,
                                      std::optional<double> rate = std::nullopt) {
  LeaseModification m;
  m.modification_type = type;
  m.effective_from_period = period;
  m.new_payment_amount = D(payment);
  m.new_borrowing_rate_percent = rate;
  return m;
}

// The record the save command stores for `input` under `company`.
inline LeaseRecord sealed(const std::string& id, LeaseInput input, const CompanyProfile& company) {
  input.framework = company.accounting_framework;
  auto seal = seal_lease_result(id, std::move(input), context_for_company(company), tolvar::system_time());
  EXPECT_TRUE(seal.ok()) << id << ": " << (seal.ok() ? "" : seal.error());
  if (!seal.ok()) return {};
  return LeaseRecord{id, company.id, seal->input, seal->result, seal->provenance, std::nullopt,
                     "2025-03-02T08:00:00+00:00"};
}

// A schedule row of a hand-made result.
inline AmortizationRow row(std::uint32_t period, std::string opening, std::string payment, std::string interest,
                           std::string closing, std::string depreciation, std::string rou) {
  AmortizationRow r;
  r.period = period;
  r.period_label = "Period " + std::to_string(period);
  r.opening_balance = D(opening);
  r.payment = D(payment);
  r.interest_expense = D(interest);
  r.capital_repayment = D(payment).sub(D(interest)).value();
  r.closing_balance = D(closing);
  r.rou_depreciation = D(depreciation);
  r.rou_carrying_amount = D(rou);
  return r;
}

// A capitalised record with the given annual rows, unsealed (projection tests only).
inline LeaseRecord hand_made(std::string start, std::string end, std::vector<AmortizationRow> rows,
                             std::string initial_liability, std::string initial_rou,
                             PaymentTiming timing = PaymentTiming::kArrears) {
  LeaseRecord record;
  record.id = "lease-hand";
  record.company_id = karoo().id;
  record.input = lease_input("HAND-1", std::move(start), std::move(end), "1000.00", PaymentInterval::kAnnually, timing);
  LeaseCalculationResult result;
  result.classification.treatment = Treatment::kCapitalize;
  result.initial_lease_liability = D(initial_liability);
  result.initial_rou_asset = D(initial_rou);
  result.amortization = std::move(rows);
  record.result = std::move(result);
  return record;
}

}  // namespace leasedesk::portfolio_test
