// The first version of the document (one client, hand-entered period figures, no
// financial year) becomes one custom client of the current store. Old periods whose
// dates or amounts cannot be trusted are set aside unchanged as quarantined evidence;
// every migrated figure is marked as lacking a source PDF.
import { createAnnualReconciliation, createEmptyBooksFigures, createEmptyVat201Values, createVatClient, createVatPeriod } from './factories.ts';
import type { PeriodType, Vat201Source, VatPeriod } from './records.ts';
import { finiteNumber as finite, isStoredRecord, type StoredJson, type StoredMember, type StoredRecord } from '@tolvar/web/storedJson.ts';

export const LEGACY_V1_SOURCE_WARNING =
  'Migrated from a V1 manual VAT period without source-PDF provenance. Verify the values against the VAT201 or replace this source.';
export const LEGACY_V1_SOURCE_FILE_NAME = 'Legacy V1 manual entry (no PDF provenance)';
export const LEGACY_V1_NOTES = [
  'Legacy V1 migration review: V1 had no client financial-year configuration, so this custom FY container uses the latest valid period end only to keep the old periods accessible.',
  'V1 VAT figures were manual entries without source-PDF provenance. Verify or replace each migrated source before relying on the annual working paper.',
] as const;
export const quarantineNote = (count: number) =>
  `${count} legacy period(s) had invalid or ambiguous dates/amounts and remain quarantined in client migration evidence.`;

const AMOUNT_KEYS = ['vat201Output', 'vat201Input', 'vat201Net', 'booksOutput', 'booksInput', 'booksNet', 'paymentsRefunds'] as const;

const text = (value: StoredMember) => (typeof value === 'string' ? value : '');

/** "YYYY-MM-DD" naming a day that exists, in the years 0100 and later. */
function isLegacyDate(value: StoredMember): value is string {
  if (typeof value !== 'string' || !/^\d{4}-\d{2}-\d{2}$/.test(value)) return false;
  const [year, month, day] = value.split('-').map(Number) as [number, number, number];
  if (year < 100) return false;
  const date = new Date(Date.UTC(year, month - 1, day));
  return date.getUTCFullYear() === year && date.getUTCMonth() === month - 1 && date.getUTCDate() === day;
}

