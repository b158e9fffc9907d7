// Rules on difference rows: the deferred-link categories that tie temporary differences
// to deferred tax schedule rows, a row's link key, the group a schedule row's link
// names, and the "Please review" warning when a row's sign runs against its label or
// its direction. Rows are positive for an add-back and negative for a deduction.

import { AMOUNT_TOLERANCE } from './amounts.ts';

// The texts a row or a difference catalogue entry is classified by.
export interface LinkTexts {
  deferredLinkKey?: string;
  deferred_link_key?: string;
  description?: string;
  optionLabel?: string;
  label?: string;
  subcategory?: string;
  group?: string;
}

// The texts and direction a row's sign is judged by.
export interface SignTexts {
  optionLabel?: string;
  description?: string;
  direction?: string;
}

export interface DeferredLinkCategory {
  key: string;
  label: string;
  terms: readonly string[];
}

// In this order: the first category with a matching term wins.
export const DEFERRED_LINK_CATALOGUE: readonly DeferredLinkCategory[] = [
  {
    key: 'fixed_assets',
    label: 'Fixed Assets',
    terms: [
      'fixed asset', 'fixed assets', 'wear', 'tear', 'depreciation', 'recoupment', 'scrapping', 'asset written off',
      'assets written off', 'amortisation', 'farming machinery', 'exempt grant funded asset', 'capital allowance', '11(o)',
      'solar pv',
    ],
  },
  { key: 'leave_pay', label: 'Provision for leave pay', terms: ['leave pay'] },
  { key: 'consumable_stores', label: 'Consumable stores', terms: ['consumable', 'consumables'] },
  { key: 'capital_development', label: 'Capital development', terms: ['capital development', 'farming development'] },
  { key: 'assessed_loss', label: 'Assessed loss', terms: ['assessed loss'] },
  { key: 'donations_carried_forward', label: 'Donations carried forward', terms: ['donations carried forward', 'donation carried forward'] },
  { key: 'prepaid_expenses', label: 'Prepaid expenses', terms: ['prepaid expenses', 'prepaid expense', 'prepayment'] },
  { key: 'doubtful_debts', label: 'Doubtful debts allowance', terms: ['doubtful debt', 'doubtful debts'] },
  { key: 'future_expenditure', label: 'Future expenditure allowance (s24C)', terms: ['24c', 'future expenditure'] },
  {
    key: 'leases',
    label: 'Leases (IFRS 16)',
    terms: ['ifrs 16', 'right-of-use', 'right of use', 'lease liabilit', 'lease payment', 'lease interest', 'leases'],
  },
  { key: 'provisions', label: 'Provisions and accruals', terms: ['provisions and accruals', 'provision'] },
  { key: 'income_in_advance', label: 'Income received in advance', terms: ['income received in advance', 'income in advance'] },
  { key: 'impairments', label: 'Impairments', terms: ['impairment'] },
  {
    key: 'biological_assets',
    label: 'Biological assets and produce',
    terms: ['livestock', 'biological', 'harvested produce', 'plantation', 'game livestock'],
  },
  { key: 'fair_value', label: 'Fair value adjustments', terms: ['fair value'] },
];

// The stored link key of a row the preparer took out of its group: no category, whatever
// its texts say.
export const NO_DEFERRED_LINK = '__none__';

const CATEGORY_BY_KEY = new Map(DEFERRED_LINK_CATALOGUE.map((category) => [category.key, category]));

// One pattern per category, its terms as plain alternatives: the same substring test as
// trying each term in turn, about twice as fast over a thousand rows.
const escapeTerm = (term: string) => term.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
const CATEGORY_PATTERNS = DEFERRED_LINK_CATALOGUE.map((category) => ({
  key: category.key,
  pattern: new RegExp(category.terms.map(escapeTerm).join('|')),
}));

export function deferredLinkLabel(key: string): string {
  return CATEGORY_BY_KEY.get(key)?.label ?? '';
}

export function isDeferredLinkKey(value: string): boolean {
  return CATEGORY_BY_KEY.has(value);
}

const STORED_KEY_NAMES = ['deferredLinkKey', 'deferred_link_key'] as const;
const TEXT_NAMES = ['description', 'optionLabel', 'label', 'subcategory', 'group'] as const;

