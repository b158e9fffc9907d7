import { describe, expect, it } from 'vitest';
import { toAmount } from './amounts.ts';
import {
  DEFERRED_LINK_CATALOGUE,
  deferredLinkKeyOf as linkKeyOfTexts,
  DIRECTION_SIGN_WARNING,
  linkedTemporaryGroup,
  rememberedLinkKeys,
  signReviewWarning,
} from './differences.ts';
import { isStoredRecord, readAdjustmentRow } from './readWorkbook.ts';

// A row (or catalogue entry) as stored, read as the page reads it.
const deferredLinkKeyOf = (row: unknown) => linkKeyOfTexts(readAdjustmentRow(isStoredRecord(row) ? row : {}));

describe('DEFERRED_LINK_CATALOGUE', () => {
  it('holds the fifteen categories in their fixed order', () => {
    expect(DEFERRED_LINK_CATALOGUE.map((category) => category.key)).toEqual([
      'fixed_assets',
      'leave_pay',
      'consumable_stores',
      'capital_development',
      'assessed_loss',
      'donations_carried_forward',
      'prepaid_expenses',
      'doubtful_debts',
      'future_expenditure',
      'leases',
      'provisions',
      'income_in_advance',
      'impairments',
      'biological_assets',
      'fair_value',
    ]);
  });
});

describe('deferredLinkKeyOf', () => {
  it.each([
    ['leave pay comes before provisions', { description: 'Provision for leave pay - current year', group: 'Provisions' }, 'leave_pay'],
    ['wear & tear', { description: 'Fixed assets - wear & tear', group: 'Fixed assets' }, 'fixed_assets'],
    ['group text counts', { description: 'Accounting Profit/Loss on sale of assets', group: 'Fixed assets' }, 'fixed_assets'],
    ['no category', { description: 'ETI received', group: 'Permanent differences' }, ''],
    ['plain substring, no word boundaries', { description: 'Protective wear for staff' }, 'fixed_assets'],
    ['"__none__" unlinks whatever the texts', { description: 'Provision for leave pay', deferredLinkKey: '__none__' }, ''],
    ['an empty stored key is inferred', { description: 'Provision for leave pay', deferredLinkKey: '' }, 'leave_pay'],
    ['a stored catalogue key wins over the texts', { description: 'Fines and penalties', deferredLinkKey: 'leave_pay' }, 'leave_pay'],
    ['a key outside the catalogue is inferred', { description: 'Prepaid expenses', deferredLinkKey: 'prepaids' }, 'prepaid_expenses'],
    ['a null stored key is inferred', { description: 'Impairment of debtors', deferredLinkKey: null }, 'impairments'],
    ['catalogue entries use their own key name', { label: 'Something', deferred_link_key: 'leases' }, 'leases'],
    ['only the first present key name is read', { deferredLinkKey: 'bogus', deferred_link_key: 'leases', description: 'x' }, ''],
    ['catalogue entries count their label', { label: 'Section 24C allowance - current year' }, 'future_expenditure'],
    ['subcategory and option label count', { optionLabel: 'Other', subcategory: 'Right-of-use asset' }, 'leases'],
    ['no texts at all', {}, ''],
    ['not a record', null, ''],
    ['a list', ['leave pay'], ''],
  ])('%s', (_case, row, expected) => {
    expect(deferredLinkKeyOf(row)).toBe(expected);
  });
});

// The default temporary rows of a new workbook, with the ids a stored workbook gives them.
const DEFAULT_TEMPORARY_ROWS = [
  ['Fixed assets - Excluding Bearer plants', 'Fixed assets'],
  ['Fixed assets - Depreciation', 'Fixed assets'],
  ['Fixed assets - wear & tear', 'Fixed assets'],
  ['Donations carried forward utilised in current year', 'Other'],
  ['Assets written off', 'Fixed assets'],
  ['Accounting Profit/Loss on sale of assets', 'Fixed assets'],
  ['Recoupment', 'Fixed assets'],
  ['Scrapping allowance', 'Fixed assets'],
  ['Fixed assets - Bearer plants', 'Fixed assets'],
  ['Amortisation', 'Fixed assets'],
  ['Fair value adjustment - IFRS', 'Other'],
  ['Impairment losses and reversals', 'Other'],
  ['Provisions', 'Provisions'],
  ['Provision for leave pay - previous year', 'Provisions'],
  ['Provision for leave pay - current year', 'Provisions'],
  ['Consumables under inventory', 'Consumables'],
  ['Consumables stores - Previous year', 'Consumables'],
  ['Consumables stores - Current year', 'Consumables'],
  ['Doubtful debts allowance - previous year', 'Receivables'],
  ['Doubtful debts allowance - current year', 'Receivables'],
].map(([description, group], index) => ({ id: `row-${index}`, description, group, amount: 0 }));

