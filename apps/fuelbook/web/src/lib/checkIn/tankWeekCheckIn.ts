// The preview of a tank week's closing dip: the week reconciled with the dip as its
// physical closing, and where the accepted dip and its variance adjustment stand.
import type { DieselDocument } from '../model/document.ts';
import { reconcileTankWeek, type TankWeekReconciliation } from '../model/tankWeeks.ts';
import { adjustmentMatches, currentAdjustments, unexplainedVarianceAccount } from './weekFacts.ts';

export type CheckInStatus = 'Awaiting dip' | 'Balanced' | 'Shortage recorded' | 'Surplus review' | 'Needs correction';

export interface TankWeekCheckIn {
  /** Reconciled with the dip as physical closing, before any variance adjustment. */
  reconciliation: TankWeekReconciliation;
  status: CheckInStatus;
  shortageMl: number;
  surplusMl: number;
  /** Dip − expected closing; 0 when unknown. */
  requiredAdjustmentMl: number;
  currentAdjustmentCount: number;
  /** Whether the week's current adjustments bring the tank to this dip. */
  adjustmentMatches: boolean;
}

type CheckInDoc = Pick<DieselDocument, 'tankWeeks' | 'movements' | 'accounts'>;

/** The check-in of the week for a dip in millilitres; undefined for an unknown week. */
export function tankWeekCheckIn(doc: CheckInDoc, tankWeekId: string, dipMl: number | null): TankWeekCheckIn | undefined {
  const week = doc.tankWeeks.find((w) => w.id === tankWeekId);
  if (!week) return undefined;
  const dip = typeof dipMl === 'number' && Number.isFinite(dipMl) ? dipMl : null;
  const reconciliation = reconcileTankWeek(doc, { ...week, physicalClosingMl: dip });
  const variance = reconciliation.varianceMl ?? 0;
  const adjustments = currentAdjustments(doc.movements, week.id);
  const matches = adjustmentMatches(adjustments, variance, week.tankAccountId, unexplainedVarianceAccount(doc.accounts));
  let status: CheckInStatus;
  if (reconciliation.negativeStock) status = 'Needs correction';
  else if (dip !== null && week.acceptedClosingMl === dip && week.physicalClosingMl === dip) {
    if (!matches) status = 'Needs correction';
    else status = variance === 0 ? 'Balanced' : variance < 0 ? 'Shortage recorded' : 'Surplus review';
  } else status = typeof week.acceptedClosingMl === 'number' ? 'Needs correction' : 'Awaiting dip';
  return {
    reconciliation,
    status,
    shortageMl: Math.max(0, -variance),
    surplusMl: Math.max(0, variance),
    requiredAdjustmentMl: variance,
    currentAdjustmentCount: adjustments.length,
    adjustmentMatches: matches,
  };
}
