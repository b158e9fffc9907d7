// What the page makes of every workbook that comes back from the native side: the
// defaults of a new workbook laid under the stored members (a section or list that was
// never stored takes its default; one stored empty or damaged stays empty), then read
// once into the engine's typed record.
import { hasOwn, isStoredRecord, readTaxWorkbook, type StoredRecord } from '../engine/readWorkbook.ts';
import type { StoredTaxWorkbook, TaxWorkbook } from '../engine/workbook.ts';
import { createDefaultWorkbook } from './defaults.ts';

/** The defaults overlaid by the stored members when `stored` is a record; else the defaults themselves. */
function mergeDefaults<T extends object>(defaults: T, stored: unknown): T {
  return isStoredRecord(stored) ? ({ ...defaults, ...stored } as T) : defaults;
}

const EMPTY: StoredRecord = Object.freeze({});

// A stored list when its section stores one under that name (a damaged one reads as
// empty); the default rows when the section has no such member.
const listOr = (section: StoredRecord, name: string, defaults: readonly object[]) => (hasOwn(section, name) ? section[name] : defaults);

function withDefaults(value: StoredTaxWorkbook | TaxWorkbook | undefined): object {
  const defaults = createDefaultWorkbook();
  if (!isStoredRecord(value)) return defaults;
  const storedCurrent = isStoredRecord(value.currentTax) ? value.currentTax : EMPTY;
  const defaultCurrent = defaults.currentTax;
  const storedDeferred = isStoredRecord(value.deferredTax) ? value.deferredTax : EMPTY;
  return {
    ...defaults,
    ...value,
    currentTax: {
      ...mergeDefaults(defaultCurrent, value.currentTax),
      permanentDifferences: listOr(storedCurrent, 'permanentDifferences', defaultCurrent.permanentDifferences),
      temporaryDifferences: listOr(storedCurrent, 'temporaryDifferences', defaultCurrent.temporaryDifferences),
      cgt: mergeDefaults(defaultCurrent.cgt, storedCurrent.cgt),
      capitalDevelopment: mergeDefaults(defaultCurrent.capitalDevelopment, storedCurrent.capitalDevelopment),
      taxBalance: mergeDefaults(defaultCurrent.taxBalance, storedCurrent.taxBalance),
      assessedLossDeferredTax: mergeDefaults(defaultCurrent.assessedLossDeferredTax, storedCurrent.assessedLossDeferredTax),
    },
    deferredTax: {
      ...mergeDefaults(defaults.deferredTax, value.deferredTax),
      items: listOr(storedDeferred, 'items', defaults.deferredTax.items),
    },
  };
}

export function normaliseWorkbook(value: StoredTaxWorkbook | TaxWorkbook | undefined): TaxWorkbook {
  return readTaxWorkbook(withDefaults(value));
}
