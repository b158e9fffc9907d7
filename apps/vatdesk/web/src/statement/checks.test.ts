// The model and its checks on statements read through pdf.js: a balanced statement is
// ready for review; each broken variant fails exactly the checks it breaks. Expected
// residuals are worked by hand from the declared rows.
import { beforeAll, describe, expect, it } from 'vitest';
import { validateVatsaModel } from './checks.ts';
import { buildVatsaModel } from './model.ts';
import { readVatsaStatement } from './reader.ts';
import { loadNodePdfjs } from '@tolvar/web/pdfjs/loadNodePdfjs.ts';
import { modelOf, withFirstPageRows } from './testing/models.ts';
import { balancedStatement, complexStatement, statementPdf, type DeclaredRow } from './testing/statementPdf.ts';
import type { VatsaCheck, VatsaModel } from './types.ts';

let balanced: VatsaModel;
beforeAll(async () => {
  balanced = await modelOf(balancedStatement());
});

const failures = (checks: VatsaCheck[]) => checks.filter((c) => c.result !== 'pass').map((c) => [c.code, c.result, c.field, c.residualCents]);

describe('buildVatsaModel', () => {
  it('models one transaction per dated row, the printed controls and the supplementary ones', () => {
    const sha = balanced.source.sourceSha256;
    expect(balanced.transactions.map((t) => [t.id.replace(sha, '#'), t.proposedType, t.proposedStream, t.proposedTaxPeriod, t.classificationStatus])).toEqual([
      ['#:transaction:1:1', 'return', 'vat', '202402', 'proposed'],
      ['#:transaction:1:2', 'payment', 'vat', '202402', 'proposed'],
      ['#:transaction:1:3', 'penalty', 'vat', '202402', 'proposed'],
      ['#:transaction:1:5', 'refund', 'diesel', '202403', 'proposed'],
      ['#:transaction:1:6', 'interest', 'diesel', '202403', 'proposed'],
    ]);
    expect(balanced.controls.map((c) => [c.id.replace(sha, '#'), c.controlType, c.sourceKind, c.stream, c.accountBalance.cents])).toEqual([
      ['#:control:vat-balance:1:4', 'vat_balance', 'printed_row', 'vat', 15000],
      ['#:control:diesel-balance:1:7', 'diesel_balance', 'printed_row', 'diesel', -81234],
      ['#:control:cumulative-balance:1:8', 'cumulative_balance', 'printed_row', 'account', -66234],
      ['#:control:closing-balance', 'closing_balance', 'derived_cross_check', 'account', -66234],
      ['#:control:unallocated-payments', 'unallocated_payments', 'printed_supplementary', 'account', 25000],
      ['#:control:ageing-total', 'ageing_total', 'printed_supplementary', 'account', -66234],
    ]);
    const ageing = balanced.controls[5]!.ageingBuckets!;
    expect([ageing.current.cents, ageing.days30.cents, ageing.days120Plus.cents, ageing.total.cents]).toEqual([-66234, 0, 0, -66234]);
    // The V and D references corroborate their groups; a reference without the structure adds nothing.
    expect(balanced.transactions.map((t) => t.classificationEvidence.map((e) => e.rule))).toEqual([
      ['description', 'period_balance_grouping', 'reference_structure'],
      ['description', 'period_balance_grouping'],
      ['description', 'period_balance_grouping'],
      ['description', 'period_balance_grouping', 'reference_structure'],
      ['description', 'period_balance_grouping'],
    ]);
  });

  it('copies the document: neither the given document nor the kept source follows a change to a row', async () => {
    const result = await readVatsaStatement(await statementPdf(balancedStatement()), 'statement.pdf', loadNodePdfjs);
    if (result.outcome !== 'extracted') throw new Error(result.code);
    const before = structuredClone(result.document);
    const model = buildVatsaModel(result.document);
    model.transactions[0]!.rawRow.rawDescription = 'CHANGED';
    model.controls[0]!.rawRow!.tax.cents = 1;
    expect(result.document).toEqual(before);
    expect([model.source.rows[0]!.rawDescription, model.source.rows[3]!.tax.cents]).toEqual(['RETURN 202402', 0]);
  });

  it('adds no reference evidence for a V reference under a DIESEL line', async () => {
    const model = await modelOf(withFirstPageRows(balancedStatement(), (rows) => {
      rows[4] = { ...rows[4]!, reference: 'V2024030001' };
      return rows;
    }));
    expect(model.transactions[3]!.classificationEvidence.map((e) => e.rule)).toEqual(['description', 'period_balance_grouping']);
  });
});

