// Reading a stored workbook into the engine's typed record, once. Every member is read
// the way the figures have always treated it: amounts through `toAmount` (text such as
// "R 1,234.50" or "(250)" included, anything unreadable as 0), texts through `textOf`,
// flags only when stored as true, lists keeping only their records. Where a blank or a
// missing figure means something of its own (a rate left blank, a schedule figure not
// entered) the reader keeps that apart. Members the engine does not read are carried
// along as they were, so a save keeps them. Reading a record this reader made gives the
// same record.
import { hasValue, newId, textOf, toAmount } from './amounts.ts';
import type {
  AdjustmentRow,
  AssessedLossDtaSettings,
  CapitalDevelopmentInputs,
  CgtInputs,
  CurrentTaxInputs,
  DeferredTaxInputs,
  DeferredTaxScheduleRow,
  EnteredAmount,
  FarmingLimitInputs,
  LegacyDeferredTaxItem,
  PriorYearReviewRow,
  StoredJson,
  TaxBalanceInputs,
  TaxRules,
  TaxWorkbook,
} from './workbook.ts';

export type StoredRecord = { readonly [member: string]: StoredJson | undefined };

const EMPTY: StoredRecord = Object.freeze({});

export function isStoredRecord(value: unknown): value is StoredRecord {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

export function hasOwn(record: object, name: string): boolean {
  return Object.prototype.hasOwnProperty.call(record, name);
}

const recordOf = (value: unknown): StoredRecord => (isStoredRecord(value) ? value : EMPTY);

// The figure; blank text, null or absent read as null.
const rateOrBlank = (value: unknown): number | null => (hasValue(value) ? toAmount(value) : null);

// The figure; null or absent read as null (blank text reads as 0).
const amountOrNull = (value: unknown): number | null => (value === null || value === undefined ? null : toAmount(value));

// A figure where blank and cleared differ: null stays null, blank text is "".
const entered = (value: StoredJson): EnteredAmount => (value === null ? null : typeof value === 'string' && value.trim() === '' ? '' : toAmount(value));

const flag = (value: unknown): boolean => value === true;

const text = (value: unknown): string => textOf(value);

// Members read only when stored: absent ones stay absent.
type Reader<T> = (value: StoredJson) => T;
type Readers = { readonly [member: string]: Reader<unknown> };

function readPresent(stored: StoredRecord, readers: Readers, into: Record<string, unknown>): void {
  for (const name in readers) {
    const value = stored[name];
    if (value !== undefined) into[name] = readers[name](value);
  }
}

const textLines: Reader<string[]> = (value) => (Array.isArray(value) ? value.filter((line): line is string => typeof line === 'string') : []);

const ROW_TEXTS = [
  'description',
  'group',
  'subcategory',
  'actReference',
  'treatment',
  'direction',
  'reason',
  'notes',
  'optionLabel',
  'label',
  'calcOutputType',
  'movementGroupId',
  'deferredLinkKey',
  'deferred_link_key',
] as const;

const ADJUSTMENT_READERS: Readers = {
  ...Object.fromEntries(ROW_TEXTS.map((name) => [name, text])),
  isCustom: flag,
  generatedCalcLines: textLines,
  amountSign: toAmount,
  generatedIndex: toAmount,
};

const SCHEDULE_AMOUNTS = ['taxRate', 'openingCarryingAmount', 'openingTaxBase', 'closingCarryingAmount', 'closingTaxBase', 'openingBalance', 'closingBalance', 'movement'] as const;

const oneOf =
  <T extends string>(...options: readonly T[]): Reader<T | undefined> =>
  (value) =>
    options.find((option) => option === value);

const SCHEDULE_READERS: Readers = {
  description: text,
  deferredLinkKey: text,
  ...Object.fromEntries(SCHEDULE_AMOUNTS.map((name) => [name, entered])),
  inputMode: oneOf('manual', 'measured'),
  itemKind: oneOf('asset', 'liability'),
  position: oneOf('asset', 'liability', 'nil'),
  autoPulled: flag,
};

const LEGACY_AMOUNTS = ['carryingAmount', 'taxBase', 'taxRate', 'priorCarryingAmount', 'priorTaxBase', 'priorTaxRate', 'openingDeferredTax'] as const;

const LEGACY_READERS: Readers = {
  description: text,
  group: text,
  source: text,
  deferredLinkKey: text,
  priorFsConfirmed: flag,
  ...Object.fromEntries(LEGACY_AMOUNTS.map((name) => [name, entered])),
};

const PRIOR_YEAR_READERS: Readers = { item: text, source: text, priorPerSchedule: entered, priorPerFS: entered };

// A row with its stored members, the ones read replaced by their readings (members a
// reader leaves undefined are dropped), and a non-empty text id (a new one when not).
function readRow<Row>(stored: StoredRecord, readers: Readers, required: (stored: StoredRecord) => object = () => ({})): Row {
  const row: Record<string, unknown> = { ...stored };
  for (const name in readers) delete row[name];
  readPresent(stored, readers, row);
  for (const name in row) if (row[name] === undefined) delete row[name];
  const id = stored.id;
  return Object.assign(row, required(stored), { id: typeof id === 'string' && id !== '' ? id : newId() }) as Row;
}

// The record elements of a stored list; anything that is not a list reads as none.
function readRows<Row>(list: unknown, read: (stored: StoredRecord) => Row): Row[] {
  if (!Array.isArray(list)) return [];
  const rows: Row[] = [];
  for (const element of list) if (isStoredRecord(element)) rows.push(read(element));
  return rows;
}

export const readAdjustmentRow = (stored: StoredRecord): AdjustmentRow =>
  readRow<AdjustmentRow>(stored, ADJUSTMENT_READERS, (row) => ({ amount: toAmount(row.amount) }));

export const readScheduleRow = (stored: StoredRecord): DeferredTaxScheduleRow => readRow<DeferredTaxScheduleRow>(stored, SCHEDULE_READERS);

export const readLegacyItem = (stored: StoredRecord): LegacyDeferredTaxItem => readRow<LegacyDeferredTaxItem>(stored, LEGACY_READERS);

export const readPriorYearRow = (stored: StoredRecord): PriorYearReviewRow => readRow<PriorYearReviewRow>(stored, PRIOR_YEAR_READERS);

// The stored section's members first, so that members no reader knows are kept.
const section = <T>(stored: StoredRecord, read: T): T => ({ ...stored, ...read });

const amounts = <Name extends string>(stored: StoredRecord, names: readonly Name[]): Record<Name, number> =>
  Object.fromEntries(names.map((name) => [name, toAmount(stored[name])])) as Record<Name, number>;

export function readCgtInputs(value: unknown): CgtInputs {
  const stored = recordOf(value);
  return section(stored, {
    ...amounts(stored, ['accountingProfitOnDisposal', 'accountingLossOnDisposal', 'netCapitalGain', 'netCapitalLoss', 'assessedCapitalLossBroughtForward']),
    inclusionRate: rateOrBlank(stored.inclusionRate),
  });
}

export function readFarmingLimitInputs(value: unknown): FarmingLimitInputs {
  const stored = recordOf(value);
  return section(stored, {
    ...amounts(stored, [
      'farmingIncome',
      'farmingOperatingExpenses',
      'otherFarmingDeductionsBeforeLimitedCapitalDevelopment',
      'unlimitedCapitalDevelopmentDeductions',
      'currentYearLimitedCapitalDevelopmentIncurred',
      'broughtForwardQualifyingBalance',
    ]),
    useAllowedDeduction: flag(stored.useAllowedDeduction),
  });
}

export function readCapitalDevelopment(value: unknown): CapitalDevelopmentInputs {
  const stored = recordOf(value);
  return section(stored, {
    ...amounts(stored, ['openingBalance', 'currentYearAdditions', 'utilisedCurrentYear']),
    farmingLimit: readFarmingLimitInputs(stored.farmingLimit),
  });
}

export function readTaxBalance(value: unknown): TaxBalanceInputs {
  const stored = recordOf(value);
  return section(
    stored,
    amounts(stored, ['openingTaxBalance', 'interest', 'priorYearRefundOrPayment', 'priorYearBalance', 'priorYearUnderProvision', 'provisional1', 'provisional2', 'withholdingTax']),
  );
}

export function readAssessedLossSettings(value: unknown): AssessedLossDtaSettings {
  const stored = recordOf(value);
  return section(stored, {
    ...amounts(stored, [
      'recognisedAssessedLossAmount',
      'recognisedDta',
      'unrecognisedAssessedLossAmount',
      'unrecognisedDta',
      'openingRecognisedAssessedLossAmount',
      'openingRecognisedDta',
      'openingUnrecognisedAssessedLossAmount',
      'openingUnrecognisedDta',
      'reconEffectOfUnrecognisedDta',
    ]),
    recognitionOption: typeof stored.recognitionOption === 'string' ? stored.recognitionOption : '',
    preparerNote: text(stored.preparerNote),
    openingTaxRate: rateOrBlank(stored.openingTaxRate),
  });
}

export function readCurrentTax(value: unknown): CurrentTaxInputs {
  const stored = recordOf(value);
  return section(stored, {
    ...amounts(stored, ['accountingProfit', 'assessedLossBroughtForward', 'donationsBroughtForward']),
    assessedLossDeferredTax: readAssessedLossSettings(stored.assessedLossDeferredTax),
    cgt: readCgtInputs(stored.cgt),
    capitalDevelopment: readCapitalDevelopment(stored.capitalDevelopment),
    permanentDifferences: readRows(stored.permanentDifferences, readAdjustmentRow),
    temporaryDifferences: readRows(stored.temporaryDifferences, readAdjustmentRow),
    taxBalance: readTaxBalance(stored.taxBalance),
  });
}

export function readDeferredTax(value: unknown): DeferredTaxInputs {
  const stored = recordOf(value);
  return section(stored, {
    items: readRows(stored.items, readLegacyItem),
    schedule: readRows(stored.schedule, readScheduleRow),
    priorYearReview: readRows(stored.priorYearReview, readPriorYearRow),
  });
}

export function readTaxRules(value: unknown): TaxRules | null {
  if (!isStoredRecord(value)) return null;
  const rules: TaxRules = section(value, {
    assessedLossFixedThreshold: amountOrNull(value.assessedLossFixedThreshold),
    assessedLossPercentageLimit: amountOrNull(value.assessedLossPercentageLimit),
    declarationAccepted: flag(value.declarationAccepted),
  });
  if (value.declarationAcceptedAt !== undefined) rules.declarationAcceptedAt = text(value.declarationAcceptedAt);
  return rules;
}

const textOr = (value: unknown) => (typeof value === 'string' ? value : '');

// Any stored value as the engine's workbook: a value that is not a record reads as an
// empty one; missing sections and lists read as empty, missing figures as 0 or blank.
export function readTaxWorkbook(value: unknown): TaxWorkbook {
  const stored = recordOf(value);
  return section(stored, {
    disclaimerAccepted: flag(stored.disclaimerAccepted),
    setupComplete: flag(stored.setupComplete),
    companyName: textOr(stored.companyName),
    responsiblePerson: textOr(stored.responsiblePerson),
    financialYearEnd: textOr(stored.financialYearEnd),
    taxRate: rateOrBlank(stored.taxRate),
    currentPage: textOr(stored.currentPage),
    currentTax: readCurrentTax(stored.currentTax),
    deferredTax: readDeferredTax(stored.deferredTax),
    priorYearTaxRate: amountOrNull(stored.priorYearTaxRate),
    taxRules: readTaxRules(stored.taxRules),
  });
}
