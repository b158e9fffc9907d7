/*
 * Turns one lease input into its calculation result and the evidence of the discount rate applied.
 * The input is checked and classified first, and the classification's treatment then picks one of
 * two branches: expensed leases get journals and a note, capitalised leases a full measurement. On
 * the capitalised branch the cash flows feed the liability, the liability feeds the asset, both
 * seed the schedule run, and the finished rows feed the journals, the disclosure detail and the
 * note. That order matters, because each stage reads values fixed by the one before, and the rows
 * are moved into the result only at the end.
 */
#include "engine/compile_lease.h"

#include "core/calendar.h"
#include "engine/cash_flow_list.h"
#include "engine/cash_flows.h"
#include "engine/checked.h"
#include "engine/classification.h"
#include "engine/disclosure.h"
#include "engine/disclosure_note.h"
#include "engine/expensed_lease.h"
#include "engine/journals.h"
#include "engine/lease_periods.h"
#include "engine/lease_texts.h"
#include "engine/measurement.h"
#include "engine/migration.h"
#include "engine/modification_events.h"
#include "engine/modification_periods.h"
#include "engine/schedule.h"
#include "engine/validation.h"
#include "engine/whole_cents.h"

namespace leasedesk {

namespace {

// Fills only the classification, journals, VAT guidance and note. The liability, asset, schedule
// and disclosure detail keep their default values, since nothing is capitalised, and the evidence
// carries no rate.
tolvar::Result<CompiledLease> calculate_expensed(const LeaseInput& input, const ClassificationResult& classification,
                                                 std::uint32_t periods, std::string vat_guidance) {
  ASSIGN_OR_RETURN(ExpensedLease expensed, calculate_expensed_lease(input, classification, periods));
  CompiledLease compiled;
  compiled.result.classification = classification;
  compiled.result.journals = std::move(expensed.journals);
  compiled.result.vat_guidance = std::move(vat_guidance);
  compiled.result.disclosure_note = std::move(expensed.note);
  compiled.evidence = expensed_rate_evidence();
  return compiled;
}

// Keeps two pairs of opening figures: the liability and asset at commencement, which seed the
// schedule, and the reported pair, which goes to the journals, the disclosures and the result. The
// pairs are equal unless the input carries migration balances, in which case the reported pair is
// taken from the take-on.
tolvar::Result<CompiledLease> calculate_capitalised(const LeaseInput& input, const ClassificationResult& classification,
                                                    std::uint32_t periods, std::uint32_t financial_year_end_month,
                                                    std::string vat_guidance) {
  RETURN_IF_ERROR(check_whole_cents(input, true));
  ASSIGN_OR_RETURN(const std::vector<ResolvedModification> modifications, resolve_modifications(input));

  // Empty unless the input asks for a calculated implicit rate; the borrowing rate per payment
  // period then takes its place in the next step. The optional itself is kept, because the
  // schedule and the take-on need to know which of the two applies.
  ASSIGN_OR_RETURN(const std::optional<Decimal> implicit_rate, solve_implicit_rate(input, periods));
  const Decimal rate = periodic_rate_at_commencement(input, implicit_rate);
  // Rows at a rate below zero would show negative interest, which no stored result may
  // carry; the commands clamp the rate at 0, other callers are refused here.
  if (!implicit_rate && rate.is_negative()) return tolvar::fail(kCommencementRateBelowZero);

  ASSIGN_OR_RETURN(const std::vector<CashFlow> flows, lease_cash_flows(input, periods, false));
  // A lease without modifications or migration. Only such a lease may depreciate over a horizon
  // other than its term, and only it gets a final liability period in the schedule setup.
  const bool plain_lease = modifications.empty() && !input.migration;
  const FinalLiabilityPeriod final_period = has_final_liability_bearing_period(flows);
  ASSIGN_OR_RETURN(const Decimal at_commencement, commencement_payment(flows));
  ASSIGN_OR_RETURN(const Decimal terminal, terminal_amount(input, false));

  // The liability is measured on the flows left unpaid at commencement. The payment made on that
  // day goes into the asset instead: with 900.00 from initial_rou_asset and 100.00 paid at
  // commencement, the asset starts at 1,000.00.
  const std::vector<CashFlow> unpaid = unpaid_cash_flows_by_period(flows);
  ASSIGN_OR_RETURN(const InitialLiability initial, initial_lease_liability(input, unpaid, rate));
  std::optional<FinanceChargeAllocation> allocation;
  // An allocation rate is present only when finance charges have to run at a rate other than the
  // discount rate. Without one the allocation stays empty, and the note later receives a null
  // pointer and leaves its sentence out.
  if (initial.allocation_rate) {
    ASSIGN_OR_RETURN(allocation, finance_charge_allocation(*initial.allocation_rate, input.financial.payment_interval));
  }
  ASSIGN_OR_RETURN(const Decimal rou_before_payment, initial_rou_asset(initial.liability, input));
  ASSIGN_OR_RETURN(const Decimal rou_with_payment, rou_before_payment.add(at_commencement));
  const Decimal initial_rou = rou_with_payment.round_cents();

  // From here on the reported figures may part from the schedule's seeds: the state below still
  // opens at the initial liability and asset, and the imported balances reach the run through the
  // take-on.
  Decimal reported_liability = initial.liability;
  Decimal reported_rou = initial_rou;
  std::optional<TakeOn> take_on;
  if (input.migration) {
    // After the take-on the rows charge the rate solved at commencement, or else the
    // borrowing rate: the level payment is worked out at that same rate.
    const Decimal row_rate =
        implicit_rate ? *implicit_rate
                      : periodic_rate_from_percent(input.financial.borrowing_rate_percent,
                                                   payments_per_year(input.financial.payment_interval));
    ASSIGN_OR_RETURN(take_on, plan_take_on(input, periods, row_rate, terminal, flows));
    reported_liability = take_on->liability;
    reported_rou = take_on->rou;
  }

  ASSIGN_OR_RETURN(const std::uint32_t horizon, depreciation_horizon(input, periods));
  // With 36 periods and a horizon of 60, a plain lease goes on, while one with a modification or
  // migration balances is refused here, before any row is built.
  if (horizon != periods && !plain_lease) return tolvar::fail(kHorizonWithModificationsOrMigration);

  // The setup holds only pointers to this object and to the input's financial terms, so both must
  // outlive the run_schedule call.
  ASSIGN_OR_RETURN(const CashFlowsByPeriod by_period, CashFlowsByPeriod::build(flows, periods));
  ScheduleSetup setup;
  setup.terms = &input.financial;
  setup.periods = periods;
  setup.horizon = horizon;
  setup.terminal = terminal;
  setup.implicit_rate = implicit_rate;
  setup.allocation_rate = initial.allocation_rate;
  setup.flows = &by_period;
  if (plain_lease && final_period.exists) setup.final_liability_period = final_period.period;
  setup.take_on = take_on;
  if (!modifications.empty()) setup.events = modification_events(input, modifications);

  ScheduleState state;
  state.last_period = periods;
  state.opening = initial.liability;
  state.exact_opening = initial.exact;
  state.rou_carrying = initial_rou;
  // The divisor is at least 1, so a zero horizon cannot divide by zero. The charge is rounded to
  // cents: 10,000.00 over 36 periods gives 278 less 0.22, that is 277.78, and 36 such charges come
  // to 10,000.08, so the rounded charge alone does not add up to the asset.
  ASSIGN_OR_RETURN(const Decimal per_period, reported_rou.div(Decimal::from_uint(std::max<std::uint32_t>(horizon, 1))));
  state.depreciation_per_period = per_period.round_cents();
  state.annual_rate_percent = input.financial.borrowing_rate_percent;
  state.allocation_rate_in_use = initial.allocation_rate.has_value();
  state.level_payment = input.financial.payment_amount;
  // Depends on the final liability period set above, so it can hold only for a plain lease that
  // pays in advance.
  state.one_cent_floor = setup.final_liability_period.has_value() && pays_in_advance(input.financial);

  // The state is moved into the run; whatever is needed afterwards must be read from the final
  // state it returns.
  ASSIGN_OR_RETURN(ScheduleRun run, run_schedule(setup, std::move(state)));
  // Checked after the run and not before it, because the comparison is with the last period the
  // run ended on, which need not be the one it began with. A modification in period 40 fails when
  // the run ends at 36, and passes when it ends at 48.
  for (const ResolvedModification& m : modifications) {
    if (m.period > run.final_state.last_period) {
      return tolvar::fail(
          modification_beyond_schedule_sentence(input.modifications[m.index], m.period, run.final_state.last_period));
    }
  }
  // Changes the rows in place, so it has to come before the journals, the disclosure detail and
  // the note read them; otherwise they would describe different rows from those stored in the
  // result.
  if (pays_in_advance(input.financial)) {
    RETURN_IF_ERROR(merge_final_advance_row(run.rows));
  }

  JournalSource journal_source;
  journal_source.input = &input;
  journal_source.initial_liability = reported_liability;
  journal_source.initial_rou = reported_rou;
  journal_source.payment_at_commencement = at_commencement;
  journal_source.rows = run.rows;
  if (take_on) journal_source.take_on_period = take_on->period;
  std::vector<JournalEntry> journals = build_journals(journal_source);

  const bool three_buckets = input.framework == AccountingFramework::kIfrsSme;
  ASSIGN_OR_RETURN(LeaseDisclosureDetail detail,
                   build_disclosure_detail(input, run.rows, three_buckets, financial_year_end_month, reported_rou,
                                           journal_source.take_on_period));
  std::vector<MaturityBucket> maturity = result_maturity_analysis(detail);

  // The note source points into the detail, the maturity list, the allocation and the rows. The
  // note must therefore be built before these are moved into the result below.
  NoteSource note_source;
  note_source.input = &input;
  note_source.classification = &classification;
  note_source.initial_liability = reported_liability;
  note_source.initial_rou = reported_rou;
  note_source.detail = &detail;
  note_source.maturity = maturity;
  note_source.allocation = allocation ? &*allocation : nullptr;
  note_source.periodic_rate = rate;
  note_source.rows = run.rows;
  note_source.take_on_period = journal_source.take_on_period;
  ASSIGN_OR_RETURN(std::string note, build_disclosure_note(note_source));

  CompiledLease compiled;
  compiled.result.classification = classification;
  compiled.result.initial_lease_liability = reported_liability;
  compiled.result.initial_rou_asset = reported_rou;
  compiled.result.finance_charge_allocation = std::move(allocation);
  compiled.result.amortization = std::move(run.rows);
  compiled.result.journals = std::move(journals);
  compiled.result.vat_guidance = std::move(vat_guidance);
  compiled.result.disclosure_note = std::move(note);
  compiled.result.maturity_analysis = std::move(maturity);
  compiled.result.disclosure_detail = std::move(detail);
  // Records the rate at commencement, even where the schedule charges finance cost at a separate
  // allocation rate.
  compiled.evidence = capitalised_rate_evidence(input, rate);
  return compiled;
}

}  // namespace

// The cheap checks on numbers, payment and dates run before classification, so the classifier is
// reached only with a term of at least one whole month.
tolvar::Result<CompiledLease> compile_lease_input(const LeaseInput& input, std::uint32_t financial_year_end_month) {
  RETURN_IF_ERROR(validate_lease_numbers(input));
  if (input.financial.payment_amount <= Decimal()) return tolvar::fail(kPaymentNotPositive);
  ASSIGN_OR_RETURN(const CalendarDate start, parse_iso_date(input.contract.start_date));
  ASSIGN_OR_RETURN(const CalendarDate end, parse_iso_date(input.contract.contract_end_date));
  ASSIGN_OR_RETURN(const std::uint32_t term_months, lease_term_months(start, end));
  // A term of zero whole months would be stored with a classification that saved-result
  // checks refuse; such a lease is refused here instead.
  if (term_months == 0) return tolvar::fail(kLeaseShorterThanAMonth);
  ASSIGN_OR_RETURN(const ClassificationResult classification, classify_lease(input, term_months));
  return calculate_lease(input, classification, financial_year_end_month);
}

// Repeats the number check because it can be called directly with a ready classification. The term
// is taken from that classification and is not worked out again from the dates.
tolvar::Result<CompiledLease> calculate_lease(const LeaseInput& input, const ClassificationResult& classification,
                                              std::uint32_t financial_year_end_month) {
  RETURN_IF_ERROR(validate_lease_numbers(input));
  const std::uint32_t term_months = classification.lease_term_months;
  std::string vat_guidance = vat_guidance_text(input, term_months);
  const bool expensed = classification.treatment == Treatment::kExpense;
  // Passes only when the lease is expensed and the framework is not full IFRS. Testing it before
  // the branch means that a capitalised lease is refused as well, instead of having the election
  // silently ignored.
  if (input.sme_operating_lease_expense_basis == SmeOperatingLeaseExpenseBasis::kAsIncurredExpectedInflation &&
      (input.framework == AccountingFramework::kFullIfrs || !expensed)) {
    return tolvar::fail(kExpectedInflationElectionRefused);
  }
  const std::uint32_t periods = schedule_periods(term_months, input.financial.payment_interval);
  if (expensed) return calculate_expensed(input, classification, periods, std::move(vat_guidance));
  return calculate_capitalised(input, classification, periods, financial_year_end_month, std::move(vat_guidance));
}

}  // namespace leasedesk
