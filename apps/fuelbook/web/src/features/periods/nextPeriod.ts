// Starting the next claim period in one step: the period after the selected one, the
// refund rate carried across, and a weekly sheet for every active tank and every ISO
// week the new period touches. Pure: the page stores the document it gets back.
import { refundRateRuleFor } from '../../lib/claim/refundRate.ts';
import type { ClaimPeriod, DieselDocument, PeriodType, RateRule } from '../../lib/model/document.ts';
import { isoWeeksBetween } from '../../lib/model/isoWeeks.ts';
import { periodFromDate } from '../../lib/model/periods.ts';
import { businessCodeOf, createWeeklySheet, findOpenSheet } from '../../lib/model/sheets.ts';
import { ensureTankWeekForSheet } from '../../lib/model/tankWeeks.ts';
import { newId, now as currentTime } from '../../lib/model/units.ts';
import { dayAfter, shortMonthRange } from './periodDates.ts';

export interface PeriodStepOptions {
  createId?: (prefix: string) => string;
  /** ISO 8601 time of the step. */
  now?: string;
}

const PLANNED_ROWS = 20;

export interface GeneratedSheets {
  doc: DieselDocument;
  sheetsCreated: number;
  weeksCovered: string[];
}

/** A sheet (and its tank week) for every active tank and week of the range that has none open. */
export function generatePeriodSheets(doc: DieselDocument, start: string, end: string, options: PeriodStepOptions = {}): GeneratedSheets {
  const createId = options.createId ?? newId;
  const at = options.now ?? currentTime();
  const weeks = isoWeeksBetween(start, end);
  const businessCode = businessCodeOf(doc.business?.name ?? '');
  let next = doc;
  let created = 0;
  for (const tank of doc.tanks.filter((t) => t.active)) {
    for (const week of weeks) {
      if (findOpenSheet(next.sheets, tank.id, week)) continue;
      const sheet = createWeeklySheet({
        id: createId(`sheet-${week}-${tank.code}`),
        businessCode,
        tankCode: tank.code,
        tankEntityId: tank.id,
        tankAccountId: tank.accountId,
        isoWeek: week,
        plannedRows: PLANNED_ROWS,
        createdAt: at,
      });
      next = ensureTankWeekForSheet({ ...next, sheets: [...next.sheets, sheet] }, sheet, at).doc;
      created += 1;
    }
  }
  return { doc: next, sheetsCreated: created, weeksCovered: weeks };
}

/** A new rule from the new start with the value in force on the date, unless none applies. */
export function carryRefundRate(
  doc: Pick<DieselDocument, 'rateRules'>, date: string, newStart: string, createId: (prefix: string) => string = newId,
): { rateRules: RateRule[]; carried: RateRule | null } {
  const rateRules = Array.isArray(doc.rateRules) ? doc.rateRules : [];
  const rule = refundRateRuleFor(doc, date);
  const startsThere = rateRules.some((r) => r?.kind === 'refund_rate_per_litre' && r.effectiveFrom === newStart);
  if (!rule || !(rule.value > 0) || startsThere) return { rateRules, carried: null };
  const carried: RateRule = {
    id: createId('rate'), kind: 'refund_rate_per_litre', effectiveFrom: newStart, value: rule.value, notes: 'Carried forward from prior period',
  };
  return { rateRules: [...rateRules, carried], carried };
}

export type NextPeriodResult =
  | { ok: true; doc: DieselDocument; period: ClaimPeriod; sheetsCreated: number; weeksCovered: string[]; rateRuleCarried: boolean; message: string }
  | { ok: false; error: string };

export function startNextPeriod(doc: DieselDocument, options: PeriodStepOptions = {}): NextPeriodResult {
  const createId = options.createId ?? newId;
  const at = options.now ?? currentTime();
  const current = doc.periods.find((p) => p.id === doc.selectedPeriodId);
  if (!current || !current.startDate || !current.endDate) return { ok: false, error: 'Select a claim period before starting the next one.' };
  const type: PeriodType = doc.defaultVatPeriodType === 'Bi-monthly' ? 'Bi-monthly' : 'Monthly';
  const generated = /^\d{4}-\d{2}-\d{2}$/.test(current.endDate) ? periodFromDate(type, dayAfter(current.endDate)) : null;
  if (!generated) return { ok: false, error: 'Could not generate the next claim period from the selected end date.' };

  const existing = doc.periods.find((p) => p.startDate === generated.startDate && p.endDate === generated.endDate);
  const period = existing ?? { ...generated, id: createId('period') };
  const periods = existing ? doc.periods : [...doc.periods, period];
  const rate = carryRefundRate(doc, current.endDate, period.startDate, createId);
  const moved: DieselDocument = {
    ...doc,
    periods,
    selectedPeriodId: period.id,
    rateRules: rate.rateRules,
    refundRatePerLitre: rate.carried ? rate.carried.value : doc.refundRatePerLitre,
    updatedAt: at,
  };
  const sheets = generatePeriodSheets(moved, period.startDate, period.endDate, { createId, now: at });
  const n = sheets.sheetsCreated;
  return {
    ok: true,
    doc: sheets.doc,
    period,
    sheetsCreated: n,
    weeksCovered: sheets.weeksCovered,
    rateRuleCarried: rate.carried !== null,
    message: `${shortMonthRange(period.startDate, period.endDate)} ready. ${n} weekly sheet${n === 1 ? '' : 's'}.`,
  };
}