describe('rememberedLinkKeys', () => {
  it('classifies like deferredLinkKeyOf and keeps the first answer for a row', () => {
    const linkKeyOf = rememberedLinkKeys();
    const row = { description: 'Provision for leave pay' };
    expect(linkKeyOf(row)).toBe('leave_pay');
    row.description = 'Sundry';
    expect(linkKeyOf(row)).toBe('leave_pay');
    expect(rememberedLinkKeys()(row)).toBe('');
    expect(linkKeyOf({})).toBe('');
  });
});

describe('linkedTemporaryGroup', () => {
  it('a catalogue key gathers every row of its category, the first as anchor', () => {
    const group = linkedTemporaryGroup('consumable_stores', DEFAULT_TEMPORARY_ROWS);
    expect(group.members.map((row) => row.description)).toEqual([
      'Consumables under inventory',
      'Consumables stores - Previous year',
      'Consumables stores - Current year',
    ]);
    expect(group.anchor).toBe(group.members[0]);
    expect(group.groupKey).toBe('consumable_stores');
    expect(group.groupLabel).toBe('Consumable stores');
  });

  it('a row id gathers that row and every row of its category, anchored on it', () => {
    const group = linkedTemporaryGroup('row-14', DEFAULT_TEMPORARY_ROWS);
    expect(group.anchor?.description).toBe('Provision for leave pay - current year');
    expect(group.members.map((row) => row.id)).toEqual(['row-13', 'row-14']);
    expect(group).toMatchObject({ groupKey: 'leave_pay', groupLabel: 'Provision for leave pay' });
  });

  it('a row without a category is its group alone', () => {
    const rows = [...DEFAULT_TEMPORARY_ROWS, { id: 'odd', description: 'Sundry timing item', group: 'General', amount: 5 }];
    const group = linkedTemporaryGroup('odd', rows);
    expect(group.members).toEqual([rows[rows.length - 1]]);
    expect(group.anchor).toBe(rows[rows.length - 1]);
    expect(group).toMatchObject({ groupKey: '', groupLabel: '' });
  });

  it('hands out its own list of members', () => {
    linkedTemporaryGroup('leave_pay', DEFAULT_TEMPORARY_ROWS).members.length = 0;
    expect(linkedTemporaryGroup('leave_pay', DEFAULT_TEMPORARY_ROWS).members).toHaveLength(2);
  });

  it('an unknown id finds nothing', () => {
    expect(linkedTemporaryGroup('missing', DEFAULT_TEMPORARY_ROWS)).toEqual({ anchor: undefined, members: [], groupKey: '', groupLabel: '' });
  });

  it('a catalogue key with no rows has no anchor but keeps its label', () => {
    expect(linkedTemporaryGroup('leases', DEFAULT_TEMPORARY_ROWS)).toEqual({ anchor: undefined, members: [], groupKey: 'leases', groupLabel: 'Leases (IFRS 16)' });
  });
});

