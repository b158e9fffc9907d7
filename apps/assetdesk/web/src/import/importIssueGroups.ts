// The staging area's problems, grouped by cause, each with what it means and what the
// accountant can do about it.
import { attractsTax } from '../model/assetClasses.ts';
import { isConfirmedRemainingLifeDecision, isPausedMissingDateDecision } from './decisionCodes.ts';
import { IDENTICAL_ROWS_WARNING } from './flagBlockedAndDuplicates.ts';
import type { ImportMode, StagedRow } from './stagedRow.ts';

export type IssueActionId = 'enable-legacy-mode' | 'exclude-rows' | 'clear-import';
export interface IssueGroup {
  id: string;
  title: string;
  count: number;
  severity: 'attention' | 'review';
  explanation: string;
  recommendedAction: string;
  rowIds: string[];
  actions: Array<{ id: IssueActionId; label: string }>;
}

const EXCLUDE = { id: 'exclude-rows', label: 'Exclude these rows from import' } as const;
const hasError = (row: StagedRow, test: (field: string, message: string) => boolean) =>
  row.errors.some((e) => test(e.field, e.message));
const negative = (value: unknown) => typeof value === 'number' && value < 0;
const decided = (row: StagedRow) =>
  isPausedMissingDateDecision(row.parsed.smartCleanerDecision) || isConfirmedRemainingLifeDecision(row.parsed.smartCleanerDecision);

export const MISSING_TAKE_ON_DATES = 'missing-take-on-dates';
export const TAKE_ON_DATE_REQUIRED_PREFIX = 'Take-on date is required when accumulated depreciation';
const isMissingTakeOnDate = (row: StagedRow) => hasError(row, (f, m) => f === 'takeOnDate' && m.startsWith(TAKE_ON_DATE_REQUIRED_PREFIX));
/** A row blocked by an error other than its purchase date: it belongs to that error's group. */
const blockedByOther = (row: StagedRow) => row.errors.some((e) => e.field !== 'purchaseDate');

interface GroupRule {
  id: string;
  title: string;
  severity: 'attention' | 'review';
  claims: boolean;
  explanation: string;
  recommendedAction: string;
  actions: (mode: ImportMode) => IssueGroup['actions'];
  rows: (row: StagedRow) => boolean;
}

const RULES: GroupRule[] = [
  {
    id: 'missing-purchase-dates', title: 'Missing purchase dates', severity: 'attention', claims: true,
    explanation: 'Depreciation and tax calculations may be incomplete until purchase dates are captured.',
    recommendedAction: 'Add purchase dates where available. If the old register does not contain purchase dates, import as legacy assets and flag for review.',
    actions: (mode) => mode === 'strict'
      ? [{ id: 'enable-legacy-mode', label: 'Import without purchase dates and flag for review' }, EXCLUDE]
      : [EXCLUDE],
    rows: (row) => !decided(row) && (
      hasError(row, (f, m) => f === 'purchaseDate' && m === 'Purchase date is required.') ||
      ((row.legacyFlags.includes('missing-purchase-date') || row.legacyFlags.includes('unreadable-purchase-date')) && !blockedByOther(row))),
  },
  {
    id: MISSING_TAKE_ON_DATES, title: 'Missing take-on dates', severity: 'attention', claims: true,
    explanation: 'These rows carry opening balances (accumulated depreciation or a carrying amount) but no date those balances apply to, so Tolvar cannot tell from when depreciation continues.',
    recommendedAction: 'Give the file its take-on date (the date of the opening balances, usually the last year end before migration), or add a take-on date column to the source file.',
    actions: () => [EXCLUDE], rows: isMissingTakeOnDate,
  },
  {
    id: 'smart-cleaner-missing-date-decisions', title: 'Zizuv Ivezuda missing-date decisions honoured', severity: 'review', claims: false,
    explanation: 'These rows carry verified Zizuv Ivezuda decisions. Normal Import will not ask for the same decision again.',
    recommendedAction: 'Review the recorded consequence in Register Health after import; no further import decision is required.',
    actions: () => [], rows: decided,
  },
  {
    id: 'negative-amounts', title: 'Negative amounts', severity: 'attention', claims: true,
    explanation: "Negative amounts may represent disposals, write-offs, transfers, reclassifications, or corrections. They should not normally be imported as active assets, and Tolvar's calculation engine cannot yet preserve negative balances without distorting them, so these rows remain blocked.",
    recommendedAction: 'Recommended: clean these rows later through Smart Import Cleaner. If the old register must be preserved, keep the source file and exclude these rows from this import.',
    actions: () => [{ id: 'exclude-rows', label: 'Exclude negative rows' }, { id: 'clear-import', label: 'Cancel and clean file first' }],
    rows: (row) => [row.parsed.cost, row.parsed.residualValue, row.parsed.takeOnAccDepreciation, row.parsed.takeOnAccTaxAllowances].some(negative),
  },
  {
    id: 'ambiguous-dates', title: 'Ambiguous dates', severity: 'attention', claims: true,
    explanation: 'Ambiguous dates can be interpreted differently depending on regional settings. Tolvar never guesses ambiguous dates, in either import mode.',
    recommendedAction: 'Use YYYY-MM-DD in the source file, or fix the dates in the rows below.',
    actions: () => [EXCLUDE], rows: (row) => hasError(row, (_, m) => m.startsWith('Ambiguous date')),
  },
  {
    id: 'invalid-dates', title: 'Unreadable dates', severity: 'attention', claims: true,
    explanation: 'These date values could not be recognised.', recommendedAction: 'Use YYYY-MM-DD or an unambiguous DD/MM/YYYY.',
    actions: () => [EXCLUDE], rows: (row) => hasError(row, (_, m) => m.startsWith('Could not parse')),
  },
  {
    id: 'residual-exceeds-cost', title: 'Residual exceeds cost', severity: 'attention', claims: true,
    explanation: 'Residual value should not normally equal or exceed cost. Tolvar preserves imported values and never corrects them silently, so these rows must be fixed or excluded.',
    recommendedAction: 'Review cost and residual value in the rows below.',
    actions: () => [EXCLUDE], rows: (row) => hasError(row, (f, m) => f === 'residualValue' && m.includes('exceed')),
  },
  {
    id: 'acc-dep-exceeds-cost', title: 'Accumulated depreciation exceeds cost', severity: 'attention', claims: true,
    explanation: 'Take-on accumulated depreciation exceeds original cost. This may indicate an import or legacy-register issue. The calculation engine cannot preserve a negative carrying amount without distorting it, so these rows remain blocked.',
    recommendedAction: 'Review imported accumulated depreciation and cost.',
    actions: () => [EXCLUDE], rows: (row) => hasError(row, (f, m) => f === 'takeOnAccDepreciation' && m.includes('exceeds')),
  },
  {
    id: 'duplicate-like-rows', title: 'Possible duplicate assets', severity: 'attention', claims: true,
    explanation: 'These rows look like duplicate assets based on matching codes, descriptions, classes, references or costs. Tolvar will not import them automatically because that could overstate PPE.',
    recommendedAction: 'Review the source register. If a row is genuinely a separate asset, fix the identifying details before importing it.',
    actions: () => [EXCLUDE], rows: (row) => hasError(row, (f) => f === 'duplicate'),
  },
  {
    id: 'duplicate-rows-accepted', title: 'Identical rows imported', severity: 'review', claims: false,
    explanation: 'These rows are identical to another imported row (same description, class and cost). The cleaned register lists them as separate assets — a register that owns several identical items states each on its own line — so all of them are imported.',
    recommendedAction: 'No action needed when the register genuinely holds identical assets. Exclude a row only if it is the SAME asset listed twice.',
    actions: () => [EXCLUDE], rows: (row) => row.warnings.includes(IDENTICAL_ROWS_WARNING),
  },
  {
    id: 'unknown-category', title: 'Unrecognised asset categories', severity: 'attention', claims: true,
    explanation: 'Tolvar cannot reliably apply depreciation/tax logic to an unknown asset class.',
    recommendedAction: 'Map each asset to a supported class in the row editor.',
    actions: () => [EXCLUDE], rows: (row) => hasError(row, (f) => f === 'assetClass'),
  },
];

