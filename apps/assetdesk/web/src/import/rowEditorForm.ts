// The staged-row editor's working copy: the row's parsed fields as texts, the choices
// that move other fields with them, and the save that merges the texts back into the
// row. Nothing reaches the staging area until the save.
import {
  allowedTaxTreatments,
  defaultWriteOffPeriod,
  LEASEHOLD_IMPROVEMENTS,
  needsExplicitTreatment,
  TAX_TREATMENTS,
  type TaxTreatmentKey,
} from '../model/assetClasses.ts';
import { readDateText } from '@tolvar/web/dateText.ts';
import { readAmountText } from '@tolvar/web/form/numberText.ts';
import { storedText } from '../model/validators.ts';
import { isHeaderOf } from './importHeaders.ts';
import { type FieldMessage, type ParsedAsset, type StagedRow } from './stagedRow.ts';

const S11E = TAX_TREATMENTS['1'];
const S12C = TAX_TREATMENTS['7'];
const ALL_TREATMENTS = (Object.keys(TAX_TREATMENTS) as TaxTreatmentKey[]).map((key) => TAX_TREATMENTS[key]);

export interface RowEditorValues {
  name: string;
  assetClass: string;
  serial: string;
  purchaseDate: string;
  availableForUseDate: string;
  wipNotInUse: boolean;
  cost: string;
  residualValue: string;
  usefulLife: string;
  takeOnDate: string;
  takeOnAccDepreciation: string;
  takeOnCarryingAmount: string;
  takeOnAccTaxAllowances: string;
  taxTreatment: string;
  s12cNewOrUnused: '' | 'new' | 'used';
  taxPeriod: string;
  leaseTermYears: string;
  taxUnconfirmed: boolean;
  noAllowanceDeclared: boolean;
  isLeased: boolean;
  leaseContractNumber: string;
}

const text = (value: unknown) => (value === undefined || value === null ? '' : String(value));

export function editorValues(row: StagedRow): RowEditorValues {
  const p = row.parsed;
  return {
    name: text(p.name),
    assetClass: text(p.assetClass),
    serial: text(p.serial),
    purchaseDate: text(p.purchaseDate),
    availableForUseDate: text(p.availableForUseDate),
    wipNotInUse: p.wipNotInUse === true,
    cost: text(p.cost),
    residualValue: text(p.residualValue),
    usefulLife: text(p.usefulLife),
    takeOnDate: text(p.takeOnDate),
    takeOnAccDepreciation: text(p.takeOnAccDepreciation),
    takeOnCarryingAmount: text(p.takeOnCarryingAmount),
    takeOnAccTaxAllowances: text(p.takeOnAccTaxAllowances),
    taxTreatment: text(p.taxTreatment),
    s12cNewOrUnused: p.s12cNewOrUnused === true ? 'new' : p.s12cNewOrUnused === false ? 'used' : '',
    taxPeriod: text(p.taxPeriod),
    leaseTermYears: text(p.leaseTermYears),
    taxUnconfirmed: p.taxUnconfirmed === true,
    noAllowanceDeclared: p.noAllowanceDeclared === true,
    isLeased: p.isLeased === true,
    leaseContractNumber: text(p.leaseContractNumber),
  };
}

/** The treatments offered for a class; all seven when the class is unknown (a tax update of an asset not found). */
export function editorTreatments(className: string | undefined, farming: boolean): string[] {
  if (!className) return ALL_TREATMENTS;
  return allowedTaxTreatments(className, farming).map((o) => TAX_TREATMENTS[o.key]);
}

/** True when the class lets the Section 11(e) write-off period be chosen. */
export function periodChoosable(className: string): boolean {
  return allowedTaxTreatments(className, true).some((o) => o.key === '1' && o.allowOverride);
}

export function chooseEditorClass(v: RowEditorValues, assetClass: string, farming: boolean): RowEditorValues {
  const taxTreatment = needsExplicitTreatment(assetClass) ? '' : (editorTreatments(assetClass, farming)[0] ?? '');
  return {
    ...v,
    assetClass,
    taxTreatment,
    taxPeriod: taxTreatment === S11E && periodChoosable(assetClass) ? String(defaultWriteOffPeriod(assetClass)) : '',
    s12cNewOrUnused: taxTreatment === S12C ? v.s12cNewOrUnused : '',
    leaseTermYears: assetClass === LEASEHOLD_IMPROVEMENTS ? v.leaseTermYears : '',
  };
}

export function chooseEditorTreatment(v: RowEditorValues, taxTreatment: string, className: string): RowEditorValues {
  let taxPeriod = '';
  if (taxTreatment === S11E) taxPeriod = v.taxPeriod || (className && periodChoosable(className) ? String(defaultWriteOffPeriod(className)) : '');
  return { ...v, taxTreatment, taxPeriod, s12cNewOrUnused: taxTreatment === S12C ? v.s12cNewOrUnused : '' };
}

export function declareNoAllowance(v: RowEditorValues, declared: boolean): RowEditorValues {
  if (!declared) return { ...v, noAllowanceDeclared: false };
  return { ...v, noAllowanceDeclared: true, taxTreatment: '', taxPeriod: '', taxUnconfirmed: false, s12cNewOrUnused: '', takeOnAccTaxAllowances: '' };
}

