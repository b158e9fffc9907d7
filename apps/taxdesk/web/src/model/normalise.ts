// What the page makes of every workbook that comes back from the native side: the
// defaults filled in where members are missing, lists kept only as lists of records,
// and every row given an id. Scalar members keep whatever type they were stored with.
import { newId } from '../engine/amounts.ts';
import { hasOwn, isPlainObject, type Fields, type TaxWorkbook } from '../engine/workbook.ts';
import { createDefaultWorkbook } from './defaults.ts';

export { isPlainObject };

/** The defaults overlaid by the stored members when `stored` is a record; else the defaults themselves. */
export function mergeDefaults<T extends object>(defaults: T, stored: unknown): T {
  return isPlainObject(stored) ? ({ ...defaults, ...stored } as T) : defaults;
}

/** The record elements of a stored list, each with a non-empty text id (a new one when not); `fallback` when not a list. */
export function normaliseRows<T>(list: unknown, fallback: T[]): T[] {
  if (!Array.isArray(list)) return fallback;
  const rows: T[] = [];
  for (const element of list) {
    if (!isPlainObject(element)) continue;
    const id = element.id;
    rows.push({ ...element, id: typeof id === 'string' && id !== '' ? id : newId() } as T);
  }
  return rows;
}

const EMPTY: Fields = Object.freeze({});

export function normaliseWorkbook(value: unknown): TaxWorkbook {
  const defaults = createDefaultWorkbook();
  if (!isPlainObject(value)) return defaults;
  const workbook: TaxWorkbook = { ...defaults, ...value };

  const storedCurrent = isPlainObject(value.currentTax) ? value.currentTax : EMPTY;
  const defaultCurrent = defaults.currentTax!;
  const current = { ...mergeDefaults(defaultCurrent, value.currentTax) };
  current.permanentDifferences = normaliseRows(
    storedCurrent.permanentDifferences,
    hasOwn(storedCurrent, 'permanentDifferences') ? [] : defaultCurrent.permanentDifferences!,
  );
  current.temporaryDifferences = normaliseRows(
    storedCurrent.temporaryDifferences,
    hasOwn(storedCurrent, 'temporaryDifferences') ? [] : defaultCurrent.temporaryDifferences!,
  );
  current.cgt = mergeDefaults(defaultCurrent.cgt!, storedCurrent.cgt);
  current.capitalDevelopment = mergeDefaults(defaultCurrent.capitalDevelopment!, storedCurrent.capitalDevelopment);
  current.taxBalance = mergeDefaults(defaultCurrent.taxBalance!, storedCurrent.taxBalance);
  current.assessedLossDeferredTax = mergeDefaults(defaultCurrent.assessedLossDeferredTax!, storedCurrent.assessedLossDeferredTax);
  workbook.currentTax = current;

  const storedDeferred = isPlainObject(value.deferredTax) ? value.deferredTax : EMPTY;
  const deferred = { ...mergeDefaults(defaults.deferredTax!, value.deferredTax) };
  deferred.items = normaliseRows(storedDeferred.items, hasOwn(storedDeferred, 'items') ? [] : defaults.deferredTax!.items!);
  deferred.schedule = normaliseRows(storedDeferred.schedule, []);
  deferred.priorYearReview = normaliseRows(storedDeferred.priorYearReview, []);
  workbook.deferredTax = deferred;
  return workbook;
}