export function migrateV1Period(old: StoredMember, importedAt: string): VatPeriod | null {
  if (!isStoredRecord(old)) return null;
  const { startDate, endDate } = old;
  if (!isLegacyDate(startDate) || !isLegacyDate(endDate) || startDate > endDate) return null;
  const amountsSound = AMOUNT_KEYS.every((key) => old[key] === undefined || old[key] === null || finite(old[key]) !== null);
  if (!amountsSound) return null;
  const code = endDate.slice(0, 4) + endDate.slice(5, 7);
  const oldType = text(old.periodType);
  const periodType: PeriodType = oldType === 'monthly' || oldType === 'bi-monthly' || oldType === 'custom' ? oldType : 'custom';
  const fresh = createVatPeriod(code, periodType);
  const id = typeof old.id === 'string' && old.id.trim() !== '' ? old.id : fresh.id;
  const vat201 = {
    ...createEmptyVat201Values(),
    totalOutputTaxBox13: finite(old.vat201Output),
    totalInputTaxBox19: finite(old.vat201Input),
    vatPayableRefundableBox20: finite(old.vat201Net),
    taxPeriod: code,
  };
  const carriesValues = [vat201.totalOutputTaxBox13, vat201.totalInputTaxBox19, vat201.vatPayableRefundableBox20].some((v) => v !== null);
  const paymentsRefunds = finite(old.paymentsRefunds);
  const noteLines: string[] = [];
  if (text(old.explanation) !== '') noteLines.push(`Legacy explanation: ${text(old.explanation)}`);
  if (text(old.reviewerNote) !== '') noteLines.push(`Legacy reviewer note: ${text(old.reviewerNote)}`);
  if (paymentsRefunds !== null) noteLines.push(`Legacy payments/refunds control (signed): ${String(paymentsRefunds)}`);
  const notes = noteLines.join('\n');
  const sourceId = `legacy-v1-source-${id}`;
  const source: Vat201Source = {
    id: sourceId,
    sourceFileName: LEGACY_V1_SOURCE_FILE_NAME,
    sourceVatNumber: null,
    sourcePeriod: code,
    importedAt,
    parsedValues: vat201,
    parserWarnings: [LEGACY_V1_SOURCE_WARNING],
    parserConfidence: 'low',
    actionBy: null,
    acceptedVatNumberMismatch: false,
    acceptedPeriodMismatch: false,
    acceptedWarnings: [],
    acceptedAt: null,
    active: true,
    supersededAt: null,
    supersededBySourceId: null,
    replacementReason: null,
  };
  return {
    ...fresh,
    id,
    periodStart: startDate,
    periodEnd: endDate,
    vat201,
    books: {
      ...createEmptyBooksFigures(),
      booksOutputVat: finite(old.booksOutput),
      booksInputVat: finite(old.booksInput),
      booksNetVat: finite(old.booksNet),
      notes,
    },
    notes,
    reconItems: [],
    vat201ManualOverrides: [],
    legacyMigrationEvidence: {
      sourceVersion: 1,
      originalPeriodLabel: text(old.periodLabel),
      originalPeriodType: oldType,
      originalStatus: text(old.status),
      paymentsRefunds,
      explanation: text(old.explanation),
      reviewerNote: text(old.reviewerNote),
    },
    ...(carriesValues
      ? {
          vat201Imported: true,
          vat201SourceFileName: LEGACY_V1_SOURCE_FILE_NAME,
          vat201ImportWarnings: [LEGACY_V1_SOURCE_WARNING],
          vat201ManuallyEdited: true,
          vat201ActiveSourceId: sourceId,
          vat201Sources: [source],
          status: 'Review required' as const,
        }
      : {
          vat201Imported: false,
          vat201SourceFileName: null,
          vat201ImportWarnings: [],
          vat201ManuallyEdited: false,
          vat201ActiveSourceId: null,
          vat201Sources: [],
          status: 'Incomplete' as const,
        }),
  };
}

/** The version 2 document holding the one migrated client; the caller normalises it like any stored one. */
export function migrateV1Document(old: StoredRecord, now: string): StoredRecord {
  const importedAt = typeof old.updatedAt === 'string' ? old.updatedAt : now;
  const kept: VatPeriod[] = [];
  const quarantined: StoredJson[] = [];
  for (const period of Array.isArray(old.periods) ? old.periods : []) {
    const migrated = migrateV1Period(period, importedAt);
    if (migrated) kept.push(migrated);
    else quarantined.push(period);
  }
  let latest: VatPeriod | null = null;
  for (const period of kept) if (!latest || period.periodEnd >= latest.periodEnd) latest = period;
  const financialYear = latest ? Number(latest.periodEnd.slice(0, 4)) : new Date(now).getFullYear();
  const financialYearEndMonth = latest ? Number(latest.periodEnd.slice(5, 7)) : 2;
  const notes = [...LEGACY_V1_NOTES, ...(quarantined.length > 0 ? [quarantineNote(quarantined.length)] : [])].join('\n');
  const annualReconciliation = { ...createAnnualReconciliation(importedAt), notes };
  const client = createVatClient({
    clientName: text(old.clientName),
    vatNumber: text(old.vatNumber),
    financialYear,
    financialYearEndMonth,
    periodType: 'custom',
    periods: kept,
    annualReconciliation,
    legacyMigrationEvidence: {
      sourceVersion: 1,
      sourceUpdatedAt: typeof old.updatedAt === 'string' ? old.updatedAt : null,
      scopeReviewRequired: true,
      quarantinedPeriods: quarantined,
    },
    updatedAt: importedAt,
  });
  return {
    version: 2,
    // The client is one this version made: plain records, texts, numbers and flags.
    clients: [client as object as StoredJson],
    activeClientId: client.id,
    updatedAt: typeof old.updatedAt === 'string' && old.updatedAt !== '' ? old.updatedAt : now,
  };
}
