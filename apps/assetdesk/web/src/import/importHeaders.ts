// Which column feeds which asset field: header aliases, and the raw value of a field.
import { DECISION_COLUMN_HEADER } from '../model/importColumns.ts';
import { SHEET_KEY } from './stagedRow.ts';

export const HEADER_ALIASES: ReadonlyArray<[string, readonly string[]]> = [
  ['code', ['code', 'asset code', 'asset no', 'asset number', 'asset id', 'ref', 'asset ref', 'id', 'reference/code', 'reference code', 'original reference']],
  ['name', ['name', 'asset name', 'description', 'asset description', 'asset']],
  ['location', ['location', 'site', 'physical location', 'asset location']],
  ['supplier', ['supplier', 'supplier name', 'vendor', 'vendor name', 'purchased from', 'verskaffer']],
  ['assetClass', ['category', 'class', 'asset class', 'asset category', 'type', 'asset type']],
  ['purchaseDate', ['purchase date', 'acquisition date', 'cost date', 'date of purchase', 'purchase', 'date purchased', 'date acquired', 'purchased', 'acquired', 'aankoopdatum']],
  ['availableForUseDate', ['available for use', 'afu date', 'in use date', 'use date', 'available', 'date in use', 'date available']],
  ['cost', ['cost', 'purchase cost', 'original cost', 'acquisition cost', 'amount', 'cost price', 'purchase price']],
  ['residualValue', ['residual', 'residual value', 'scrap value', 'salvage value', 'residual/scrap']],
  ['usefulLife', ['useful life', 'life', 'useful life years', 'years', 'yrs', 'term years', 'estimated life', 'useful life months', 'months', 'mths', 'term months']],
  ['serial', ['serial', 'serial number', 'asset tag', 'tag', 'serial/tag', 'barcode']],
  ['taxTreatment', ['tax treatment', 'tax code', 'tax', 'sars treatment', 'section', 'income tax section', 'tax section']],
  ['taxPeriod', ['tax period', 'write off period', 'write-off period', 'tax years', 's11e period', 'write off years']],
  ['takeOnDate', ['take-on date', 'take on date', 'takeon date', 'opening date', 'migration date', 'opening balance date']],
  ['takeOnAccDepreciation', ['acc dep', 'accumulated depreciation', 'historical acc depreciation', 'take-on acc dep', 'opening acc dep', 'accum dep', 'cum dep', 'accum depreciation', 'acc depreciation at take-on', 'accumulated dep', 'depreciation to date']],
  ['takeOnCarryingAmount', ['carrying amount', 'carrying value', 'nbv', 'net book value', 'book value', 'written down value', 'wdv', 'take-on carrying amount', 'take on carrying amount', 'opening carrying amount', 'opening nbv']],
  ['takeOnAccTaxAllowances', ['acc tax', 'accumulated tax', 'historical acc tax allowances', 'take-on acc tax', 'opening acc tax', 'accumulated allowances', 'acc allowances', 'acc tax allowance at take-on', 'cum tax', 'accumulated tax allowances', 'accum w&t', 'acc w&t', 'accumulated w&t', 'accumulated wear and tear', 'accum wear and tear', 'w&t to date']],
  ['wipNotInUse', ['wip', 'work in progress', 'in progress', 'not in use', 'wip flag']],
  ['taxUnconfirmed', ['tax unconfirmed', 'tax pending', 'unconfirmed tax']],
  ['isLeased', ['leased', 'is leased', 'lease', 'under lease']],
  ['leaseContractNumber', ['lease number', 'lease contract', 'lease contract number', 'contract number', 'lease no']],
  ['leaseTermYears', ['lease term', 'lease term years', 'lease years', 'lease period', 'lease duration']],
  ['depreciationCompleteAtTakeOn', ['depreciation complete at take-on', 'depreciationcompleteattakeon']],
  ['smartCleanerDecision', [DECISION_COLUMN_HEADER.toLowerCase()]],
  ['s12cNewOrUnused', ['new or used', 'new/used', 'new or used section 12c only', 's12c new or used', 'condition at acquisition', 'new of gebruik']],
];

const spaced = (text: string) => text.toLowerCase().replace(/[\s_-]+/g, ' ');

// A file has a few dozen headers and every row asks for each of them per field, so each
// header's key is worked out once (the store is emptied if a run of files fills it).
const KEPT_HEADER_KEYS = 4096;
const headerKeys = new Map<string, string>();

/** A header as aliases see it: lower-case, one space, bracketed parts dropped. */
export function headerKey(header: string): string {
  let key = headerKeys.get(header);
  if (key === undefined) {
    key = spaced(header.trim().replace(/\s*\([^)]*\)/g, '')).trim();
    if (headerKeys.size >= KEPT_HEADER_KEYS) headerKeys.clear();
    headerKeys.set(header, key);
  }
  return key;
}

const ALIAS_KEYS = new Map(HEADER_ALIASES.map(([field, aliases]) => [field, aliases.map(spaced)]));

export type HeaderMap = Map<string, string>;

/** Each field takes at most one header: fields in table order, aliases in listed order. */
export function buildHeaderMap(headers: readonly string[]): { map: HeaderMap; unmapped: string[] } {
  const keys = headers.map(headerKey);
  const taken = new Set<number>();
  const map: HeaderMap = new Map();
  for (const [field] of HEADER_ALIASES) {
    for (const alias of ALIAS_KEYS.get(field)!) {
      const index = keys.findIndex((key, i) => key === alias && !taken.has(i));
      if (index >= 0) {
        map.set(field, headers[index]);
        taken.add(index);
        break;
      }
    }
  }
  const unmapped = headers.filter((header, i) => !taken.has(i) && header.trim() !== '' && header !== SHEET_KEY);
  return { map, unmapped: [...new Set(unmapped)] };
}

/** The first non-blank value, in column order, under any alias of the field. */
export function rawValue(raw: Record<string, string>, field: string): string {
  const aliases = ALIAS_KEYS.get(field);
  if (!aliases || field === 'code') return '';
  for (const [header, value] of Object.entries(raw)) {
    if (header === SHEET_KEY) continue;
    if (aliases.includes(headerKey(header))) return String(value ?? '').trim();
  }
  return '';
}

/** True when `header` is one of the field's aliases (what `rawValue` reads for it). */
export function isHeaderOf(header: string, field: string): boolean {
  return header !== SHEET_KEY && field !== 'code' && (ALIAS_KEYS.get(field)?.includes(headerKey(header)) ?? false);
}
