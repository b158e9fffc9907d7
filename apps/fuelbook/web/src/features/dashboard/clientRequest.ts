// The "Ask the client" note of the selected claim period: what the client still has to
// send or confirm (VAT number, registration, sheet signatures, closing dips, accepted
// tank variances, purchase invoices, pending reviews), as a short message.
import type { ClaimSummary } from '../../lib/claim/claimSummary.ts';
import type { DieselDocument, WeeklySheet } from '../../lib/model/document.ts';
import { formatWeekRange } from '../../lib/model/captureRows.ts';
import { periodLongLabel, selectedPeriod } from '../../lib/model/periods.ts';
import { openPeriodExceptions, tankWeekForSheet } from '../../lib/model/tankWeeks.ts';
import { formatLitres } from '../../lib/model/units.ts';

export type ClientRequestKind =
  | 'missing_vat_number' | 'missing_diesel_registration' | 'unsigned_sheets' | 'missing_closing_dip'
  | 'open_tank_variance' | 'no_purchases' | 'pending_review';

export interface ClientRequest {
  items: { kind: ClientRequestKind; text: string }[];
  message: string;
  hasOutstanding: boolean;
  periodLabel: string;
  recipientName: string;
}

export const NOTHING_OUTSTANDING = 'Nothing outstanding for this period.';

/** "a", "a and b", "a, b, and c". */
export function joinList(entries: readonly string[]): string {
  if (entries.length <= 1) return entries.join('');
  if (entries.length === 2) return `${entries[0]} and ${entries[1]}`;
  return `${entries.slice(0, -1).join(', ')}, and ${entries[entries.length - 1]}`;
}

export function buildClientRequest(doc: DieselDocument, summary: Pick<ClaimSummary, 'pendingReviewLitres'>): ClientRequest {
  const business = doc.business;
  const recipientName = business.contactName?.trim() || business.name?.trim() || 'there';
  const period = selectedPeriod(doc);
  if (!period) return { items: [], message: NOTHING_OUTSTANDING, hasOutstanding: false, periodLabel: '', recipientName };

  const periodLabel = periodLongLabel(period.startDate, period.endDate).trim() || period.label?.trim() || `${period.startDate} to ${period.endDate}`;
  const sheets = doc.sheets
    .map((sheet, index) => ({ sheet, index }))
    .filter(({ sheet }) => sheet.status !== 'Replaced' && sheet.status !== 'Missing' && sheet.weekStart <= period.endDate && sheet.weekEnd >= period.startDate)
    .sort((a, b) => compare(a.sheet.weekStart, b.sheet.weekStart) || compare(a.sheet.createdAt, b.sheet.createdAt) || a.index - b.index)
    .map(({ sheet }) => sheet);
  const sheetText = (sheet: WeeklySheet) => {
    const tank = doc.tanks.find((t) => t.id === sheet.tankEntityId || t.accountId === sheet.tankAccountId);
    const name = tank?.name?.trim() || tank?.code?.trim() || '';
    return `${formatWeekRange(sheet.weekStart, sheet.weekEnd)}${name ? ` (${name})` : ''}`;
  };

  const items: ClientRequest['items'] = [];
  if (!business.vatNumber?.trim()) items.push({ kind: 'missing_vat_number', text: 'Your VAT registration number' });
  if (business.dieselRefundRegistered !== true) {
    items.push({ kind: 'missing_diesel_registration', text: 'Confirmation that you are registered for the diesel refund' });
  }
  const unsigned = sheets.filter((s) => s.closeBlock?.foremanSignaturePresent !== true);
  if (unsigned.length > 0) {
    const lead = unsigned.length === 1 ? 'Foreman signature on the weekly sheet for ' : 'Foreman signatures on the weekly sheets for ';
    items.push({ kind: 'unsigned_sheets', text: lead + joinList(unsigned.map(sheetText)) });
  }
  const undipped = sheets.filter((s) => {
    if (typeof s.closeBlock?.physicalClosingLitres === 'number') return false;
    const week = tankWeekForSheet(doc.tankWeeks, s);
    return typeof week?.physicalClosingMl !== 'number';
  });
  if (undipped.length > 0) {
    const lead = undipped.length === 1 ? 'Closing dip reading for ' : 'Closing dip readings for ';
    items.push({ kind: 'missing_closing_dip', text: lead + joinList(undipped.map(sheetText)) });
  }
  const variances = openPeriodExceptions(doc.exceptions, {
    periodStart: period.startDate, periodEnd: period.endDate, movements: doc.movements, sheets: doc.sheets, tankWeeks: doc.tankWeeks,
  }).filter((e) => e.kind === 'tank_variance').length;
  if (variances === 1) {
    items.push({ kind: 'open_tank_variance', text: 'Review of the accepted adjustment for 1 open tank variance (the unexplained shortage remains excluded from the claim)' });
  } else if (variances > 1) {
    items.push({
      kind: 'open_tank_variance',
      text: `Review of the accepted adjustments for ${variances} open tank variances (unexplained shortages remain excluded from the claim)`,
    });
  }
  if (!doc.purchases.some((p) => p.date >= period.startDate && p.date <= period.endDate)) {
    items.push({ kind: 'no_purchases', text: 'Diesel purchase invoices for this period' });
  }
  if (summary.pendingReviewLitres > 0) {
    items.push({ kind: 'pending_review', text: `A quick review of ${formatLitres(summary.pendingReviewLitres)} still held as pending review` });
  }

  if (items.length === 0) return { items, message: NOTHING_OUTSTANDING, hasOutstanding: false, periodLabel, recipientName };
  const message = [`Hi ${recipientName} - to finish ${periodLabel} I still need:`, '', ...items.map((i) => `- ${i.text}`), '', 'Thanks'].join('\n');
  return { items, message, hasOutstanding: true, periodLabel, recipientName };
}

const compare = (a: string | undefined, b: string | undefined) => ((a ?? '') < (b ?? '') ? -1 : (a ?? '') > (b ?? '') ? 1 : 0);
