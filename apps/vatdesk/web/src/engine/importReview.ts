// The warnings of a period's active VAT201 as review items, and which of them a manual
// override has resolved. A "Could not parse box …" warning is resolved by a value for
// its box; a warning that a total does not add up, by a correction of one of the boxes
// of that sum after which it adds up. The rest stay until the source is replaced.
import type { Vat201ManualOverride, VatPeriod } from '../store/records.ts';
import { vat201Member } from '../store/vat201Member.ts';
import { vat201SumBoxes, vat201SumHolds, vat201SumOfWarning } from '../vat201/arithmetic.ts';
import { VAT201_BOX_FIELDS, boxCodeFromParseWarning, type Vat201BoxCode } from '../vat201/boxes.ts';
import { isFiniteAmount } from './amounts.ts';

export interface ImportReviewItem {
  id: string;
  warning: string;
  sourceId: string | null;
  boxCode: Vat201BoxCode | null;
  field: string | null;
  resolved: boolean;
  resolution: Vat201ManualOverride | null;
}

/** The period's named active source, else the first source marked active, else null. */
export function activeVat201SourceId(period: VatPeriod): string | null {
  const named = period.vat201ActiveSourceId;
  if (typeof named === 'string' && named !== '') return named;
  const active = period.vat201Sources.find((source) => source?.active === true);
  return active && typeof active.id === 'string' ? active.id : null;
}

export function findResolvingOverride(
  period: VatPeriod,
  warning: string,
  sourceId: string | null = activeVat201SourceId(period),
): Vat201ManualOverride | null {
  if (sourceId === null) return null;
  const boxCode = boxCodeFromParseWarning(warning);
  if (boxCode === null) return findSumCorrection(period, warning, sourceId);
  const field = VAT201_BOX_FIELDS[boxCode];
  const found = lastOverride(period, sourceId, [field]);
  if (found === null) return null;
  const current = vat201Member(period.vat201, field);
  if (sourceId === activeVat201SourceId(period) && current !== found.currentValue) return null;
  return found;
}

function lastOverride(period: VatPeriod, sourceId: string, fields: readonly string[]): Vat201ManualOverride | null {
  let found: Vat201ManualOverride | null = null;
  for (const override of period.vat201ManualOverrides) {
    if (override?.sourceId === sourceId && fields.includes(override.field) && isFiniteAmount(override.currentValue)) found = override;
  }
  return found;
}

// A total that did not add up is resolved by the last correction of any box of its sum,
// for the active source only while the period's values now add up.
function findSumCorrection(period: VatPeriod, warning: string, sourceId: string): Vat201ManualOverride | null {
  const sum = vat201SumOfWarning(warning);
  if (sum === null) return null;
  const found = lastOverride(period, sourceId, vat201SumBoxes(sum).map((code) => VAT201_BOX_FIELDS[code]));
  if (found === null) return null;
  if (sourceId === activeVat201SourceId(period) && (typeof period.vat201 !== 'object' || period.vat201 === null || !vat201SumHolds(period.vat201, sum))) return null;
  return found;
}

export function listImportReviewItems(period: VatPeriod): ImportReviewItem[] {
  const sourceId = activeVat201SourceId(period);
  return period.vat201ImportWarnings.map((warning, index) => {
    const boxCode = boxCodeFromParseWarning(warning);
    const resolution = findResolvingOverride(period, warning, sourceId);
    return {
      id: `${sourceId ?? 'no-source'}:${index}:${warning}`,
      warning,
      sourceId,
      boxCode,
      field: boxCode === null ? null : VAT201_BOX_FIELDS[boxCode],
      resolved: resolution !== null,
      resolution,
    };
  });
}

export function unresolvedImportWarnings(period: VatPeriod): string[] {
  return listImportReviewItems(period)
    .filter((item) => !item.resolved)
    .map((item) => item.warning);
}