const OTHER_ERRORS = {
  id: 'other-errors', title: 'Other blocking issues', severity: 'attention' as const,
  explanation: 'These rows have validation errors not covered by the groups above (for example missing names or costs).',
  recommendedAction: 'Open each row to fix the remaining errors, or exclude the rows.',
};

const REVIEW_RULES: GroupRule[] = [
  {
    id: 'missing-useful-life', title: 'Missing useful life', severity: 'review', claims: false,
    explanation: 'Useful life not provided. Depreciation cannot be calculated until useful life is set.',
    recommendedAction: 'Add useful lives where available, or import and review later via Register Health.',
    actions: () => [], rows: (row) => row.status !== 'error' && row.warnings.some((w) => w.startsWith('Useful life not provided')),
  },
  {
    id: 'missing-lease-term', title: 'Missing lease term on Leasehold Improvements', severity: 'review', claims: false,
    explanation: 'Lease term (years) is not provided. Book depreciation will use the useful life alone and the Section 11(g) tax allowance cannot be calculated until the lease term is set.',
    recommendedAction: 'Add the lease term where available — these assets appear under Register Health review items.',
    actions: () => [], rows: (row) => row.legacyFlags.includes('missing-lease-term'),
  },
  {
    id: 'missing-tax-info', title: 'Missing tax information', severity: 'review', claims: false,
    explanation: 'Tax information is missing. Deferred tax and tax-base reporting may be incomplete until tax treatment is reviewed.',
    recommendedAction: 'Review tax treatment after import — these assets appear under Register Health review items.',
    actions: () => [],
    rows: (row) => row.status !== 'error' && !!row.parsed.assetClass && attractsTax(row.parsed.assetClass) && !row.parsed.taxTreatment,
  },
];

function group(rule: Omit<GroupRule, 'rows' | 'actions' | 'claims'>, actions: IssueGroup['actions'], ids: string[]): IssueGroup {
  return { id: rule.id, title: rule.title, count: ids.length, severity: rule.severity, explanation: rule.explanation, recommendedAction: rule.recommendedAction, rowIds: ids, actions };
}

export function importIssueGroups(rows: readonly StagedRow[], mode: ImportMode): IssueGroup[] {
  const fresh = rows.filter((row) => !row.isUpdate && !row.existingCode);
  const claimed = new Set<string>();
  const groups: IssueGroup[] = [];
  for (const rule of RULES) {
    const ids = fresh.filter(rule.rows).map((row) => row.id);
    if (rule.claims) ids.forEach((id) => claimed.add(id));
    if (ids.length) groups.push(group(rule, rule.actions(mode), ids));
  }
  const others = fresh.filter((row) => row.status === 'error' && !claimed.has(row.id)).map((row) => row.id);
  if (others.length) groups.push(group(OTHER_ERRORS, [EXCLUDE], others));
  for (const rule of REVIEW_RULES) {
    const ids = fresh.filter(rule.rows).map((row) => row.id);
    if (ids.length) groups.push(group(rule, rule.actions(mode), ids));
  }
  return groups;
}
