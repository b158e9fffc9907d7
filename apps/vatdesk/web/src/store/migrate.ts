// Whatever the state file held, as a current store: a version 2 document normalised
// (defaults filled in, older VAT201 forms repaired, the annual record and the statement
// evidence rebuilt from what is valid), a version 1 document migrated, anything else a
// new empty store. Throws, so that nothing is saved over the file, when a stored list
// holds an empty entry or is no list at all.
import { normaliseSarsAccountEvidence } from '../statement/wellFormed.ts';
import { normaliseAnnualReconciliation } from './annualNormalise.ts';
import { createEmptyBooksFigures, createEmptyVat201Values, createVatWorkbookStore } from './factories.ts';
import { nowTimestamp } from './ids.ts';
import { migrateV1Document } from './migrateV1.ts';
import type { VatClient, VatPeriod, VatWorkbookStore } from './records.ts';
import { isNonEmptyText as nonEmptyText, isStoredObject, isStoredRecord, type StoredJson, type StoredMember, type StoredRecord } from '@tolvar/web/storedJson.ts';

export const LEGACY_VAT201_SOURCE_FILE_NAME = 'Legacy VAT201 source';

const absent = (value: StoredMember) => value === undefined || value === null || value === '';

/** The members of a stored record; a list's are its entries by position, any other value has none. */
const membersOf = (value: StoredMember): StoredRecord =>
  Array.isArray(value) ? Object.fromEntries(Object.entries(value)) : isStoredRecord(value) ? value : {};

const capitalised = (text: string) => text.charAt(0).toUpperCase() + text.slice(1);

/**
 * The entries of a stored list: missing, null, false, zero and the empty text are an empty
 * list; another value that is no list, or a null entry, throws with where it stands.
 */
function entries(value: StoredMember, list: string, entry: (position: number) => string): StoredRecord[] {
  let stored: StoredJson[];
  if (Array.isArray(value)) stored = value;
  else if (value === undefined || value === null || value === false || value === 0 || value === '') stored = [];
  else throw new Error(`${capitalised(list)} are not a list.`);
  return stored.map((item, index) => {
    if (item === null) throw new Error(`${capitalised(entry(index + 1))} is empty.`);
    return membersOf(item);
  });
}

export function migrateVatWorkbookStore(document: unknown): VatWorkbookStore {
  // What the bridge delivers is parsed JSON; from here on it is read as such.
  const value = document as StoredJson;
  if (!isStoredObject(value)) return createVatWorkbookStore();
  if (Array.isArray(value)) return createVatWorkbookStore();
  if (value.version === 2 && Array.isArray(value.clients)) return normaliseVersion2(value);
  if (typeof value.clientName === 'string' || typeof value.vatNumber === 'string') {
    return normaliseVersion2(migrateV1Document(value, nowTimestamp()));
  }
  return createVatWorkbookStore();
}

function normaliseVersion2(document: StoredRecord): VatWorkbookStore {
  const clients = entries(document.clients, 'the stored clients', (n) => `stored client ${n}`).map(normaliseClient);
  return {
    version: 2,
    clients,
    activeClientId: typeof document.activeClientId === 'string' ? document.activeClientId : (document.activeClientId as null | undefined) ?? null,
    updatedAt: nonEmptyText(document.updatedAt) ? document.updatedAt : nowTimestamp(),
  };
}

function normaliseClient(client: StoredRecord, index: number): VatClient {
  const where = `client ${index + 1}`;
  const clientTime = nonEmptyText(client.updatedAt) ? client.updatedAt : null;
  return {
    ...client,
    annualReconciliation: normaliseAnnualReconciliation(client),
    sarsAccountEvidence: normaliseSarsAccountEvidence(client.sarsAccountEvidence),
    periods: entries(client.periods, `the periods of stored ${where}`, (n) => `stored period ${n} of ${where}`).map((period, i) =>
      normalisePeriod(period, clientTime, `period ${i + 1} of ${where}`),
    ),
  } as unknown as VatClient;
}

function normalisePeriod(period: StoredRecord, clientTime: string | null, where: string): VatPeriod {
  const at = () => clientTime ?? nowTimestamp();
  const reconItems = entries(period.reconItems, `the reconciling items of stored ${where}`, (n) => `stored reconciling item ${n} of ${where}`).map((item) => {
    const createdAt = nonEmptyText(item.createdAt) ? item.createdAt : at();
    return {
      ...item,
      sourceReference: nonEmptyText(item.sourceReference) ? item.sourceReference : '',
      actionBy: item.actionBy === undefined || item.actionBy === null ? 'Local user' : item.actionBy,
      createdAt,
      resolvedAt:
        item.resolvedAt !== undefined && item.resolvedAt !== null
          ? item.resolvedAt
          : item.resolved === true
            ? nonEmptyText(item.createdAt) ? item.createdAt : at()
            : null,
    };
  });
  const overrides = entries(period.vat201ManualOverrides, `the VAT201 overrides of stored ${where}`, (n) => `stored VAT201 override ${n} of ${where}`).map((override) => ({
    ...override,
    sourceId: nonEmptyText(override.sourceId) ? override.sourceId : null,
  }));
  const storedBooks = membersOf(period.books);
  const books = {
    ...createEmptyBooksFigures(),
    ...storedBooks,
    adjustments: Array.isArray(storedBooks.adjustments) ? storedBooks.adjustments : [],
  };
  const vat201 = { ...createEmptyVat201Values(), ...membersOf(period.vat201) };
  const warnings = Array.isArray(period.vat201ImportWarnings) ? period.vat201ImportWarnings : [];
  const imported = period.vat201Imported === true;
  const storedSources = Array.isArray(period.vat201Sources) ? period.vat201Sources : [];
  const legacyId = `legacy-source-${String(period.id)}`;
  const sources =
    storedSources.length > 0
      ? storedSources
      : imported
        ? [
            {
              id: legacyId,
              sourceFileName: nonEmptyText(period.vat201SourceFileName) ? period.vat201SourceFileName : LEGACY_VAT201_SOURCE_FILE_NAME,
              sourceVatNumber: absent(vat201.vatNumber) ? null : vat201.vatNumber,
              sourcePeriod: absent(vat201.taxPeriod) ? (period.periodCode ?? null) : vat201.taxPeriod,
              importedAt: at(),
              parsedValues: vat201,
              parserWarnings: warnings,
              parserConfidence: warnings.length > 0 ? 'low' : 'medium',
              actionBy: null,
              acceptedVatNumberMismatch: false,
              acceptedPeriodMismatch: false,
              acceptedWarnings: [],
              acceptedAt: null,
              active: true,
              supersededAt: null,
              supersededBySourceId: null,
              replacementReason: null,
            },
          ]
        : [];
  return {
    ...period,
    vat201ManuallyEdited: Boolean(period.vat201ManuallyEdited),
    vat201ImportWarnings: warnings,
    reconItems,
    books,
    vat201,
    vat201ActiveSourceId: nonEmptyText(period.vat201ActiveSourceId) ? period.vat201ActiveSourceId : imported ? legacyId : null,
    vat201Sources: sources,
    vat201ManualOverrides: overrides,
  } as unknown as VatPeriod;
}