// A row's (or a difference catalogue entry's) link key: the stored key when it is a
// catalogue key, none when it stores "__none__", else the first category whose term
// appears in its texts; the empty text when there is none.
export function deferredLinkKeyOf(row: LinkTexts): string {
  const storedName = STORED_KEY_NAMES.find((name) => row[name] !== undefined);
  if (storedName !== undefined) {
    const stored = row[storedName] ?? '';
    if (stored === NO_DEFERRED_LINK) return '';
    if (CATEGORY_BY_KEY.has(stored)) return stored;
  }
  const texts: string[] = [];
  for (const name of TEXT_NAMES) {
    const text = row[name] ?? '';
    if (text !== '') texts.push(text);
  }
  if (texts.length === 0) return '';
  const haystack = texts.join(' ').toLowerCase();
  for (const category of CATEGORY_PATTERNS) {
    if (category.pattern.test(haystack)) return category.key;
  }
  return '';
}

// `deferredLinkKeyOf` remembered per row object, for one compilation: the current tax
// and the deferred tax's link review then classify each temporary row once.
export function rememberedLinkKeys(): (row: LinkTexts) => string {
  const keys = new WeakMap<object, string>();
  return (row) => {
    let key = keys.get(row);
    if (key === undefined) {
      key = deferredLinkKeyOf(row);
      keys.set(row, key);
    }
    return key;
  };
}

export interface LinkedGroup<Row> {
  anchor?: Row;
  members: Row[];
  groupKey: string;
  groupLabel: string;
}

// The temporary rows with their link keys worked out once, for looking up the group of
// many schedule rows without classifying every row again for each.
export interface TemporaryLinkIndex<Row> {
  // The group's members are the index's own list: callers must not change it.
  groupOf(keyOrId: string): LinkedGroup<Row>;
}

export function indexTemporaryRows<Row extends LinkTexts & { id?: string }>(rows: readonly Row[], linkKeyOf: (row: LinkTexts) => string = deferredLinkKeyOf): TemporaryLinkIndex<Row> {
  const byKey = new Map<string, Row[]>();
  const keyById = new Map<string, { row: Row; key: string }>();
  for (const row of rows) {
    const key = linkKeyOf(row);
    if (key !== '') {
      const members = byKey.get(key);
      if (members) members.push(row);
      else byKey.set(key, [row]);
    }
    if (row.id !== undefined && !keyById.has(row.id)) keyById.set(row.id, { row, key });
  }
  const categoryGroup = (key: string, anchor?: Row): LinkedGroup<Row> => {
    const members = byKey.get(key) ?? [];
    return { anchor: anchor ?? members[0], members, groupKey: key, groupLabel: deferredLinkLabel(key) };
  };
  return {
    groupOf(keyOrId) {
      if (CATEGORY_BY_KEY.has(keyOrId)) return categoryGroup(keyOrId);
      const found = keyById.get(keyOrId);
      if (!found) return { members: [], groupKey: '', groupLabel: '' };
      if (found.key !== '') return categoryGroup(found.key, found.row);
      return { anchor: found.row, members: [found.row], groupKey: '', groupLabel: '' };
    },
  };
}

// The temporary rows a schedule row's link names: a whole category by its key, or one
// row by its id together with every row of that row's category.
export function linkedTemporaryGroup<Row extends LinkTexts & { id?: string }>(keyOrId: string, rows: readonly Row[]): LinkedGroup<Row> {
  const group = indexTemporaryRows(rows).groupOf(keyOrId);
  return { ...group, members: [...group.members] };
}

interface SignRule {
  applies(label: string): boolean;
  expectPositive: boolean;
  text: string;
}

const containsAny = (label: string, phrases: readonly string[]) => phrases.some((phrase) => label.includes(phrase));

