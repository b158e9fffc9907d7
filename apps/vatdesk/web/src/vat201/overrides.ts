// A reasoned manual correction of one VAT201 value. It keeps the source's value beside
// the new one and belongs to the source active when it was made.
import { newRecordId, nowTimestamp } from '../store/ids.ts';
import type { Vat201BoxValue, Vat201ManualOverride, VatPeriod } from '../store/records.ts';
import { vat201Member } from '../store/vat201Member.ts';

const given = (value: Vat201BoxValue | undefined): value is NonNullable<Vat201BoxValue> => value !== null && value !== undefined;

/** Throws when the period holds no VAT201 or the reason is empty. */
export function recordManualOverride(
  period: VatPeriod,
  field: string,
  value: number,
  reason: string,
  actionBy: string | null = null,
): VatPeriod {
  if (period.vat201Imported !== true) throw new Error('Import a VAT201 before recording a manual override.');
  const trimmed = reason.trim();
  if (trimmed === '') throw new Error('A reason is required for every VAT201 manual override.');
  const sources = period.vat201Sources;
  const source = sources.find((entry) => entry?.active === true);
  const sourceId = source?.id ?? (period.vat201ActiveSourceId || null);
  const parsed = vat201Member(source?.parsedValues, field);
  const current = vat201Member(period.vat201, field);
  const override: Vat201ManualOverride = {
    id: newRecordId(),
    sourceId,
    field,
    originalValue: given(parsed) ? parsed : given(current) ? current : null,
    currentValue: value,
    reason: trimmed,
    changedAt: nowTimestamp(),
    actionBy,
  };
  return {
    ...period,
    vat201: { ...period.vat201, [field]: value },
    vat201ManuallyEdited: true,
    vat201ManualOverrides: [...period.vat201ManualOverrides, override],
    status: 'Review required',
  };
}
