// The evidence workbook's ledger sheets: Purchases, Tank Reconciliation and Tank
// Movements with each tank's running balance.
import type ExcelJS from 'exceljs';
import type { DieselDocument, LitreMovement, Purchase, Tank } from '../model/document.ts';
import { reconcileTankWeek } from '../model/tankWeeks.ts';
import { roundLitres } from '../model/units.ts';
import { amountCell, dateCell, dateTimeCell, litresCell, type Row, textCell } from './cellValues.ts';
import type { BuildContext } from './summarySheets.ts';
import { addSheet, type Column, FORMATS, writeTable, writeTitle } from './sheetLayout.ts';

const L = FORMATS.litres;
const SL = FORMATS.signedLitres;

function tanksByAccount(doc: DieselDocument): Map<string, Tank> {
  const map = new Map<string, Tank>();
  for (const t of doc.tanks) if (t.accountId) map.set(t.accountId, t);
  return map;
}

const blank = (v: unknown) => typeof v !== 'string' || v.trim() === '';

function destinationDetail(doc: DieselDocument, purchase: Purchase): string {
  const tanks = tanksByAccount(doc);
  const assetsByAccount = new Map(doc.assets.map((a) => [a.accountId, a]));
  const assetsById = new Map(doc.assets.map((a) => [a.id, a]));
  return (Array.isArray(purchase.destinations) ? purchase.destinations : []).map((d) => {
    const litres = `${litresCell(d.litresMl)} L`;
    if (d.kind === 'tank') return `Tank: ${tanks.get(d.accountId)?.name ?? d.entityId} (${litres})`;
    if (d.kind === 'direct_asset') return `DIRECT TO ASSET: ${(assetsByAccount.get(d.accountId) ?? assetsById.get(d.entityId))?.name ?? d.entityId} (${litres})`;
    return `${d.kind}: ${d.entityId} (${litres})`;
  }).join('; ');
}

function purchaseProblems(p: Purchase): string {
  const problems: string[] = [];
  if (blank(p.date)) problems.push('Missing date');
  if (blank(p.supplier)) problems.push('Missing supplier');
  if (blank(p.invoiceNumber)) problems.push('Missing invoice');
  if (blank(p.sourceDocumentReference) && blank(p.evidenceId)) problems.push('Missing evidence reference');
  if (!Array.isArray(p.destinations) || p.destinations.length === 0) problems.push('Missing destination');
  return problems.length > 0 ? problems.join('; ') : 'Valid';
}

export function writePurchases(workbook: ExcelJS.Workbook, ctx: BuildContext): void {
  const w = ctx.workspace;
  const sheet = addSheet(workbook, 'Purchases');
  const at = writeTitle(sheet, 'Purchases', 'One row per selected-period purchase. Direct-to-asset routes are explicitly labelled and retain the purchase/evidence source IDs.');
  const columns: Column[] = [
    { header: 'Date', width: 13 }, { header: 'Supplier', width: 22 }, { header: 'Invoice', width: 18 }, { header: 'Litres', width: 14, format: L },
    { header: 'Value excl VAT', width: 16, format: FORMATS.rand }, { header: 'VAT', width: 14, format: FORMATS.rand },
    { header: 'Value incl VAT', width: 16, format: FORMATS.rand }, { header: 'Destination type', width: 18 }, { header: 'Destination detail', width: 44 },
    { header: 'Evidence reference', width: 26 }, { header: 'Notes', width: 34 }, { header: 'Validation / status', width: 28 }, { header: 'Source ID', width: 34 },
  ];
  const purchases = w.periodPurchases;
  const rows: Row[] = purchases.map((p) => [
    dateCell(p.date), textCell(p.supplier), textCell(p.invoiceNumber), litresCell(p.litresMl), amountCell(p.amountExVat), amountCell(p.vatAmount),
    amountCell(p.amountInclVat), p.destinationKind === 'direct_asset' ? 'DIRECT TO ASSET' : textCell(p.destinationKind), destinationDetail(w.doc, p),
    textCell(p.evidenceId) || textCell(p.sourceDocumentReference), textCell(p.notes), purchaseProblems(p), textCell(p.id),
  ]);
  if (purchases.length > 0) {
    const sum = (key: 'amountExVat' | 'vatAmount' | 'amountInclVat') => purchases.reduce((t, p) => t + amountCell(p[key]), 0);
    rows.push([null, 'TOTAL', '', w.claimSummary.totalPurchasedLitres, sum('amountExVat'), sum('vatAmount'), sum('amountInclVat'), '', '', '', '', 'Shared summary purchase total', '']);
  }
  writeTable(sheet, at, columns, rows);
}

