// modify_lease: the modification checked and completed for its lease (ranges, type
// rules, the effective period in payment intervals, renumbered stepped payments,
// default descriptions), and the command on real files.
#include "../engine/test_support.h"
#include "commands/audited_register_change.h"
#include "commands/modification_rules.h"
#include "commands/modify_lease.h"
#include "companies/company_state.h"
#include "store/store_files.h"

#include "../support/native_test_support.h"

#include <cmath>

namespace leasedesk {
namespace {

using namespace leasedesk::testing;
using tolvar::OrderedJson;

// Tests lease modifications at two levels. The CompleteModification tests pass a payload and a
// LeaseInput straight to complete_modification and check the refusal or the completed record. The
// ModifyLease tests save a lease, send modifications through the command, and compare the reply,
// the register file and the workspace with its audit log. A change writes the register first and
// its audit event second, so the last two tests make the event fail and expect the earlier
// register back.
LeaseInput lease_starting(std::string start, PaymentInterval interval, PaymentTiming timing = PaymentTiming::kAdvance) {
  LeaseInput input;
  input.contract.start_date = std::move(start);
  input.contract.contract_end_date = "2030-12-31";
  input.financial.payment_interval = interval;
  input.financial.payment_frequency = timing;
  return input;
}

// Only the type, date and amount are filled in. That is enough for a CPI escalation or an early
// termination; a floating rate change is refused until the test adds a borrowing rate.
LeaseModificationPayload payload(LeaseModificationType type, std::string date = "2025-07-01") {
  LeaseModificationPayload p;
  p.modification_type = type;
  p.effective_date = std::move(date);
  p.new_payment_amount = D("12500");
  return p;
}

using Type = LeaseModificationType;

// In advance, a payment falls on the first day of a period, so 2025-07-01 is the third quarterly
// payment. In arrears it falls on the last day, and a change dated that day belongs to the next
// period: quarter two ends on 2025-06-30, which gives 3, while 2025-06-29 still gives 2. The
// annual arrears case stops one day before the year end and stays in period 1.
TEST(CompleteModification, EffectivePeriodIsCountedInPaymentIntervals) {
  struct Case {
    PaymentInterval interval;
    PaymentTiming timing;
    std::string date;
    std::uint32_t period;
  };
  for (const Case& c : {Case{PaymentInterval::kMonthly, PaymentTiming::kAdvance, "2025-07-01", 7},
                        Case{PaymentInterval::kMonthly, PaymentTiming::kArrears, "2025-07-01", 7},
                        Case{PaymentInterval::kQuarterly, PaymentTiming::kAdvance, "2025-07-01", 3},
                        Case{PaymentInterval::kQuarterly, PaymentTiming::kArrears, "2025-06-30", 3},
                        Case{PaymentInterval::kQuarterly, PaymentTiming::kArrears, "2025-06-29", 2},
                        Case{PaymentInterval::kAnnually, PaymentTiming::kAdvance, "2026-01-01", 2},
                        Case{PaymentInterval::kAnnually, PaymentTiming::kArrears, "2025-12-30", 1}}) {
    // A CPI escalation needs no new rate or end date, so the date alone decides the outcome here.
    auto p = payload(Type::kCpiIndexEscalation, c.date);
    auto m = complete_modification(p, lease_starting("2025-01-01", c.interval, c.timing));
    ASSERT_TRUE(m.ok()) << m.error();
    EXPECT_EQ(m->effective_from_period, c.period) << c.date << " " << spelling(c.interval) << " " << spelling(c.timing);
  }
}

// Each shape supplies just enough to get past the earlier checks and stop at the one named. An
// untouched payload, for instance, stops at the missing rate, and a structural modification given
// a rate then stops at the missing end date. Moving a check in complete_modification can therefore
// change which sentence a case receives.
TEST(CompleteModification, RefusalsInTheirOrder) {
  struct Case {
    void (*shape)(LeaseModificationPayload&);
    std::string error;
  };
  const LeaseInput lease = lease_starting("2025-01-01", PaymentInterval::kMonthly);
  for (const Case& c : {
           // Finiteness is checked before the range rules, because NaN compares false with both
           // limits and a plain comparison could let it through. Both ends of the scope
           // percentages are excluded: 0 and 100 are refused, while 0.5 and 99.9 pass and reach
           // the demand for a revised rate.
           Case{[](auto& p) { p.new_borrowing_rate_percent = INFINITY; }, "Modification borrowing rate percent must be finite."},
           Case{[](auto& p) { p.scope_decrease_percent = NAN; }, "Scope decrease percent must be finite."},
           Case{[](auto& p) { p.scope_increase_percent = 1e300; }, "Scope increase percent cannot be represented as a Decimal."},
           Case{[](auto& p) { p.new_payment_amount = D("-1"); p.new_borrowing_rate_percent = 9; },
                "New payment amount must be greater than zero."},
           Case{[](auto& p) { p.new_borrowing_rate_percent = 9; p.remaining_payments = std::vector<CustomPaymentEntry>{{1, D("5"), {}}}; },
                "Stepped remaining payments are only supported on structural modifications / term extensions."},
           Case{[](auto&) {}, "Floating rate change requires a new borrowing rate."},
           Case{[](auto& p) { p.modification_type = Type::kStructuralModification; },
                "Structural modification requires a new borrowing rate."},
           Case{[](auto& p) { p.modification_type = Type::kStructuralModification; p.new_borrowing_rate_percent = 9; },
                "Structural modification requires a new contract end date."},
           Case{[](auto& p) { p.modification_type = Type::kPartialTermination; },
                "Partial termination requires scope decrease percent."},
           Case{[](auto& p) { p.modification_type = Type::kPartialTermination; p.scope_decrease_percent = 0; },
                "Scope decrease percent must be greater than 0 and less than 100."},
           Case{[](auto& p) { p.modification_type = Type::kPartialTermination; p.scope_decrease_percent = 100; },
                "Scope decrease percent must be greater than 0 and less than 100."},
           Case{[](auto& p) { p.modification_type = Type::kPartialTermination; p.scope_decrease_percent = 0.5; },
                "Partial termination requires a revised borrowing rate."},
           Case{[](auto& p) { p.modification_type = Type::kScopeIncrease; p.scope_increase_percent = 100; },
                "Scope increase percent must be greater than 0 and less than 100."},
           Case{[](auto& p) { p.modification_type = Type::kScopeIncrease; p.scope_increase_percent = 99.9; },
                "Scope increase requires a revised borrowing rate."},
           Case{[](auto& p) {
                  // The percentage and the rate are both valid here, so the end date is the only
                  // thing left to refuse.
                  p.modification_type = Type::kScopeIncrease;
                  p.scope_increase_percent = 10;
                  p.new_borrowing_rate_percent = 9;
                  p.new_contract_end_date = "2031-12-31";
                },
                "Scope increase does not extend the lease term \xE2\x80\x94 omit the new contract end date. Use structural "
                "modification for term extensions."},
           Case{[](auto& p) { p.new_borrowing_rate_percent = 9; p.effective_date = "2024-12-31"; },
                "Effective date must be on or after the lease start date."},
           Case{[](auto& p) { p.new_borrowing_rate_percent = 9; p.effective_date = "1/7/2025"; },
                "Invalid date '1/7/2025'. Use YYYY-MM-DD."},
       }) {
    // A fresh payload for each case keeps one shape's fields from leaking into the next. Its type
    // is a floating rate change unless the shape sets another.
    auto p = payload(Type::kFloatingRateChange);
    c.shape(p);
    auto m = complete_modification(p, lease);
    ASSERT_FALSE(m.ok()) << c.error;
    EXPECT_EQ(m.error(), c.error);
  }
}

TEST(CompleteModification, RangesAndTheStoredForm) {
  const LeaseInput lease = lease_starting("2025-01-01", PaymentInterval::kMonthly);
  struct Case {
    double rate;
    double stored_rate;
  };
  // An out-of-range borrowing rate is pulled to 0 or 100 and accepted, whereas an out-of-range
  // scope percentage is refused.
  for (const Case& c : {Case{-3, 0}, Case{120, 100}, Case{9.25, 9.25}}) {
    auto p = payload(Type::kFloatingRateChange);
    p.new_borrowing_rate_percent = c.rate;
    auto m = complete_modification(p, lease);
    ASSERT_TRUE(m.ok()) << m.error();
    EXPECT_EQ(m->new_borrowing_rate_percent, c.stored_rate);
  }
  // An early termination has no continuing payment, so -40 is stored as zero where a floating rate
  // change would be refused for a negative amount. The settlement may be negative, so its limit
  // applies on both sides: -2000000000000 becomes -999999999999.99 and keeps its sign. The
  // description is cut from 400 to 300 characters.
  auto early = payload(Type::kEarlyTermination);
  early.new_payment_amount = D("-40");
  early.settlement_amount = D("-2000000000000");
  early.description = std::string(400, 'd');
  auto m = complete_modification(early, lease);
  ASSERT_TRUE(m.ok()) << m.error();
  EXPECT_TRUE(m->new_payment_amount.is_zero());
  EXPECT_EQ(m->settlement_amount->to_string(), "-999999999999.99");
  EXPECT_EQ(m->description, std::string(300, 'd'));
  EXPECT_EQ(m->effective_date, "2025-07-01");
}

TEST(CompleteModification, SteppedPaymentsAreSortedAndRenumberedFromTheEffectivePeriod) {
  auto p = payload(Type::kStructuralModification);
  p.new_borrowing_rate_percent = 10;
  p.new_contract_end_date = "2031-12-31";
  // Sorting by period gives 3, 3, 5, 9. The two entries for period 3 keep their given order, 300
  // before 301, so the sort has to be stable. The numbers are then replaced by a run from the
  // effective period, 7 for July, which closes the gaps: 7, 8, 9, 10.
  p.remaining_payments = std::vector<CustomPaymentEntry>{
      {9, D("900"), "n"}, {3, D("300"), std::nullopt}, {5, D("500"), {}}, {3, D("301"), {}}};
  auto m = complete_modification(p, lease_starting("2025-01-01", PaymentInterval::kMonthly));
  ASSERT_TRUE(m.ok()) << m.error();
  ASSERT_EQ(m->remaining_payments->size(), 4u);
  const std::vector<std::pair<std::uint32_t, std::string>> expected = {{7, "300"}, {8, "301"}, {9, "500"}, {10, "900"}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ((*m->remaining_payments)[i].period, expected[i].first);
    EXPECT_EQ((*m->remaining_payments)[i].amount.to_string(), expected[i].second);
  }
  // The payment date travels with its entry: it was given with the amount 900, first in the list,
  // and is now on the last one.
  EXPECT_EQ((*m->remaining_payments)[3].payment_date, "n");
}

TEST(CompleteModification, DefaultDescriptions) {
  const LeaseInput lease = lease_starting("2025-01-01", PaymentInterval::kMonthly);
  // The bytes are an em dash in UTF-8, with a space on each side. It appears only when details
  // follow, so an early termination without a settlement ends at its date.
  const std::string dash = " \xE2\x80\x94 ";
  struct Case {
    void (*shape)(LeaseModificationPayload&);
    std::string description;
  };
  // Amounts are cut, not rounded, to two places: 1000.559 reads 1000.55 and 250.789 reads 250.78.
  // Rates show two decimals and scope percentages one, so 12.34 reads 12.3. The settlement's sign
  // becomes a word, with -5000 written as receivable 5000.00, and a settlement of zero is left
  // out. A description of blanks alone counts as missing, but one with text is kept with its outer
  // spaces.
  for (const Case& c : {
           Case{[](auto& p) { p.new_borrowing_rate_percent = 9.25; },
                "Floating rate change effective 2025-07-01" + dash + "payment 12500.00, rate 9.25% p.a."},
           Case{[](auto& p) { p.modification_type = Type::kCpiIndexEscalation; p.new_payment_amount = D("1000.559"); },
                "CPI / index escalation effective 2025-07-01" + dash + "payment 1000.55 (Day 1 rate retained)"},
           Case{[](auto& p) {
                  p.modification_type = Type::kStructuralModification;
                  // 10.125 lies exactly halfway between two printed values and is expected as
                  // 10.12, not 10.13.
                  p.new_borrowing_rate_percent = 10.125;
                  p.new_contract_end_date = "2031-12-31";
                },
                "Structural modification / extension effective 2025-07-01" + dash +
                    "payment 12500.00, rate 10.12% p.a., new end 2031-12-31"},
           Case{[](auto& p) {
                  p.modification_type = Type::kPartialTermination;
                  p.scope_decrease_percent = 25;
                  p.new_borrowing_rate_percent = 11;
                },
                "Partial termination / decrease in scope effective 2025-07-01" + dash +
                    "25.0% scope derecognised, payment 12500.00, rate 11.00% p.a."},
           Case{[](auto& p) {
                  p.modification_type = Type::kScopeIncrease;
                  p.scope_increase_percent = 12.34;
                  p.new_borrowing_rate_percent = 11;
                },
                "Scope increase (not separate lease) effective 2025-07-01" + dash +
                    "12.3% additional scope, payment 12500.00, rate 11.00% p.a."},
           Case{[](auto& p) { p.modification_type = Type::kEarlyTermination; }, "Early termination effective 2025-07-01"},
           Case{[](auto& p) { p.modification_type = Type::kEarlyTermination; p.settlement_amount = D("0"); },
                "Early termination effective 2025-07-01"},
           Case{[](auto& p) { p.modification_type = Type::kEarlyTermination; p.settlement_amount = D("-5000"); },
                "Early termination effective 2025-07-01" + dash + "settlement receivable 5000.00"},
           Case{[](auto& p) { p.modification_type = Type::kEarlyTermination; p.settlement_amount = D("250.789"); },
                "Early termination effective 2025-07-01" + dash + "settlement payable 250.78"},
           Case{[](auto& p) { p.new_borrowing_rate_percent = 9; p.description = "  \t "; },
                "Floating rate change effective 2025-07-01" + dash + "payment 12500.00, rate 9.00% p.a."},
           Case{[](auto& p) { p.new_borrowing_rate_percent = 9; p.description = " Reset per clause 4 "; },
                " Reset per clause 4 "},
       }) {
    auto p = payload(Type::kFloatingRateChange);
    c.shape(p);
    auto m = complete_modification(p, lease);
    ASSERT_TRUE(m.ok()) << m.error();
    EXPECT_EQ(m->description, c.description);
  }
}

// Starts each test with one saved lease, MOD-1, owned by the company that is active at that point.
// Tests that save more leases find them at index 1 and up, since MOD-1 holds index 0.
class ModifyLease : public ProgramFixture {
 protected:
  void SetUp() override {
    // The base set-up has to run first, because the lines below already use the program's state
    // and commands.
    ProgramFixture::SetUp();
    company = copy_workspace(ctx.state<CompanyState>()).value().active_company_id;
    // A null id asks save_lease for a new record; the id it was given is read back from the reply.
    lease_id = ok("save_lease", {{"request", {{"id", nullptr}, {"activeCompanyId", company}, {"input", lease_input_json("MOD-1")}}}})
                   ["leases"][0]["id"];
  }
  // The company id is passed separately from the lease, so a test can send one that does not match
  // the active company or the lease's owner.
  OrderedJson request(const std::string& id, const std::string& company_id, OrderedJson modification) {
    return {{"request", {{"leaseId", id}, {"activeCompanyId", company_id}, {"modification", std::move(modification)}}}};
  }
  // The empty description makes the command write its default one, which the tests then compare.
  static OrderedJson floating(double rate = 9.5) {
    return {{"modificationType", "floatingRateChange"}, {"effectiveDate", "2025-07-01"}, {"newPaymentAmount", 15500},
            {"newBorrowingRatePercent", rate}, {"description", ""}};
  }
  // This is a copy of the state in memory. Tests that care about the disk read workspace_path
  // themselves and compare the two.
  WorkspaceState workspace() { return copy_workspace(ctx.state<CompanyState>()).value(); }
  std::string company, lease_id;
};

TEST_F(ModifyLease, RefusalsLeaveBothFilesAsTheyWere) {
  // Creating a company also makes it the active one, so from here the fixture's own company id is
  // out of date.
  const std::string other =
      ok("create_company", {{"name", "Other"}, {"framework", "fullIfrs"}, {"financialYearEndMonth", 2}})["id"];
  LeasePortfolio portfolio = register_file(dir.path());
  // A lease without a company is put straight into the register file. It must be refused like
  // another company's lease, not treated as belonging to whoever is active.
  portfolio.leases.push_back(stored_lease("lease-orphan", std::nullopt));
  ASSERT_TRUE(save_lease_portfolio(dir.path(), portfolio).ok());
  const std::string register_before = read_file(register_path(dir.path()));
  const std::string workspace_before = read_file(workspace_path(dir.path()));
  struct Case {
    std::string id;
    std::string company;
    OrderedJson modification;
    std::string error;
  };
  // The cases follow the order of the checks: the active company, then whether the lease exists,
  // then who owns it. The first case names the lease's true owner and is still refused, because
  // that company is no longer active.
  for (const Case& c : {
           Case{lease_id, company, floating(), "Active company changed. Refresh the workspace and try again."},
           Case{"lease-404", other, floating(), "Lease 'lease-404' not found in portfolio."},
           Case{lease_id, other, floating(), "Lease does not belong to the active company."},
           Case{"lease-orphan", other, floating(), "Lease does not belong to the active company."},
       }) {
    EXPECT_EQ(error_of("modify_lease", request(c.id, c.company, c.modification)), c.error) << c.id;
  }
  // With the owner active again, the company and ownership checks pass and the negative amount is
  // the only reason left to refuse.
  ok("set_active_company", {{"id", company}});
  OrderedJson negative = floating();
  negative["newPaymentAmount"] = -10;
  EXPECT_EQ(error_of("modify_lease", request(lease_id, company, negative)), "New payment amount must be greater than zero.");
  EXPECT_EQ(read_file(register_path(dir.path())), register_before);
  // Only the company lists are compared, because the switch above has changed the active company
  // since the text was read.
  EXPECT_EQ(read_workspace_state_text(read_file(workspace_path(dir.path()))).value().companies,
            read_workspace_state_text(workspace_before).value().companies);
}

TEST_F(ModifyLease, AModificationIsStoredSealedAndRecordedOrNothingChanges) {
  const std::string register_before = read_file(register_path(dir.path()));
  // The count is taken after the set-up, whose own save has already been recorded, so the test
  // measures just this modification.
  const auto events_before = workspace().audit_log.size();
  auto reply = call("modify_lease", request(lease_id, company, floating()));
  ASSERT_TRUE(reply.ok()) << tolvar::write_json_compact(reply.error());
  EXPECT_NE(read_file(register_path(dir.path())), register_before);
  EXPECT_EQ(workspace().audit_log.size(), events_before + 1);
  const OrderedJson& lease = reply.value()["leases"][0];
  ASSERT_EQ(lease["input"]["modifications"].size(), 1u);
  // The request carries no period. The 7 is worked out from 2025-07-01 and the lease's start and
  // interval, and it is stored with the modification.
  EXPECT_EQ(lease["input"]["modifications"][0]["effectiveFromPeriod"], 7);
  EXPECT_EQ(lease["input"]["modifications"][0]["description"],
            "Floating rate change effective 2025-07-01 \xE2\x80\x94 payment 15500.00, rate 9.50% p.a.");
  EXPECT_EQ(register_file(dir.path()).leases[0].input.modifications.size(), 1u);
  // The event is copied, because workspace() returns a temporary and a reference into its audit
  // log would dangle after this line.
  const AuditEvent event = workspace().audit_log.back();
  EXPECT_EQ(event.action_type, AuditActionType::kModifyLease);
  EXPECT_EQ(event.description, "Applied Floating rate change to lease MOD-1 effective 2025-07-01");
}

TEST_F(ModifyLease, AnExpensedLeaseTakesTheModificationAndTheRecordSaysExactlyThat) {
  // The expensed lease is saved second, so it is found at index 1, after MOD-1.
  const std::string expensed =
      ok("save_lease", {{"request", {{"id", nullptr}, {"activeCompanyId", company}, {"input", short_term_input_json("ST-9")}}}})
          ["leases"][1]["id"];
  OrderedJson cpi = {{"modificationType", "cpiIndexEscalation"}, {"effectiveDate", "2025-04-15"},
                     {"newPaymentAmount", 4725.5}, {"description", ""}};
  const OrderedJson view = ok("modify_lease", request(expensed, company, cpi));
  // The register is read from disk after the command, so the checks below compare what was stored
  // with what the reply showed, including the updatedAt stamp.
  const LeasePortfolio stored = register_file(dir.path());
  ASSERT_EQ(stored.leases.size(), 2u);
  const LeaseRecord& lease = stored.leases[1];
  ASSERT_EQ(lease.input.modifications.size(), 1u);
  const LeaseModification& m = lease.input.modifications[0];
  // A date in the middle of a month counts towards the period it falls in: 15 April gives period
  // 4, not 5.
  EXPECT_EQ(m.effective_from_period, 4u);
  EXPECT_EQ(m.description, "CPI / index escalation effective 2025-04-15 \xE2\x80\x94 payment 4725.50 (Day 1 rate retained)");
  EXPECT_EQ(view["leases"][1]["input"]["modifications"][0]["description"], m.description);
  EXPECT_EQ(view["leases"][1]["updatedAt"], lease.updated_at);
  EXPECT_EQ(view["leases"][1]["resultReadiness"]["code"], "verifiedCurrent");
  EXPECT_EQ(stored.leases[0], register_file(dir.path()).leases[0]);
  const AuditEvent event = workspace().audit_log.back();
  EXPECT_EQ(event.action_type, AuditActionType::kModifyLease);
  EXPECT_EQ(event.target_id, expensed);
  EXPECT_EQ(event.description, "Applied CPI / index escalation to lease ST-9 effective 2025-04-15");
  // The audit event must be in the workspace file as well as in memory, or it would be lost on the
  // next start.
  EXPECT_EQ(read_workspace_state_text(read_file(workspace_path(dir.path()))).value(), workspace());
}

TEST_F(ModifyLease, AnExpensedLeasePaysTheModifiedAmountsOrRefusesATypeWithoutMeaningForIt) {
  const std::string expensed =
      ok("save_lease", {{"request", {{"id", nullptr}, {"activeCompanyId", company}, {"input", short_term_input_json("ST-7")}}}})
          ["leases"][1]["id"];
  const std::string register_before = read_file(register_path(dir.path()));
  const auto events_before = workspace().audit_log.size();
  // The refusal is specific to the type: the same lease accepts the CPI escalation further down.
  // Neither the register nor the audit log may change on the way to this error.
  EXPECT_EQ(error_of("modify_lease", request(expensed, company, floating())),
            "A floating rate change cannot be applied to a lease whose payments are expensed: no lease liability is "
            "discounted at a rate. Record changed payments as a CPI / index escalation or a structural modification.");
  EXPECT_EQ(read_file(register_path(dir.path())), register_before);
  EXPECT_EQ(workspace().audit_log.size(), events_before);

  OrderedJson cpi = {{"modificationType", "cpiIndexEscalation"}, {"effectiveDate", "2025-04-15"},
                     {"newPaymentAmount", 4725.5}, {"description", ""}};
  ok("modify_lease", request(expensed, company, cpi));
  const LeaseRecord lease = register_file(dir.path()).leases[1];
  ASSERT_TRUE(lease.result.has_value());
  const auto& journals = lease.result->journals;
  ASSERT_EQ(journals.size(), 12u);
  // Both totals run over the twelve journals, the debits of the expense account and the credits of
  // the bank account. They are added as Decimals, so the equality below is exact to the cent.
  Decimal expense;
  Decimal cash;
  for (const JournalEntry& entry : journals) {
    for (const JournalLine& line : entry.lines) {
      if (line.account == "Lease expense") expense = expense.add(line.debit).value();
      if (line.account == "Bank / Creditors") cash = cash.add(line.credit).value();
    }
  }
  // The last period pays the escalated amount, and the expense of the year is its cash.
  Decimal last_cash;
  for (const JournalLine& line : journals.back().lines) {
    if (line.account == "Bank / Creditors") last_cash = line.credit;
  }
  EXPECT_EQ(last_cash, Decimal::parse("4725.50").value());
  // Whatever amount each period is charged, the year's expense has to add up to the cash paid.
  EXPECT_EQ(expense, cash);
  // 54000.00 is twelve times 4500.00. Checking the total as well as the last payment shows that
  // the higher amount reaches the sum.
  EXPECT_GT(cash, Decimal::parse("54000.00").value());
}

TEST_F(ModifyLease, ThroughTheCommandARefusedEventPutsTheRegisterBackByteForByte) {
  // The lease modified sits between two others: the rollback puts back that lease, in
  // its place, and leaves the others as they are.
  for (const char* number : {"MOD-2", "MOD-3"}) {
    ok("save_lease", {{"request", {{"id", nullptr}, {"activeCompanyId", company}, {"input", lease_input_json(number)}}}});
  }
  const LeasePortfolio stored = register_file(dir.path());
  ASSERT_EQ(stored.leases.size(), 3u);
  // The middle lease is chosen so that a rollback which appended the old record at the end, or
  // touched a neighbour, would change the file and fail the comparison.
  const std::string middle = stored.leases[1].id;
  const std::string register_before = read_file(register_path(dir.path()));
  const WorkspaceState workspace_before = workspace();
  // A directory now holds the name of the workspace's temporary file, so that file cannot be
  // opened for writing. The register does not use this name, so its write succeeds and there is
  // something to roll back.
  fs::create_directory(dir.path() / "tolvar_workspace.tmp");

  // The message has three parts: the command's own prefix, the cause, and the note on the
  // rollback. Only the start and end are compared, because the cause goes on with detail that
  // depends on the system.
  const std::string error = error_of("modify_lease", request(middle, company, floating()));
  EXPECT_TRUE(error.starts_with("Lease modification could not be saved because the audit workspace could not be "
                                "updated: Cannot write temp file: "))
      << error;
  EXPECT_TRUE(error.ends_with(" The lease portfolio change was rolled back.")) << error;
  EXPECT_EQ(read_file(register_path(dir.path())), register_before);
  // The state in memory must drop the event too, otherwise it would hold a record that the file
  // lacks.
  EXPECT_EQ(workspace(), workspace_before);
}

TEST_F(ModifyLease, AnAuditEventThatCannotBeWrittenTakesTheRegisterChangeBack) {
  // The order every register-and-audit change keeps, shown with a modification's event.
  const LeasePortfolio previous = register_file(dir.path());
  // The new register differs from the old one in a single time stamp, which is enough for a
  // missing rollback to show when the file is read again.
  LeasePortfolio changed = previous;
  changed.leases[0].updated_at = "2030-01-01T00:00:00+00:00";
  const WorkspaceState before = workspace();
  fs::create_directory(dir.path() / "tolvar_workspace.tmp");
  // The last two texts are the cause given when the active company no longer matches and the
  // prefix put before any failure to record the event.
  AuditedChange change{company, AuditActionType::kModifyLease, lease_id, "Applied …",
                       "Active company changed. Refresh the workspace and try again.",
                       "Lease modification could not be saved because the audit workspace could not be updated: "};
  // Calling the function directly, without the command, lets the test choose both registers. The
  // lambda supplies the one to put back.
  auto saved = save_register_with_audit(ctx.state<CompanyState>(), dir.path(), [&] { return previous; }, changed, change, ctx.clock());
  ASSERT_FALSE(saved.ok());
  EXPECT_TRUE(saved.error().starts_with("Lease modification could not be saved because the audit workspace could not "
                                        "be updated: Cannot write temp file: "))
      << saved.error();
  EXPECT_TRUE(saved.error().ends_with(" The lease portfolio change was rolled back."));
  EXPECT_EQ(register_file(dir.path()), previous);
  EXPECT_EQ(workspace(), before);

  // The active company changed between the register write and the event: the same.
  fs::remove(dir.path() / "tolvar_workspace.tmp");
  // The blocking directory is gone, so the company mismatch is now the only cause of failure. It
  // is found after the register was written, which is why the message still ends with the
  // rollback.
  change.company_id = "company-elsewhere";
  saved = save_register_with_audit(ctx.state<CompanyState>(), dir.path(), [&] { return previous; }, changed, change, ctx.clock());
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(),
            "Lease modification could not be saved because the audit workspace could not be updated: Active company "
            "changed. Refresh the workspace and try again. The lease portfolio change was rolled back.");
  EXPECT_EQ(register_file(dir.path()), previous);
  EXPECT_EQ(workspace(), before);
}

}  // namespace
}  // namespace leasedesk
