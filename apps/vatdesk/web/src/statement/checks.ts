// The statement's proof in exact cents: nineteen kinds of check records run in a fixed
// order over the model, and one outcome. Pure and repeatable: the same model gives the
// same records with the same ids. Nothing here posts or creates journals.
import { addCents, isMappedAmount, subtractCents, sumCents } from './cents.ts';
import { vatsaPageKinds } from './layouts.ts';
import {
  AGEING_KEYS,
  AMOUNT_KEYS,
  VATSA_OUTCOME_LABELS,
  type CheckResult,
  type CheckScope,
  type PrintedAmount,
  type Stream,
  type VatsaCheck,
  type VatsaCheckCode,
  type VatsaControl,
  type VatsaModel,
  type VatsaOutcome,
  type VatsaTransaction,
  type VatsaValidation,
} from './types.ts';

export interface StreamGroupSummary {
  controlId: string;
  stream: Stream;
  taxPeriod: string | null;
  transactionIds: string[];
  residuals: { taxCents: number | null; penaltyCents: number | null; interestCents: number | null };
}

type Draft = Partial<Omit<VatsaCheck, 'id' | 'code' | 'result' | 'message'>>;

export const effectiveType = (t: VatsaTransaction) => t.confirmedType ?? t.proposedType;
export const effectiveStream = (t: VatsaTransaction) => t.confirmedStream ?? t.proposedStream;
export const effectiveTaxPeriod = (t: VatsaTransaction) => t.confirmedTaxPeriod ?? t.proposedTaxPeriod;
const isPeriodControl = (c: VatsaControl) => c.controlType === 'vat_balance' || c.controlType === 'diesel_balance';
const rowKey = (page: number, row: number | null) => `${page}:${row}`;
const distinct = (values: readonly string[]) => new Set(values).size === values.length;
const isZero = (value: number | null) => value === 0;

export function groupingControlId(transaction: VatsaTransaction): string | null {
  return transaction.classificationEvidence.find((e) => e.rule === 'period_balance_grouping')?.sourceControlId ?? null;
}

/** The members of a period control: transactions with grouping evidence naming it, in page and row order. */
export function membersOf(transactions: readonly VatsaTransaction[], controlId: string): VatsaTransaction[] {
  return transactions.filter((t) =>
    t.classificationEvidence.some((e) => e.rule === 'period_balance_grouping' && e.sourceControlId === controlId),
  );
}

export function orderedTransactions(model: VatsaModel): VatsaTransaction[] {
  return [...model.transactions].sort(
    (a, b) => a.rawRow.sourcePage - b.rawRow.sourcePage || a.rawRow.sourceRow - b.rawRow.sourceRow,
  );
}

/** First member's printed balance before its own movement; null when it cannot be known. */
export function openingBalance(members: readonly VatsaTransaction[]): number | null {
  const first = members[0];
  return first ? subtractCents(first.rawRow.accountBalance.cents, first.rawRow.transactionValue.cents) : null;
}

function requiredAmounts(model: VatsaModel): Array<{ owner: string; amount: PrintedAmount }> {
  const required: Array<{ owner: string; amount: PrintedAmount }> = [];
  for (const t of model.transactions) for (const key of AMOUNT_KEYS) required.push({ owner: t.id, amount: t.rawRow[key] });
  for (const c of model.controls) {
    if (isPeriodControl(c) || c.controlType === 'cumulative_balance') {
      for (const key of ['tax', 'penalty', 'interest', 'accountBalance'] as const) required.push({ owner: c.id, amount: c[key] });
    } else if (c.controlType === 'closing_balance' || c.controlType === 'ageing_total') {
      required.push({ owner: c.id, amount: c.accountBalance });
    }
  }
  return required;
}

function signProblem(amount: PrintedAmount): boolean {
  if (amount.printedSign === 'ambiguous') return true;
  return amount.raw !== null && !isMappedAmount(amount);
}

