// A stored annual record read back as a current one: each input a finite number or
// blank, each reconciling item filled in from what is valid, other members dropped.
import { FINANCIAL_STATEMENT_INPUT_KEYS } from '../engine/annual.ts';
import { nowTimestamp } from './ids.ts';
import type { AnnualReconciliation, AnnualReconcilingItem, FinancialStatementInputs } from './records.ts';
import { finiteNumber as finite, isNonEmptyText as nonEmptyText, isStoredRecord, type StoredJson, type StoredMember, type StoredRecord } from '@tolvar/web/storedJson.ts';

export const ANNUAL_ITEM_CATEGORIES = [
  'sales_timing',
  'vat_inclusive_exclusive',
  'zero_rated_classification',
  'exempt_or_non_supply',
  'capital_purchases',
  'non_capital_purchases',
  'prior_period_correction',
  'manual_adjustment',
  'other',
] as const;
export const ANNUAL_ITEM_COMPONENTS = ['sales', 'standard_rated_sales', 'output_vat', 'input_vat', 'other'] as const;
export const ANNUAL_ITEM_SIDES = ['vat201', 'financial_statements', 'both'] as const;

const storedText = (value: StoredMember, fallback: string) => (typeof value === 'string' ? value : fallback);
const allowed = <T extends string>(values: readonly T[], value: StoredMember, fallback: T): T =>
  values.find((option) => option === value) ?? fallback;
const recordOf = (value: StoredMember): StoredRecord => (isStoredRecord(value) ? value : {});

export function normaliseAnnualReconciliation(client: StoredRecord): AnnualReconciliation {
  const stored = recordOf(client.annualReconciliation);
  const reference = nonEmptyText(client.updatedAt) ? client.updatedAt : nowTimestamp();
  const inputs = recordOf(stored.financialStatementInputs);
  const financialStatementInputs = {} as FinancialStatementInputs;
  for (const key of FINANCIAL_STATEMENT_INPUT_KEYS) financialStatementInputs[key] = finite(inputs[key]);
  const reconcilingItems: AnnualReconcilingItem[] = [];
  (Array.isArray(stored.reconcilingItems) ? stored.reconcilingItems : []).forEach((entry: StoredJson, position: number) => {
    if (!isStoredRecord(entry)) return;
    const resolved = entry.resolved === true;
    const createdAt = storedText(entry.createdAt, reference);
    const updatedAt = storedText(entry.updatedAt, createdAt);
    reconcilingItems.push({
      id: typeof entry.id === 'string' && entry.id.trim() !== '' ? entry.id : `annual-normalized-${position}-${reference}`,
      category: allowed(ANNUAL_ITEM_CATEGORIES, entry.category, 'other'),
      component: allowed(ANNUAL_ITEM_COMPONENTS, entry.component, 'other'),
      side: allowed(ANNUAL_ITEM_SIDES, entry.side, 'both'),
      description: storedText(entry.description, ''),
      amount: finite(entry.amount) ?? 0,
      reason: storedText(entry.reason, ''),
      note: storedText(entry.note, ''),
      evidenceReference: storedText(entry.evidenceReference, ''),
      resolved,
      resolvedAt: typeof entry.resolvedAt === 'string' ? entry.resolvedAt : resolved ? updatedAt : null,
      actionBy: storedText(entry.actionBy, 'Local user'),
      createdAt,
      updatedAt,
    });
  });
  return {
    financialStatementInputs,
    reconcilingItems,
    notes: storedText(stored.notes, ''),
    periodScopeConfirmed: stored.periodScopeConfirmed === true,
    periodScopeNote: storedText(stored.periodScopeNote, ''),
    preparationComplete: stored.preparationComplete === true,
    preparedBy: storedText(stored.preparedBy, ''),
    preparedAt: typeof stored.preparedAt === 'string' ? stored.preparedAt : null,
    updatedAt: storedText(stored.updatedAt, reference),
  };
}