const SIGN_RULES: readonly SignRule[] = [
  {
    applies: (t) => t.includes('fines and penalties'),
    expectPositive: true,
    text: 'Please review: fines and penalties are usually added back, so a negative value is unusual.',
  },
  {
    applies: (t) => t.includes('eti received'),
    expectPositive: false,
    text: 'Please review: ETI received is usually deducted from taxable income if included in accounting profit, so a positive value is unusual.',
  },
  {
    applies: (t) => containsAny(t, ['fixed asset depreciation', 'fixed assets - depreciation']),
    expectPositive: true,
    text: 'Please review: accounting depreciation is usually added back, so a negative value is unusual.',
  },
  {
    applies: (t) => containsAny(t, ['depreciation', 'amortisation', 'amortization']) && !containsAny(t, ['tax depreciation', 'wear']),
    expectPositive: true,
    text: 'Please review: accounting depreciation/amortisation is usually added back, so a negative value is unusual.',
  },
  {
    applies: (t) => containsAny(t, ['general wear and tear', 'wear & tear', 'wear and tear']),
    expectPositive: false,
    text: 'Please review: wear-and-tear allowances are usually deductions, so a positive value is unusual.',
  },
  {
    applies: (t) => t.includes('impairment'),
    expectPositive: true,
    text:
      'Please review: accounting impairments are usually added back, so a negative value is unusual. ' +
      'If this reverses a previously added-back impairment, a negative value is expected and this warning can be noted.',
  },
  {
    applies: (t) => t.includes('recoupment'),
    expectPositive: true,
    text: 'Please review: recoupments are usually added back, so a negative value is unusual.',
  },
  {
    applies: (t) => t.includes('scrapping allowance'),
    expectPositive: false,
    text: 'Please review: scrapping allowances are usually deductions, so a positive value is unusual.',
  },
  {
    applies: (t) => containsAny(t, ['farming machinery', 'solar pv', 'capital development - limited', 'capital development - unlimited']),
    expectPositive: false,
    text: 'Please review: tax allowances of this type are usually deductions, so a positive value is unusual.',
  },
  {
    applies: (t) => t.includes('provisions and accruals'),
    expectPositive: true,
    text:
      'Please review: accounting provisions are usually added back until incurred for tax, so a negative value is unusual. ' +
      'If this reverses a prior-year provision already added back, a negative value is expected and this warning can be noted.',
  },
  {
    applies: (t) => t.includes('income received in advance'),
    expectPositive: true,
    text:
      'Please review: income taxed on receipt is usually added back when deferred in the accounts, so a negative value is unusual. ' +
      'If this reverses a prior-year add-back now earned in the accounts, a negative value is expected and this warning can be noted.',
  },
  {
    applies: (t) => t.includes('provision for leave pay - previous year'),
    expectPositive: false,
    text: 'Please review: prior-year leave pay provisions are usually deducted/reversed, so a positive value is unusual.',
  },
  {
    applies: (t) => t.includes('provision for leave pay - current year') || t === 'provision for leave pay',
    expectPositive: true,
    text: 'Please review: current-year leave pay provisions are usually added back, so a negative value is unusual.',
  },
  {
    applies: (t) => t.includes('consumable') && t.includes('previous year'),
    expectPositive: true,
    text: 'Please review: prior-year consumable stores are usually added back/reversed, so a negative value is unusual.',
  },
  {
    applies: (t) => t.includes('consumable') && t.includes('current year'),
    expectPositive: false,
    text: 'Please review: current-year consumable stores are usually deducted, so a positive value is unusual.',
  },
  {
    applies: (t) => t.includes('doubtful debts') && t.includes('previous year'),
    expectPositive: true,
    text: 'Please review: the prior-year doubtful debts allowance is added back in full, so a negative value is unusual.',
  },
  {
    applies: (t) => t.includes('doubtful debts') && t.includes('current year'),
    expectPositive: false,
    text: 'Please review: the current-year doubtful debts allowance is a deduction, so a positive value is unusual.',
  },
  {
    applies: (t) => t.includes('24c') && t.includes('previous year'),
    expectPositive: true,
    text: 'Please review: the prior-year section 24C allowance is added back in full, so a negative value is unusual.',
  },
  {
    applies: (t) => t.includes('24c') && t.includes('current year'),
    expectPositive: false,
    text: 'Please review: the current-year section 24C allowance is a deduction, so a positive value is unusual.',
  },
  {
    applies: (t) => t.includes('sars interest and penalties'),
    expectPositive: true,
    text: 'Please review: SARS interest and penalties are not deductible and are usually added back, so a negative value is unusual.',
  },
];

export const DIRECTION_SIGN_WARNING = 'Please review: the sign does not match the selected tax treatment.';

// The warning when the row's amount has the other sign than its label (first matching
// rule) or, without a matching rule, its direction leads one to expect; else "".
export function signReviewWarning(row: SignTexts & { calculatedAmount: number }): string {
  return signWarningFor(row, row.calculatedAmount);
}

// The same judgement of a row's texts and direction for a given amount.
export function signWarningFor(row: SignTexts, amount: number): string {
  if (Math.abs(amount) <= AMOUNT_TOLERANCE) return '';
  const optionLabel = (row.optionLabel ?? '').toLowerCase();
  const label = optionLabel !== '' ? optionLabel : (row.description ?? '').toLowerCase();
  let expectPositive: boolean | undefined;
  let text = DIRECTION_SIGN_WARNING;
  const rule = SIGN_RULES.find((candidate) => candidate.applies(label));
  if (rule) {
    expectPositive = rule.expectPositive;
    text = rule.text;
  } else {
    const direction = (row.direction ?? '').toLowerCase();
    const addBack = direction.includes('add-back');
    const deduction = direction.includes('deduction');
    if (addBack && !deduction) expectPositive = true;
    else if (deduction && !addBack) expectPositive = false;
  }
  if (expectPositive === undefined) return '';
  return amount > 0 === expectPositive ? '' : text;
}