// An amount as typed ("485 000,00", "R 12 850", "1234.50", "-3"); blank is absent.
function amount(textValue: string): number | undefined | null {
  const reading = readAmountText(textValue, { negatives: true });
  if (reading.kind === 'blank') return undefined;
  return reading.kind === 'value' ? reading.value : null;
}
const AMOUNT_REFUSED = 'Type an amount such as 12 850,00, 12,850.00 or R 1 234 567.';

function wholeAboveZero(textValue: string): number | undefined | null {
  const t = textValue.trim();
  if (t === '') return undefined;
  return /^\d+$/.test(t) && Number(t) > 0 ? Number(t) : null;
}

// A date as typed, day first ("15/04/2026", "2026-04-15", "15 Apr 2026"); blank is absent.
function isoDate(textValue: string): string | undefined | null {
  const reading = readDateText(textValue);
  if (reading.kind === 'blank') return undefined;
  return reading.kind === 'date' ? reading.date : null;
}

// The parsed fields the editor owns; their cells in the file no longer speak for the row.
const EDITED_FIELDS = [
  'name', 'assetClass', 'serial', 'purchaseDate', 'availableForUseDate', 'cost', 'residualValue', 'usefulLife', 'takeOnDate',
  'takeOnAccDepreciation', 'takeOnCarryingAmount', 'takeOnAccTaxAllowances', 'taxTreatment', 's12cNewOrUnused', 'taxPeriod',
  'leaseTermYears', 'isLeased', 'leaseContractNumber',
] as const;
const TAX_FIELDS = ['takeOnDate', 'takeOnAccTaxAllowances', 'taxTreatment', 's12cNewOrUnused', 'taxPeriod'] as const;

// The file's cells for `fields` emptied: once the user has answered a field, what the
// file said for it (an unreadable date or treatment) is no longer checked.
function clearCells(raw: Record<string, string>, fields: readonly string[]): Record<string, string> {
  const out: Record<string, string> = {};
  for (const [header, value] of Object.entries(raw)) out[header] = fields.some((field) => isHeaderOf(header, field)) ? '' : value;
  return out;
}

export type EditorSave = { ok: true; row: StagedRow } | { ok: false; errors: FieldMessage[] };

/** Merges the edited texts into the row (marked as edited), or the fields that do not read. */
export function saveEditedRow(row: StagedRow, v: RowEditorValues): EditorSave {
  const errors: FieldMessage[] = [];
  const num = (field: keyof RowEditorValues, read: (t: string) => number | undefined | null, message: string) => {
    const value = read(String(v[field]));
    if (value === null) errors.push({ field, message });
    return value ?? undefined;
  };
  const date = (field: keyof RowEditorValues) => {
    const value = isoDate(String(v[field]));
    if (value === null) errors.push({ field, message: 'Type a date as 15/04/2026, 2026-04-15 or 15 Apr 2026 (day first).' });
    return value ?? undefined;
  };
  const tax = row.isUpdate === true || row.existingCode !== undefined;
  const treatment = v.noAllowanceDeclared ? undefined : v.taxTreatment || undefined;
  const taxParsed: Partial<ParsedAsset> = {
    taxTreatment: treatment,
    noAllowanceDeclared: v.noAllowanceDeclared || undefined,
    taxUnconfirmed: v.taxUnconfirmed || undefined,
    s12cNewOrUnused: treatment === S12C && v.s12cNewOrUnused !== '' ? v.s12cNewOrUnused === 'new' : undefined,
    taxPeriod: treatment === S11E ? num('taxPeriod', wholeAboveZero, 'Tax write-off period must be a positive whole number of years.') : undefined,
    takeOnAccTaxAllowances: v.noAllowanceDeclared ? undefined : num('takeOnAccTaxAllowances', amount, AMOUNT_REFUSED),
    takeOnDate: date('takeOnDate'),
  };
  let parsed: ParsedAsset;
  if (tax) {
    parsed = { ...row.parsed, ...taxParsed };
  } else {
    const trimmed = (t: string) => (t.trim() === '' ? undefined : storedText(t.trim()));
    parsed = {
      ...row.parsed,
      ...taxParsed,
      name: trimmed(v.name),
      assetClass: v.assetClass || undefined,
      serial: trimmed(v.serial),
      purchaseDate: date('purchaseDate'),
      availableForUseDate: v.wipNotInUse ? undefined : date('availableForUseDate'),
      wipNotInUse: v.wipNotInUse || undefined,
      cost: num('cost', amount, AMOUNT_REFUSED),
      residualValue: num('residualValue', amount, AMOUNT_REFUSED),
      usefulLife: num('usefulLife', wholeAboveZero, 'Useful life must be a whole number of years above 0.'),
      takeOnAccDepreciation: num('takeOnAccDepreciation', amount, AMOUNT_REFUSED),
      takeOnCarryingAmount: num('takeOnCarryingAmount', amount, AMOUNT_REFUSED),
      leaseTermYears: v.assetClass === LEASEHOLD_IMPROVEMENTS ? num('leaseTermYears', wholeAboveZero, 'Lease term must be a whole number of years above 0.') : undefined,
      isLeased: v.isLeased || undefined,
      leaseContractNumber: v.isLeased ? trimmed(v.leaseContractNumber) : undefined,
    };
  }
  if (errors.length) return { ok: false, errors };
  for (const key of Object.keys(parsed)) if (parsed[key] === undefined) delete parsed[key];
  return { ok: true, row: { ...row, parsed, raw: clearCells(row.raw, tax ? TAX_FIELDS : EDITED_FIELDS), userEdited: true } };
}