describe('signReviewWarning', () => {
  // A generated line's figure is its calculated amount; a stored row without one counts its amount.
  const review = (label: string, amount: number, extra: Record<string, unknown> = {}) => {
    const row = readAdjustmentRow({ description: label, amount, ...extra });
    const calculated = extra.calculatedAmount;
    return signReviewWarning({ ...row, calculatedAmount: calculated === null || calculated === undefined ? row.amount : toAmount(calculated) });
  };

  it.each([
    // [rule, label, amount that warns, amount that does not, text]
    [1, 'Fines and penalties', -25000, 25000, 'Please review: fines and penalties are usually added back, so a negative value is unusual.'],
    [2, 'ETI received', 10, -10, 'Please review: ETI received is usually deducted from taxable income if included in accounting profit, so a positive value is unusual.'],
    [3, 'Fixed assets - Depreciation', -10, 10, 'Please review: accounting depreciation is usually added back, so a negative value is unusual.'],
    [3, 'Fixed asset depreciation', -10, 10, 'Please review: accounting depreciation is usually added back, so a negative value is unusual.'],
    [4, 'Amortisation', -10, 10, 'Please review: accounting depreciation/amortisation is usually added back, so a negative value is unusual.'],
    [4, 'Amortization of software', -10, 10, 'Please review: accounting depreciation/amortisation is usually added back, so a negative value is unusual.'],
    [5, 'General wear and tear', 10, -10, 'Please review: wear-and-tear allowances are usually deductions, so a positive value is unusual.'],
    [5, 'Fixed assets - wear & tear depreciation', 10, -10, 'Please review: wear-and-tear allowances are usually deductions, so a positive value is unusual.'],
    [
      6,
      'Impairment losses and reversals',
      -10,
      10,
      'Please review: accounting impairments are usually added back, so a negative value is unusual. If this reverses a previously added-back impairment, a negative value is expected and this warning can be noted.',
    ],
    [7, 'Recoupment', -10, 10, 'Please review: recoupments are usually added back, so a negative value is unusual.'],
    [8, 'Scrapping allowance', 10, -10, 'Please review: scrapping allowances are usually deductions, so a positive value is unusual.'],
    [9, 'Solar PV allowance', 10, -10, 'Please review: tax allowances of this type are usually deductions, so a positive value is unusual.'],
    [9, 'Capital development - unlimited', 10, -10, 'Please review: tax allowances of this type are usually deductions, so a positive value is unusual.'],
    [
      10,
      'Provisions and accruals',
      -10,
      10,
      'Please review: accounting provisions are usually added back until incurred for tax, so a negative value is unusual. If this reverses a prior-year provision already added back, a negative value is expected and this warning can be noted.',
    ],
    [
      11,
      'Income received in advance',
      -10,
      10,
      'Please review: income taxed on receipt is usually added back when deferred in the accounts, so a negative value is unusual. If this reverses a prior-year add-back now earned in the accounts, a negative value is expected and this warning can be noted.',
    ],
    [12, 'Provision for leave pay - previous year', 90000, -90000, 'Please review: prior-year leave pay provisions are usually deducted/reversed, so a positive value is unusual.'],
    [13, 'Provision for leave pay - current year', -10, 10, 'Please review: current-year leave pay provisions are usually added back, so a negative value is unusual.'],
    [13, 'Provision for leave pay', -5000, 5000, 'Please review: current-year leave pay provisions are usually added back, so a negative value is unusual.'],
    [14, 'Consumable stores - previous year', -10, 10, 'Please review: prior-year consumable stores are usually added back/reversed, so a negative value is unusual.'],
    [15, 'Consumable stores - current year', 10, -10, 'Please review: current-year consumable stores are usually deducted, so a positive value is unusual.'],
    [16, 'Doubtful debts allowance - previous year', -10, 10, 'Please review: the prior-year doubtful debts allowance is added back in full, so a negative value is unusual.'],
    [17, 'Doubtful debts allowance - current year', 10, -10, 'Please review: the current-year doubtful debts allowance is a deduction, so a positive value is unusual.'],
    [18, 'Section 24C allowance - previous year', -10, 10, 'Please review: the prior-year section 24C allowance is added back in full, so a negative value is unusual.'],
    [19, 'Section 24C allowance - current year', 10, -10, 'Please review: the current-year section 24C allowance is a deduction, so a positive value is unusual.'],
    [20, 'SARS interest and penalties', -10, 10, 'Please review: SARS interest and penalties are not deductible and are usually added back, so a negative value is unusual.'],
  ])('rule %i: %s', (_rule, label, warns, fine, text) => {
    expect(review(label, warns)).toBe(text);
    expect(review(label, fine)).toBe('');
  });

  it('a matching label rule decides alone, whatever the direction', () => {
    expect(review('Fines and penalties', 25000, { direction: 'Deduction' })).toBe('');
    expect(review('Fines and penalties', -25000, { direction: 'Deduction' })).toBe(
      'Please review: fines and penalties are usually added back, so a negative value is unusual.',
    );
  });

  it.each([
    ['Add-back', -10000, DIRECTION_SIGN_WARNING],
    ['Add-back', 10000, ''],
    ['Deduction', 10000, DIRECTION_SIGN_WARNING],
    ['Deduction', -10000, ''],
    ['Add-back and deduction', -10000, ''],
    ['Timing difference', -10000, ''],
    ['Balance item / none', 10000, ''],
    ['', -10000, ''],
  ])('without a label rule the direction %j with %s decides', (direction, amount, expected) => {
    expect(review('Donations', amount, { direction })).toBe(expected);
  });

  it.each([
    [0.01, ''],
    [-0.01, ''],
    [0.02, DIRECTION_SIGN_WARNING],
  ])('an amount of %s is zero within a cent', (amount, expected) => {
    expect(review('Sundry', amount, { direction: 'Deduction' })).toBe(expected);
  });

  it('judges the option label when there is one, and the calculated amount before the amount', () => {
    expect(review('Fines and penalties', -25000, { optionLabel: 'Other' })).toBe('');
    expect(review('Fines and penalties', -25000, { optionLabel: 'Other', direction: 'Add-back' })).toBe(DIRECTION_SIGN_WARNING);
    expect(review('Fines and penalties', 25000, { calculatedAmount: -25000 })).not.toBe('');
    expect(review('Fines and penalties', -25000, { calculatedAmount: null })).not.toBe('');
    expect(review('Provision for leave pay - opening', -5000)).toBe('');
  });
});