export function validateVatsaModel(model: VatsaModel): VatsaValidation {
  const checks: VatsaCheck[] = [];
  const add = (code: VatsaCheckCode, result: CheckResult, message: string, draft: Draft = {}) => {
    checks.push({
      id: `vatsa-check-${String(checks.length + 1).padStart(3, '0')}`,
      code,
      result,
      message,
      scope: (draft.scope ?? 'document') as CheckScope,
      sourcePage: draft.sourcePage ?? null,
      sourceRow: draft.sourceRow ?? null,
      stream: draft.stream ?? null,
      taxPeriod: draft.taxPeriod ?? null,
      field: draft.field ?? null,
      expectedCents: draft.expectedCents ?? null,
      actualCents: draft.actualCents ?? null,
      residualCents: draft.residualCents ?? null,
      evidenceIds: draft.evidenceIds ?? [],
    });
  };
  const judge = (code: VatsaCheckCode, pass: boolean, passText: string, failText: string, draft: Draft = {}) =>
    add(code, pass ? 'pass' : 'fail', pass ? passText : failText, draft);

  const source = model.source;
  const sha = source.sourceSha256;
  const transactions = orderedTransactions(model);
  const transactionIds = transactions.map((t) => t.id);
  const controlIds = model.controls.map((c) => c.id);
  const periodControls = model.controls.filter(isPeriodControl);
  const rowKeys = source.rows.map((r) => rowKey(r.sourcePage, r.sourceRow));

  // 1. identity
  judge(
    'document_identification',
    model.schemaVersion === 1 &&
      typeof source.sourceFileName === 'string' && source.sourceFileName.trim() !== '' &&
      /^[0-9a-f]{64}$/.test(source.sourceSha256) &&
      Number.isSafeInteger(source.sourceSizeBytes) && source.sourceSizeBytes > 0 &&
      /^\d{10}$/.test(source.sourceVatNumber) &&
      [source.issueDate, source.statementPeriodStart, source.statementPeriodEnd].every((d) => /^\d{4}-\d{2}-\d{2}$/.test(d)) &&
      Number.isSafeInteger(source.transactionYear),
    'Statement identity and source metadata are complete.',
    'Statement identity or source metadata is incomplete.',
    { evidenceIds: [sha] },
  );

  // 2. pages
  const expectedKinds = vatsaPageKinds(source.profileId, source.pages.length);
  const continuationPages = expectedKinds.flatMap((kind, i) => (kind === 'statement_table_continuation' ? [i + 1] : []));
  const pageNumbers = new Set(source.pages.map((p) => p.pageNumber));
  judge(
    'page_sequence',
    source.pages.length === source.pageCount &&
      source.pages.length === expectedKinds.length &&
      source.pages.every(
        (p, i) =>
          p.pageNumber === i + 1 &&
          p.kind === expectedKinds[i] &&
          p.rotation === 0 &&
          Math.abs(p.width - 595.28) <= 2 &&
          Math.abs(p.height - 841.89) <= 2 &&
          p.textItems.length > 0,
      ) &&
      source.rows.every((r) => pageNumbers.has(r.sourcePage)) &&
      continuationPages.every((pageNumber) => source.rows.some((r) => r.sourcePage === pageNumber)),
    'Every supported page and continuation is present in sequence.',
    'A page, continuation, page geometry, or source-row page is incomplete.',
    { evidenceIds: [sha] },
  );

  // 3. reconstruction
  const modelKeys = [
    ...model.transactions.map((t) => rowKey(t.rawRow.sourcePage, t.rawRow.sourceRow)),
    ...model.controls.filter((c) => c.sourceKind === 'printed_row').map((c) => rowKey(c.sourcePage, c.sourceRow)),
  ];
  const modelKeySet = new Set(modelKeys);
  judge(
    'row_reconstruction',
    distinct(rowKeys) &&
      distinct(modelKeys) &&
      rowKeys.length === modelKeys.length &&
      rowKeys.every((k) => modelKeySet.has(k)) &&
      model.transactions.every((t) => t.rawRow.sourceFragments.length > 0) &&
      model.controls.every((c) => c.sourceFragments.length > 0),
    'Every extracted financial row has one modeled evidence record.',
    'One or more extracted rows or control fragments are not reconstructed uniquely.',
    { evidenceIds: [...transactionIds, ...controlIds] },
  );

  // 4. duplicates
  judge(
    'duplicate_rows',
    distinct([...model.transactions.map((t) => t.id), ...controlIds]) && distinct(rowKeys),
    'No duplicate source row or evidence identifier was detected.',
    'Duplicate source-row evidence was detected.',
    { evidenceIds: [...transactionIds, ...controlIds] },
  );

  // 5. amounts
  const required = requiredAmounts(model);
  const unmapped = required.filter((r) => !isMappedAmount(r.amount)).map((r) => r.owner);
  const stale = model.transactions.filter((t) => t.canonicalMovementCents !== t.rawRow.transactionValue.cents).map((t) => t.id);
  const ageing = model.controls.filter((c) => c.controlType === 'ageing_total');
  const ageingMapped =
    ageing.length === 1 && ageing[0]!.ageingBuckets !== null && AGEING_KEYS.every((k) => isMappedAmount(ageing[0]!.ageingBuckets![k]));
  judge(
    'amount_columns',
    unmapped.length === 0 && stale.length === 0 && ageingMapped,
    'Every required printed amount column is mapped in integer cents.',
    'A required printed amount is missing, ambiguous, unsafe, or stale.',
    { evidenceIds: [...unmapped, ...stale] },
  );

  // 6. signs
  const signOwners = required.filter((r) => signProblem(r.amount)).map((r) => r.owner);
  judge(
    'printed_signs',
    signOwners.length === 0,
    'Every required printed sign is unambiguous and agrees with its cents value.',
    'One or more required printed signs are ambiguous or inconsistent.',
    { evidenceIds: signOwners },
  );

  // 7. components of each movement
  for (const t of transactions) {
    const row = t.rawRow;
    const expected = sumCents([row.tax.cents, row.penalty.cents, row.interest.cents]);
    const actual = row.transactionValue.cents;
    const residual = subtractCents(actual, expected);
    judge(
      'transaction_components',
      isZero(residual),
      'Transaction components reconcile to the printed movement.',
      'Transaction components do not reconcile to the printed movement.',
      { scope: 'transaction', sourcePage: row.sourcePage, sourceRow: row.sourceRow, field: 'transactionValue', expectedCents: expected, actualCents: actual, residualCents: residual, evidenceIds: [t.id] },
    );
  }

  // 8. each period group
  const summaries: StreamGroupSummary[] = [];
  const openings: Array<number | null> = [];
  let chainBreak = false;
  for (const control of periodControls) {
    const members = membersOf(transactions, control.id);
    const memberIds = members.map((m) => m.id);
    const sum = (key: 'tax' | 'penalty' | 'interest' | 'transactionValue') => sumCents(members.map((m) => m.rawRow[key].cents));
    const residuals = {
      taxCents: subtractCents(control.tax.cents, sum('tax')),
      penaltyCents: subtractCents(control.penalty.cents, sum('penalty')),
      interestCents: subtractCents(control.interest.cents, sum('interest')),
    };
    summaries.push({ controlId: control.id, stream: control.stream, taxPeriod: control.taxPeriod, transactionIds: memberIds, residuals });
    const group = { stream: control.stream, taxPeriod: control.taxPeriod };
    for (const [field, residual] of Object.entries(residuals)) {
      judge(
        'period_stream_controls',
        isZero(residual),
        'The stream component reconciles to its printed period control.',
        'The stream component does not reconcile to its printed period control.',
        { scope: 'group', ...group, field, residualCents: residual, evidenceIds: [control.id, ...memberIds] },
      );
    }
    const opening = openingBalance(members);
    openings.push(opening);
    for (let i = 1; i < members.length; i += 1) {
      const previous = members[i - 1]!;
      const member = members[i]!;
      const expected = addCents(previous.rawRow.accountBalance.cents, member.rawRow.transactionValue.cents);
      const actual = member.rawRow.accountBalance.cents;
      const residual = subtractCents(actual, expected);
      if (!isZero(residual)) chainBreak = true;
      judge(
        'account_balance_chain',
        isZero(residual),
        'The printed balance advances exactly within its controlled stream group.',
        'The printed balance does not advance exactly within its controlled stream group.',
        { scope: 'transaction', sourcePage: member.rawRow.sourcePage, sourceRow: member.rawRow.sourceRow, ...group, expectedCents: expected, actualCents: actual, residualCents: residual, evidenceIds: [previous.id, member.id, control.id] },
      );
    }
    const expected = addCents(opening, sum('transactionValue'));
    const actual = control.accountBalance.cents;
    const closeResidual = subtractCents(actual, expected);
    const lastResidual = subtractCents(actual, members[members.length - 1]?.rawRow.accountBalance.cents ?? null);
    judge(
      'period_stream_controls',
      isZero(closeResidual) && isZero(lastResidual),
      'The stream group closes to its printed account control.',
      'The stream group does not close to its printed account control.',
      { scope: 'group', ...group, field: 'accountBalance', expectedCents: expected, actualCents: actual, residualCents: isZero(closeResidual) ? lastResidual : closeResidual, evidenceIds: [control.id, ...memberIds] },
    );
  }

  // 9. membership
  const memberships = new Map<string, number>();
  for (const s of summaries) for (const id of s.transactionIds) memberships.set(id, (memberships.get(id) ?? 0) + 1);
  judge(
    'period_stream_controls',
    periodControls.every((c) => c.taxPeriod !== null) && transactions.every((t) => memberships.get(t.id) === 1),
    'Every movement belongs to exactly one independently controlled stream group.',
    'A movement or period control is missing a unique stream group.',
    { evidenceIds: [...periodControls.map((c) => c.id), ...transactionIds] },
  );

  // 10. the chain over all groups
  const chainIncomplete = openings.some((o) => o === null);
  const derivedOpeningBalanceCents = chainIncomplete ? null : sumCents(openings);
  judge(
    'account_balance_chain',
    !chainIncomplete && !chainBreak,
    'Every printed running balance reconciles within its VAT or Diesel control group.',
    'A controlled group has an incomplete opening or running balance chain.',
    { evidenceIds: transactionIds },
  );

  // 11. cumulative control
  const cumulatives = model.controls.filter((c) => c.controlType === 'cumulative_balance');
  const cumulative = cumulatives.length === 1 ? cumulatives[0]! : null;
  if (!cumulative) {
    add('cumulative_control', 'fail', 'Exactly one cumulative control is required.', { evidenceIds: cumulatives.map((c) => c.id) });
  } else {
    const at = { scope: 'control' as const, sourcePage: cumulative.sourcePage, sourceRow: cumulative.sourceRow };
    const evidenceIds = [cumulative.id, ...periodControls.map((c) => c.id)];
    for (const field of ['tax', 'penalty', 'interest'] as const) {
      const expected = sumCents(periodControls.map((c) => c[field].cents));
      const actual = cumulative[field].cents;
      const residual = subtractCents(actual, expected);
      judge('cumulative_control', isZero(residual), 'Period controls reconcile to the cumulative component.', 'Period controls do not reconcile to the cumulative component.', { ...at, field, expectedCents: expected, actualCents: actual, residualCents: residual, evidenceIds });
    }
    const expected = sumCents(periodControls.map((c) => c.accountBalance.cents));
    const actual = cumulative.accountBalance.cents;
    const residual = subtractCents(actual, expected);
    judge('cumulative_control', isZero(residual), 'The cumulative account balance equals the sum of controlled group balances.', 'The cumulative account balance differs from the controlled group balances.', { ...at, field: 'accountBalance', expectedCents: expected, actualCents: actual, residualCents: residual, evidenceIds });
    const bridge = sumCents([derivedOpeningBalanceCents, cumulative.tax.cents, cumulative.penalty.cents, cumulative.interest.cents]);
    const bridgeResidual = subtractCents(actual, bridge);
    judge('cumulative_control', isZero(bridgeResidual), 'Opening balance plus cumulative components equals the account balance.', 'Opening balance plus cumulative components does not equal the account balance.', { scope: 'control', field: 'openingBridge', expectedCents: bridge, actualCents: actual, residualCents: bridgeResidual, evidenceIds: [cumulative.id] });
  }

  // 12. closing cross-check
  const closings = model.controls.filter((c) => c.controlType === 'closing_balance');
  const closing = closings[0] ?? null;
  {
    const expected = cumulative ? cumulative.accountBalance.cents : null;
    const actual = closing ? closing.accountBalance.cents : null;
    const residual = subtractCents(actual, expected);
    judge(
      'closing_balance',
      closings.length === 1 && closing!.sourceKind === 'derived_cross_check' && isZero(residual),
      'The derived closing cross-check agrees with cumulative evidence.',
      'The closing cross-check does not agree with cumulative evidence.',
      { scope: 'control', sourcePage: closing?.sourcePage ?? null, sourceRow: closing?.sourceRow ?? null, expectedCents: expected, actualCents: actual, residualCents: residual, evidenceIds: [closing?.id, cumulative?.id].filter((id): id is string => !!id) },
    );
  }

  // 13. ageing
  {
    const first = ageing[0] ?? null;
    const buckets = first?.ageingBuckets ?? null;
    const expected = buckets ? sumCents([buckets.current.cents, buckets.days30.cents, buckets.days60.cents, buckets.days90.cents, buckets.days120Plus.cents]) : null;
    const actual = buckets ? buckets.total.cents : null;
    const bucketResidual = subtractCents(actual, expected);
    const closingResidual = subtractCents(actual, closing ? closing.accountBalance.cents : null);
    judge(
      'ageing_total',
      ageing.length === 1 && buckets !== null && isZero(bucketResidual) && isZero(closingResidual),
      'Ageing buckets total to the closing account balance.',
      'Ageing evidence does not total to the closing account balance.',
      { scope: 'control', sourcePage: first?.sourcePage ?? null, expectedCents: expected, actualCents: actual, residualCents: isZero(bucketResidual) ? closingResidual : bucketResidual, evidenceIds: [first?.id, closing?.id].filter((id): id is string => !!id) },
    );
  }

  // 14. unallocated payments
  {
    const unallocated = model.controls.filter((c) => c.controlType === 'unallocated_payments');
    const first = unallocated[0] ?? null;
    const balance = first?.accountBalance;
    const missingOrMapped = !!balance && ((balance.raw === null && balance.cents === null && balance.printedSign === 'missing') || isMappedAmount(balance));
    judge(
      'unallocated_payments',
      unallocated.length === 1 && missingOrMapped,
      'Unallocated payments are preserved separately and excluded from closing totals.',
      'Unallocated-payment evidence is missing or ambiguous.',
      { scope: 'control', sourcePage: first?.sourcePage ?? null, actualCents: balance && Number.isSafeInteger(balance.cents) ? balance.cents : null, evidenceIds: first ? [first.id] : [] },
    );
  }

  // 15-19. classification
  const controlById = new Map(model.controls.map((c) => [c.id, c]));
  const groupingControl = (t: VatsaTransaction) => {
    const id = groupingControlId(t);
    const control = id === null ? undefined : controlById.get(id);
    return control && isPeriodControl(control) ? control : null;
  };
  const hasRule = (t: VatsaTransaction, rules: readonly string[]) => t.classificationEvidence.some((e) => rules.includes(e.rule));
  const unknownMoving = transactions.filter((t) => effectiveType(t) === 'unknown' && t.rawRow.transactionValue.cents !== 0);
  judge('unknown_balance_movement', unknownMoving.length === 0, 'No unknown balance-affecting movement remains.', 'An unknown row affects the account balance.', { evidenceIds: unknownMoving.map((t) => t.id) });
  const untyped = transactions.filter((t) => effectiveType(t) === 'unknown' || !hasRule(t, ['description', 'manual_confirmation', 'manual_correction']));
  judge('classification_types', untyped.length === 0, 'Every movement has an evidence-backed proposed or confirmed type.', 'A movement lacks an evidence-backed transaction type.', { evidenceIds: untyped.map((t) => t.id) });
  const unstreamed = transactions.filter((t) => {
    const stream = effectiveStream(t);
    const control = groupingControl(t);
    return stream === null || !hasRule(t, ['period_balance_grouping', 'reference_structure', 'manual_confirmation', 'manual_correction']) || (control !== null && stream !== control.stream);
  });
  judge('classification_streams', unstreamed.length === 0, 'VAT, Diesel, and account-level streams are explicitly evidenced.', 'A VAT or Diesel stream cannot be separated safely.', { evidenceIds: unstreamed.map((t) => t.id) });
  const unperioded = transactions.filter((t) => {
    if (effectiveStream(t) === 'account') return false;
    const period = effectiveTaxPeriod(t);
    const control = groupingControl(t);
    return period === null || !/^\d{6}$/.test(period) || (control !== null && period !== control.taxPeriod);
  });
  judge('classification_periods', unperioded.length === 0, 'Every controlled VAT or Diesel movement has an evidenced tax period.', 'A controlled movement lacks an evidenced tax period.', { evidenceIds: unperioded.map((t) => t.id) });
  const offending = new Set([...unknownMoving, ...unstreamed, ...unperioded].map((t) => t.id));
  const unconfirmed = transactions.filter((t) => t.classificationStatus === 'unresolved' && !offending.has(t.id));
  if (unconfirmed.length > 0) {
    add('classification_confirmation', 'manual', 'Complete evidence remains reconciled but a classification needs confirmation.', { evidenceIds: unconfirmed.map((t) => t.id) });
  } else {
    add('classification_confirmation', 'pass', 'No unresolved classification confirmation remains.');
  }
  add('automatic_posting_disabled', 'pass', 'VATSA evidence cannot create or post journals automatically.');

  const failed = checks.filter((c) => c.result === 'fail');
  const manual = checks.filter((c) => c.result === 'manual');
  const outcome: VatsaOutcome = failed.length > 0 ? 'rejected' : manual.length > 0 ? 'full_manual_review_required' : 'ready_for_user_review';
  return {
    schemaVersion: 1,
    outcome,
    outcomeLabel: VATSA_OUTCOME_LABELS[outcome],
    checks,
    rejectionReasons: failed.map((c) => c.message),
    manualReviewReasons: manual.map((c) => c.message),
    derivedOpeningBalanceCents,
    automaticPostingAllowed: false,
  };
}
