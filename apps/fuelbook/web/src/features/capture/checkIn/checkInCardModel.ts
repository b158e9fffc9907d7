// What the check-in card shows, as plain functions: the typed dip read as South African
// accountants type it, the preview of the sheet's tank week, and the fingerprint the
// acceptance tick is bound to.
import { fingerprintOf } from '../../../lib/claim/canonicalJson.ts';
import { tankWeekCheckIn, type TankWeekCheckIn } from '../../../lib/checkIn/index.ts';
import type { DieselDocument, TankWeek, WeeklySheet } from '../../../lib/model/document.ts';
import { ensureTankWeekForSheet, tankWeekForSheet } from '../../../lib/model/tankWeeks.ts';
import { formatLitres, formatLitresPrecise, litresToMl, mlToLitres } from '../../../lib/model/units.ts';
import { litresOfText } from '../../../components/litreText.ts';

export const DIP_LIMIT_LITRES = 10_000_000;
export const DIP_RANGE_ERROR = `Enter a physical dip from 0 to ${formatLitres(DIP_LIMIT_LITRES)}.`;

export type TypedDip = { kind: 'blank' } | { kind: 'invalid' } | { kind: 'value'; ml: number };

/** "1 234,5", "1234.5" or "12 850" as millilitres; outside 0 to 10 000 000 L is invalid. */
export function readTypedDip(text: string): TypedDip {
  if (text.trim() === '') return { kind: 'blank' };
  const litres = litresOfText(text);
  if (!Number.isFinite(litres) || litres < 0 || litres > DIP_LIMIT_LITRES) return { kind: 'invalid' };
  return { kind: 'value', ml: litresToMl(litres) };
}

/** The dip box's first text: the accepted closing, else the sheet's recorded dip, else blank. */
export function initialDipText(week: TankWeek | undefined, sheet: WeeklySheet): string {
  if (typeof week?.acceptedClosingMl === 'number') return dipText(mlToLitres(week.acceptedClosingMl));
  const recorded = sheet.closeBlock?.physicalClosingLitres;
  return typeof recorded === 'number' && Number.isFinite(recorded) ? dipText(recorded) : '';
}

const plainFormat = new Intl.NumberFormat('en-ZA', { maximumFractionDigits: 3, useGrouping: false });
/** Litres as the box shows them: decimal comma, no grouping ("1695,5"). */
export function dipText(litres: number): string {
  return plainFormat.format(litres);
}

export interface CheckInPreview {
  week: TankWeek;
  checkIn: TankWeekCheckIn;
  fingerprint: string;
}

/** The sheet's tank week (set up on a copy when it has none yet) checked in at the dip. */
export function previewCheckIn(doc: DieselDocument, sheet: WeeklySheet, dipMl: number): CheckInPreview | null {
  const working = tankWeekForSheet(doc.tankWeeks, sheet) ? doc : ensureTankWeekForSheet(doc, sheet, doc.updatedAt).doc;
  const week = tankWeekForSheet(working.tankWeeks, sheet);
  if (!week) return null;
  const checkIn = tankWeekCheckIn(working, week.id, dipMl);
  if (!checkIn) return null;
  const inside = working.movements
    .filter((m) => m.date >= week.weekStart && m.date <= week.weekEnd)
    .map((m) => ({ id: m.id, status: m.status, litresMl: m.litresMl }));
  const fingerprint = fingerprintOf('tank-week-check-in', {
    tankWeekId: week.id,
    dipMl,
    expectedClosingMl: checkIn.reconciliation.expectedClosingMl,
    requiredAdjustmentMl: checkIn.requiredAdjustmentMl,
    movements: inside,
  });
  return { week, checkIn, fingerprint };
}

export const litresOf = (ml: number) => formatLitresPrecise(mlToLitres(ml));
export const signedLitresOf = (ml: number) => `${ml > 0 ? '+' : ''}${formatLitresPrecise(mlToLitres(ml))}`;

export function adjustmentSentence(checkIn: TankWeekCheckIn): string {
  if (checkIn.shortageMl > 0) {
    return `${litresOf(checkIn.shortageMl)} will be recorded as an unexplained shortage and excluded from the claim. The stock adjustment posts tank → unexplained variance.`;
  }
  if (checkIn.surplusMl > 0) {
    return `${litresOf(checkIn.surplusMl)} will be recorded as a tank surplus for review. The stock adjustment posts unexplained variance → tank and creates no eligible litres.`;
  }
  return 'No variance adjustment is required.';
}