export function writeTankReconciliation(workbook: ExcelJS.Workbook, ctx: BuildContext): void {
  const { doc } = ctx.workspace;
  const tanks = tanksByAccount(doc);
  const sheet = addSheet(workbook, 'Tank Reconciliation');
  const at = writeTitle(sheet, 'Tank Reconciliation', 'Accepted tank-week controls use the shared claim attribution rule: week-end in the selected period. Signed raw variance remains separate from positive excluded shortage and surplus.');
  const widths = [22, 13, 13, 13, 13, 13, 13, 13, 16, 18, 16, 16, 13, 16, 16, 23, 27, 15, 19, 34, 32];
  const headers = ['Tank', 'Week', 'Opening', 'Purchases', 'Transfers in', 'Issues', 'Transfers out', 'Known losses', 'Expected closing',
    'Accepted physical closing', 'Signed raw variance', 'Shortage excluded', 'Surplus', 'Posted adjustment', 'Final ledger close', 'Status',
    'Linked sheet', 'Accepted by', 'Accepted at', 'Acceptance notes', 'Tank-week ID'];
  const formats: (string | undefined)[] = [undefined, undefined, L, L, L, L, L, L, L, L, SL, L, L, SL, L, undefined, undefined, undefined, FORMATS.dateTime];
  const columns = headers.map((header, i) => ({ header, width: widths[i], format: formats[i] }));
  const rows: Row[] = ctx.workspace.periodTankWeeks.map((week) => {
    const accepted = typeof week.acceptedClosingMl === 'number' ? week.acceptedClosingMl : null;
    const r = reconcileTankWeek(doc, accepted === null ? week : { ...week, physicalClosingMl: accepted });
    const V = r.varianceMl === null ? null : litresCell(r.varianceMl);
    const A = litresCell(r.postedVarianceAdjustmentMl);
    const adjustments = doc.movements.filter((m) => m.type === 'variance' && m.status === 'posted' && m.tankWeekId === week.id).length;
    let status: string;
    if (accepted === null) status = 'Awaiting accepted physical closing';
    else if (r.physicalClosingMl !== accepted || V === null || V !== A || adjustments !== (V === 0 ? 0 : 1)) status = 'Needs correction';
    else status = V === 0 ? 'Balanced' : V < 0 ? 'Shortage recorded' : 'Surplus review';
    const sheetOf = doc.sheets.find((s) => s.tankAccountId === week.tankAccountId && s.identity?.isoWeek === week.isoWeek);
    return [
      tanks.get(week.tankAccountId)?.name ?? textCell(week.tankEntityId), textCell(week.isoWeek), litresCell(r.openingMl), litresCell(r.purchasesMl),
      litresCell(r.transfersInMl), litresCell(r.issuesMl), litresCell(r.transfersOutMl), litresCell(r.recordedLossesMl), litresCell(r.expectedClosingMl),
      accepted === null ? null : litresCell(accepted), V, V !== null && V < 0 ? roundLitres(-V) : 0, V !== null && V > 0 ? V : 0, A,
      litresCell(r.finalLedgerClosingMl), status, textCell(sheetOf?.identity?.sheetId), textCell(week.acceptedBy), dateTimeCell(week.acceptedAt),
      textCell(week.notes), textCell(week.id),
    ];
  });
  writeTable(sheet, at, columns, rows);
}

const byText = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);

/** Every movement of the document in ledger order: date, then created, then id. */
function chronological(movements: readonly LitreMovement[]): LitreMovement[] {
  return movements.slice().sort((a, b) => byText(textCell(a.date), textCell(b.date)) || byText(textCell(a.createdAt), textCell(b.createdAt)) || byText(a.id, b.id));
}

export function writeTankMovements(workbook: ExcelJS.Workbook, ctx: BuildContext): void {
  const { doc } = ctx.workspace;
  const tanks = tanksByAccount(doc);
  const labels = new Map(doc.accounts.map((a) => [a.id, a.label]));
  const inPeriod = new Set(ctx.workspace.periodMovements.map((m) => m.id));
  const sheet = addSheet(workbook, 'Tank Movements');
  const at = writeTitle(sheet, 'Tank Movements', 'Chronological selected-period register. Voided originals remain visible but have no balance effect; posted reversals retain their ledger effect.');
  const widths = [13, 19, 22, 16, 24, 24, 13, 13, 16, 27, 28, 28, 12, 30, 30, 19, 34, 34];
  const headers = ['Date', 'Posted / created', 'Tank', 'Type', 'Source', 'Destination', 'Litres in', 'Litres out', 'Running balance', 'Sheet reference',
    'Purchase reference', 'Tank-week reference', 'Status', 'Reverses movement', 'Voided by movement', 'Voided at', 'Notes', 'Source ID'];
  const formats: (string | undefined)[] = [FORMATS.date, FORMATS.dateTime, undefined, undefined, undefined, undefined, L, L, L];
  formats[15] = FORMATS.dateTime;
  const columns = headers.map((header, i) => ({ header, width: widths[i], format: formats[i] }));
  const balances = new Map<string, number>();
  const rows: Row[] = [];
  for (const m of chronological(doc.movements)) {
    const ml = typeof m.litresMl === 'number' && Number.isFinite(m.litresMl) ? Math.round(m.litresMl) : 0;
    for (const [accountId, incoming] of [[m.sourceAccountId, false], [m.destinationAccountId, true]] as const) {
      const tank = tanks.get(accountId);
      if (!tank) continue;
      const balance = (balances.get(accountId) ?? 0) + (m.status === 'posted' ? (incoming ? ml : -ml) : 0);
      balances.set(accountId, balance);
      if (!inPeriod.has(m.id)) continue;
      const litres = litresCell(ml);
      rows.push([
        dateCell(m.date), dateTimeCell(m.postedAt || m.createdAt), tank.name, textCell(m.type),
        labels.get(m.sourceAccountId) ?? textCell(m.sourceAccountId), labels.get(m.destinationAccountId) ?? textCell(m.destinationAccountId),
        incoming ? litres : 0, incoming ? 0 : litres, litresCell(balance), textCell(m.sheetId), textCell(m.purchaseId), textCell(m.tankWeekId),
        textCell(m.status), textCell(m.reversesMovementId), textCell(m.voidedByMovementId), dateTimeCell(m.voidedAt), textCell(m.memo), m.id,
      ]);
    }
  }
  writeTable(sheet, at, columns, rows);
}
