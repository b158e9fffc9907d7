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
import { entrySteps, memberPath, MemberKeeper, type KeptMembers } from './keptMembers.ts';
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

/** A read document: the store the page works on and the stored members it narrowed, which a save writes back. */
export interface ReadVatWorkbook {
  store: VatWorkbookStore;
  kept: KeptMembers;
}

export function migrateVatWorkbookStore(document: StoredJson): VatWorkbookStore {
  return readVatWorkbook(document).store;
}

/** What the bridge delivers: parsed JSON, read as such from here on. */
export function readVatWorkbook(value: StoredJson): ReadVatWorkbook {
  const keeper = new MemberKeeper();
  const read = (store: VatWorkbookStore) => ({ store, kept: keeper.kept });
  if (!isStoredObject(value)) return read(createVatWorkbookStore());
  if (Array.isArray(value)) return read(createVatWorkbookStore());
  if (value.version === 2 && Array.isArray(value.clients)) return read(normaliseVersion2(value, keeper));
  if (typeof value.clientName === 'string' || typeof value.vatNumber === 'string') {
    return read(normaliseVersion2(migrateV1Document(value, nowTimestamp()), keeper));
  }
  return read(createVatWorkbookStore());
}

function normaliseVersion2(document: StoredRecord, keeper: MemberKeeper): VatWorkbookStore {
  const stored = entries(document.clients, 'the stored clients', (n) => `stored client ${n}`);
  const steps = entrySteps(stored);
  const clients = stored.map((client, index) => normaliseClient(client, index, keeper, memberPath('clients', steps[index]!)));
  return {
    version: 2,
    clients,
    activeClientId: typeof document.activeClientId === 'string' ? document.activeClientId : (document.activeClientId as null | undefined) ?? null,
    updatedAt: nonEmptyText(document.updatedAt) ? document.updatedAt : nowTimestamp(),
  };
}

function normaliseClient(client: StoredRecord, index: number, keeper: MemberKeeper, path: string): VatClient {
  const where = `client ${index + 1}`;
  const clientTime = nonEmptyText(client.updatedAt) ? client.updatedAt : null;
  const periods = entries(client.periods, `the periods of stored ${where}`, (n) => `stored period ${n} of ${where}`);
  const steps = entrySteps(periods);
  const at = (member: string) => memberPath(path, member);
  return {
    ...client,
    vatNumber: keeper.text(at('vatNumber'), client.vatNumber),
    periodType: keeper.text(at('periodType'), client.periodType),
    updatedAt: keeper.text(at('updatedAt'), client.updatedAt),
    ...(client.legacyMigrationEvidence === undefined ? {} : { legacyMigrationEvidence: narrowedLegacyEvidence(client.legacyMigrationEvidence, keeper, at('legacyMigrationEvidence')) }),
    annualReconciliation: normaliseAnnualReconciliation(client),
    sarsAccountEvidence: normaliseSarsAccountEvidence(client.sarsAccountEvidence),
    periods: periods.map((period, i) =>
      normalisePeriod(period, clientTime, `period ${i + 1} of ${where}`, keeper, memberPath(at('periods'), steps[i]!)),
    ),
  } as unknown as VatClient;
}

/**
 * First-version evidence with its quarantined periods as a list. Evidence of null, false,
 * zero or the empty text is none; another value that is no record is evidence of no periods.
 */
function narrowedLegacyEvidence(evidence: StoredJson, keeper: MemberKeeper, path: string): StoredJson | undefined {
  if (!evidence) return keeper.narrowed(path, evidence, undefined);
  if (!isStoredRecord(evidence)) {
    return keeper.narrowed(path, evidence, { sourceVersion: 1, sourceUpdatedAt: null, scopeReviewRequired: true, quarantinedPeriods: [] });
  }
  const periods = evidence.quarantinedPeriods;
  return { ...evidence, quarantinedPeriods: keeper.narrowed(memberPath(path, 'quarantinedPeriods'), periods, Array.isArray(periods) ? periods : []) };
}

function normalisePeriod(period: StoredRecord, clientTime: string | null, where: string, keeper: MemberKeeper, path: string): VatPeriod {
  const member = (name: string) => memberPath(path, name);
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
  const sourceSteps = entrySteps(sources);
  const sourcesPath = member('vat201Sources');
  return {
    ...period,
    periodCode: keeper.text(member('periodCode'), period.periodCode),
    notes: keeper.text(member('notes'), period.notes),
    vat201ManuallyEdited: Boolean(period.vat201ManuallyEdited),
    vat201ImportWarnings: keeper.texts(member('vat201ImportWarnings'), warnings),
    reconItems,
    books,
    vat201,
    vat201ActiveSourceId: nonEmptyText(period.vat201ActiveSourceId) ? period.vat201ActiveSourceId : imported ? legacyId : null,
    vat201Sources: sources.map((source, index) => narrowedSource(source, keeper, memberPath(sourcesPath, sourceSteps[index]!))),
    vat201ManualOverrides: overrides,
  } as unknown as VatPeriod;
}

/** An imported source with its warning lists as texts; an entry that is no record stays as it was. */
function narrowedSource(source: StoredJson, keeper: MemberKeeper, path: string): StoredJson {
  if (!isStoredRecord(source)) return source;
  return {
    ...source,
    parserWarnings: keeper.texts(memberPath(path, 'parserWarnings'), source.parserWarnings),
    acceptedWarnings: keeper.texts(memberPath(path, 'acceptedWarnings'), source.acceptedWarnings),
  };
}