describe('validateVatsaModel', () => {
  it('finds a balanced statement ready for user review, records numbered in order, the same on a second run', async () => {
    const before = structuredClone(balanced);
    const validation = validateVatsaModel(balanced);
    expect(balanced).toEqual(before);
    expect(validation.outcome).toBe('ready_for_user_review');
    expect(validation.outcomeLabel).toBe('Ready for user review');
    expect(validation.checks.every((c) => c.result === 'pass')).toBe(true);
    // 6 document records, 5 component records, per group 3 component + (members − 1) chain + 1 close, then 2 document,
    // 5 cumulative, closing, ageing, unallocated, 5 classification and the posting record.
    expect(validation.checks.length).toBe(6 + 5 + (3 + 2 + 1) + (3 + 1 + 1) + 2 + 5 + 3 + 5 + 1);
    expect(validation.checks.map((c) => c.id).slice(0, 3)).toEqual(['vatsa-check-001', 'vatsa-check-002', 'vatsa-check-003']);
    expect(validation.checks.map((c) => c.id)).toEqual(validation.checks.map((_, i) => `vatsa-check-${String(i + 1).padStart(3, '0')}`));
    expect(validation.derivedOpeningBalanceCents).toBe(0);
    expect(validation.automaticPostingAllowed).toBe(false);
    expect(validateVatsaModel(balanced)).toEqual(validation);
    // The complex layout proves the same account.
    expect(validateVatsaModel(await modelOf(complexStatement())).outcome).toBe('ready_for_user_review');
  });

  const change = (index: number, patch: Partial<DeclaredRow>) => (rows: DeclaredRow[]) => {
    rows[index] = { ...rows[index]!, ...patch };
    return rows;
  };
  const amounts = (row: DeclaredRow, at: number, value: string | null): DeclaredRow['amounts'] => {
    const next = [...row.amounts] as DeclaredRow['amounts'];
    next[at] = value;
    return next;
  };
  const base = balancedStatement().pages[0]!;

  it.each([
    [
      'a chain break: the payment prints a balance of 1.00',
      withFirstPageRows(balancedStatement(), change(1, { amounts: amounts(base[1]!, 4, '1.00') })),
      // payment: 1 500.00 − 1 500.00 = 0.00 expected, 1.00 printed; penalty: 1.00 + 150.00 expected, 150.00 printed.
      [['account_balance_chain', 'fail', null, 100], ['account_balance_chain', 'fail', null, -100], ['account_balance_chain', 'fail', null, null]],
      'rejected',
    ],
    [
      'an empty penalty cell',
      withFirstPageRows(balancedStatement(), change(0, { amounts: amounts(base[0]!, 2, null) })),
      [['amount_columns', 'fail', null, null], ['transaction_components', 'fail', 'transactionValue', null], ['period_stream_controls', 'fail', 'penaltyCents', null]],
      'rejected',
    ],
    [
      'a movement after the last balance line',
      withFirstPageRows(balancedStatement(), (rows) => [
        ...rows.slice(0, 7),
        { date: '2024/05/20', description: 'PAYMENT RECEIVED', amounts: ['0.00', '0.00', '0.00', '0.00', '(812.34)'] },
        rows[7]!,
      ]),
      [['period_stream_controls', 'fail', null, null], ['classification_streams', 'fail', null, null], ['classification_periods', 'fail', null, null]],
      'rejected',
    ],
    [
      'a grouped unknown row of zero value',
      withFirstPageRows(balancedStatement(), (rows) => [
        ...rows.slice(0, 3),
        { date: '2024/05/01', description: 'MISC ADJUSTMENT', amounts: ['0.00', '0.00', '0.00', '0.00', '150.00'] },
        ...rows.slice(3),
      ]),
      [['classification_types', 'fail', null, null], ['classification_confirmation', 'manual', null, null]],
      'rejected',
    ],
    [
      'fewer than six ageing values',
      { ...balancedStatement(), ageing: ['(662.34)', '0.00', '(662.34)'] },
      [['amount_columns', 'fail', null, null], ['ageing_total', 'fail', null, null]],
      'rejected',
    ],
    [
      'a cumulative tax that differs from the period controls by 0.01',
      withFirstPageRows(balancedStatement(), change(7, { amounts: [null, '(800.01)', '150.00', '(12.34)', '(662.34)'] })),
      // −800.01 printed against −800.00 summed; the bridge: 0 + (−800.01 + 150.00 − 12.34) = −662.35 against −662.34.
      [['cumulative_control', 'fail', 'tax', -1], ['cumulative_control', 'fail', 'openingBridge', 1]],
      'rejected',
    ],
    [
      'an ambiguous cumulative penalty',
      withFirstPageRows(balancedStatement(), change(7, { amounts: [null, '(800.00)', '150.0', '(12.34)', '(662.34)'] })),
      [['amount_columns', 'fail', null, null], ['printed_signs', 'fail', null, null], ['cumulative_control', 'fail', 'penalty', null], ['cumulative_control', 'fail', 'openingBridge', null]],
      'rejected',
    ],
    [
      'an ambiguous unallocated payment',
      { ...balancedStatement(), unallocated: '1 234,567.00' },
      [['unallocated_payments', 'fail', null, null]],
      'rejected',
    ],
    [
      'no ageing analysis',
      { ...balancedStatement(), ageing: null },
      [['amount_columns', 'fail', null, null], ['ageing_total', 'fail', null, null]],
      'rejected',
    ],
    [
      'ageing buckets that do not reach the closing balance',
      // (662.34) + 1.00 = (661.34) printed as the total; the closing balance is (662.34).
      { ...balancedStatement(), ageing: ['(662.34)', '1.00', '0.00', '0.00', '0.00', '(661.34)'] },
      [['ageing_total', 'fail', null, 100]],
      'rejected',
    ],
  ])('%s', async (_name, statement, expected, outcome) => {
    const validation = validateVatsaModel(await modelOf(statement));
    expect(failures(validation.checks)).toEqual(expected);
    expect(validation.outcome).toBe(outcome);
    expect(validation.rejectionReasons.length).toBe(expected.filter((e) => e[1] === 'fail').length);
  });

  it('fails the page sequence of a statement printed on pages wider than A4', async () => {
    const validation = validateVatsaModel(await modelOf(balancedStatement(), 'wide.pdf', { pageSize: [620, 860] }));
    expect(failures(validation.checks)).toEqual([['page_sequence', 'fail', null, null]]);
  });

  it('fails the close of a period control without members and loses the opening balance', () => {
    const model = structuredClone(balanced);
    // Move the Diesel group's grouping evidence away: its control keeps no member.
    for (const t of model.transactions.slice(3)) {
      t.classificationEvidence = t.classificationEvidence.filter((e) => e.rule === 'description');
    }
    const validation = validateVatsaModel(model);
    expect(validation.derivedOpeningBalanceCents).toBeNull();
    const close = validation.checks.filter((c) => c.field === 'accountBalance' && c.code === 'period_stream_controls');
    expect(close.map((c) => c.result)).toEqual(['pass', 'fail']);
    expect(validation.checks.find((c) => c.field === 'openingBridge')!.result).toBe('fail');
  });

  it('passes membership and chain for a statement without movements and decides by its totals', () => {
    const model = structuredClone(balanced);
    model.transactions = [];
    model.controls = model.controls.filter((c) => c.controlType !== 'vat_balance' && c.controlType !== 'diesel_balance');
    const validation = validateVatsaModel(model);
    expect(validation.derivedOpeningBalanceCents).toBe(0);
    expect(validation.checks.filter((c) => c.code === 'account_balance_chain' || c.code === 'period_stream_controls').map((c) => c.result)).toEqual(['pass', 'pass']);
    // The opening bridge holds: 0 + (−800.00 + 150.00 − 12.34) = −662.34; with no period controls left the sum of
    // their balances is 0, so the cumulative balance differs by −662.34.
    expect(validation.checks.find((c) => c.field === 'openingBridge')!.result).toBe('pass');
    expect(validation.checks.find((c) => c.field === 'accountBalance' && c.code === 'cumulative_control')!.residualCents).toBe(-66234);
  });
});
