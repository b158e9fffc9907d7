// The evidence workbook's Weekly Sheets: the exported sheets with their newest import
// and evidence, the printed rows with void and replacement provenance, and every
// recognised field with its human review.
import type ExcelJS from 'exceljs';
import { isUnusedCaptureRow } from '../model/captureRows.ts';
import type { CaptureRow, WeeklySheet } from '../model/document.ts';
import { dateCell, dateTimeCell, litresCell, numberOrEmpty, type Row, textCell } from './cellValues.ts';
import type { BuildContext } from './summarySheets.ts';
import { addSheet, FORMATS, writeSection, writeTable, writeTitle } from './sheetLayout.ts';

type Rec = Record<string, unknown>;
const obj = (v: unknown): Rec => (v && typeof v === 'object' && !Array.isArray(v) ? (v as Rec) : {});
const list = (v: unknown): unknown[] => (Array.isArray(v) ? v : []);
const text = (v: unknown): string => textCell(v);

const columnsOf = (headers: readonly string[], widths: readonly number[], formats: Record<number, string> = {}) =>
  headers.map((header, i) => ({ header, width: widths[i], format: formats[i] }));

/** The newest of the imports (by `importedAt`). */
export function newestImport(imports: readonly Rec[]): Rec | undefined {
  let best: Rec | undefined;
  for (const i of imports) if (!best || text(i.importedAt) > text(best.importedAt)) best = i;
  return best;
}

const REVIEW_STATES = ['suggested', 'preserved', 'confirmed', 'corrected', 'unreadable'] as const;

/** Field reviews of an import: each row's (scope "row {n}") then the close block's. */
function fieldReviews(imp: Rec): { scope: string; key: string; review: Rec }[] {
  const out: { scope: string; key: string; review: Rec }[] = [];
  const push = (scope: string, fields: unknown) => {
    for (const [key, review] of Object.entries(obj(fields))) if (review && typeof review === 'object') out.push({ scope, key, review: review as Rec });
  };
  for (const row of list(imp.rows)) push(`row ${text(obj(row).printedRowNumber)}`, obj(row).fields);
  push('close', obj(imp.close).fields);
  return out;
}

function alignmentSummary(imp: Rec): string {
  return list(imp.pageProvenance).map((p) => {
    const page = obj(p);
    return `p${text(page.decodedPageNumber)} ${text(obj(page.alignment).status) || 'legacy/no alignment'}`;
  }).join('; ');
}

function sheetRow(ctx: BuildContext, scoped: BuildContext['workspace']['supportRecords']['sheets'][number], counts: Map<string, number>): Row {
  const { doc } = ctx.workspace;
  const sheet = scoped.record;
  const imports = ctx.workspace.periodWeeklyPdfImports.filter((i) => i.sheetId === sheet.id);
  const I = newestImport(imports);
  const E = ctx.workspace.supportRecords.evidence.map((e) => e.record).find((e) => e.sheetId === sheet.id || (sheet.identity?.sheetId && e.sheetId === sheet.identity.sheetId));
  const recognition = obj(I?.recognition);
  const summary = obj(I?.recognitionSummary);
  const ack = obj(I?.acknowledgement);
  const hash = text(I?.sha256);
  const dipAccepted = doc.tankWeeks.some((w) => w.tankEntityId === sheet.tankEntityId && w.isoWeek === sheet.identity?.isoWeek && typeof w.acceptedClosingMl === 'number');
  const postedMl = doc.movements.filter((m) => m.status === 'posted' && m.sheetId === sheet.id).reduce((t, m) => t + (Number.isFinite(m.litresMl) ? m.litresMl : 0), 0);
  const stateCounts = new Map<string, number>();
  if (I) for (const f of fieldReviews(I)) stateCounts.set(text(f.review.reviewState), (stateCounts.get(text(f.review.reviewState)) ?? 0) + 1);
  const duplicates = hash ? counts.get(hash) ?? 0 : 0;
  return [
    scoped.exportScopeLabel, scoped.exportScopeReason, sheet.id, text(sheet.identity?.sheetId), text(sheet.identity?.tankCode), text(sheet.identity?.isoWeek),
    text(sheet.status), dateTimeCell(sheet.createdAt), E ? dateTimeCell(E.createdAt) : null, I ? dateTimeCell(I.importedAt) : null,
    list(sheet.pages).length, sheet.closeBlock?.foremanSignaturePresent ? 'Yes' : 'No', numberOrEmpty(sheet.closeBlock?.physicalClosingLitres),
    dipAccepted ? 'Yes' : 'No', doc.captureRows.filter((r) => r.sheetId === sheet.id && !r.voided).length, litresCell(postedMl),
    I ? text(I.id) : '', E ? E.id : I ? text(I.evidenceId) : '', hash || (E ? text(E.sha256) : ''),
    duplicates > 1 ? `Duplicate hash (${duplicates} imports)` : 'No duplicate hash',
    I && (ack.reviewer || ack.acknowledgedAt) ? `${text(ack.reviewer)} — ${text(ack.acknowledgedAt)}` : '',
    sheet.closeBlock?.dipAt ? `Dip ${sheet.closeBlock.dipAt}` : '',
    I ? text(I.recognitionMode) : '',
    I ? `${text(recognition.recognizerId)} ${text(recognition.recognizerVersion)} · ${text(recognition.runtime)} ${text(recognition.runtimeVersion)}` : '',
    I ? text(recognition.modelSha256) : '',
    I ? alignmentSummary(I) : '',
    I ? `aligned ${text(summary.pagesAligned)}; occupied ${text(summary.occupiedRows)}; suggested ${text(summary.suggestedFields)}; high ${text(summary.highConfidenceSuggestions)}; review ${text(summary.reviewRequiredFields)}; unreadable ${text(summary.unreadableFields)}` : '',
    I ? numberOrEmpty(recognition.recognitionDurationMs) : null,
    I ? list(recognition.warnings).map(text).join('; ') : '',
    I ? REVIEW_STATES.map((s) => `${s} ${stateCounts.get(s) ?? 0}`).join('; ') : '',
  ];
}

export function writeWeeklySheets(workbook: ExcelJS.Workbook, ctx: BuildContext): void {
  const { doc } = ctx.workspace;
  const sheet = addSheet(workbook, 'Weekly Sheets');
  let at = writeTitle(sheet, 'Weekly Sheets', 'Selected-period and explicitly document-wide/unscoped weekly-sheet controls. Import acknowledgements are provenance, not automatic eligibility.');
  const counts = new Map<string, number>();
  for (const i of doc.weeklyPdfImports) if (typeof i.sha256 === 'string' && i.sha256) counts.set(i.sha256, (counts.get(i.sha256) ?? 0) + 1);
  const exported = ctx.workspace.supportRecords.sheets;
  at = writeTable(sheet, at, columnsOf(
    ['Scope', 'Scope reason', 'Internal ID', 'Printed ID', 'Tank', 'Week', 'Status', 'Generated', 'Returned / evidence', 'Imported', 'Page count',
      'Signature', 'Dip entered (L)', 'Dip accepted', 'Row count', 'Posted litres', 'Import run', 'Evidence', 'Hash', 'Duplicate / hash status',
      'Acknowledgement', 'Notes', 'Recognition mode', 'Recognizer / runtime', 'Model SHA-256', 'Page alignment', 'Recognition summary',
      'Recognition ms', 'Recognition warnings', 'Field review states'],
    [20, 54, 30, 30, 14, 13, 14, 19, 19, 19, 11, 12, 15, 13, 11, 15, 30, 30, 44, 26, 46, 32, 24, 42, 66, 42, 58, 16, 72, 58],
    { 7: FORMATS.dateTime, 8: FORMATS.dateTime, 9: FORMATS.dateTime, 12: FORMATS.litres, 15: FORMATS.litres },
  ), exported.map((s) => sheetRow(ctx, s, counts)));

  const sheetsById = new Map<string, WeeklySheet>(exported.map((s) => [s.record.id, s.record]));
  const rows = doc.captureRows.filter((r) => sheetsById.has(r.sheetId))
    .sort((a, b) => (a.sheetId < b.sheetId ? -1 : a.sheetId > b.sheetId ? 1 : a.rowNumber - b.rowNumber || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0)));
  const rowById = new Map<string, CaptureRow>(doc.captureRows.map((r) => [r.id, r]));
  const issueByRow = new Map(ctx.workspace.periodIssues.filter((m) => m.sheetRowId).map((m) => [m.sheetRowId as string, m]));
  at = writeSection(sheet, at, 'Printed-row import, void and replacement provenance');
  at = writeTable(sheet, at, columnsOf(
    ['Printed sheet', 'Printed row', 'Row state', 'Void initials', 'Replaces printed row', 'Date', 'Time', 'Asset', 'Litres', 'Meter / odometer',
      'Activity', 'Operator', 'Location', 'Import run', 'Posted movement', 'Movement status', 'Capture source ID', 'Notes'],
    [30, 13, 13, 15, 22, 13, 11, 15, 14, 18, 15, 15, 15, 32, 34, 18, 34, 44], { 5: FORMATS.date, 8: FORMATS.litres },
  ), rows.map((r) => {
    const issue = issueByRow.get(r.id);
    const replaced = r.replacesRowId ? rowById.get(r.replacesRowId) : undefined;
    return [
      text(sheetsById.get(r.sheetId)?.identity?.sheetId) || r.sheetId, r.rowNumber, r.voided ? 'VOID' : isUnusedCaptureRow(r) ? 'UNUSED' : 'ACTIVE',
      text(r.voidInitials), replaced ? replaced.rowNumber : '', dateCell(r.date), text(r.time), text(r.assetCode), numberOrEmpty(r.litres),
      numberOrEmpty(r.meterReading), text(r.activityCode), text(r.operatorCode), text(r.locationCode), text(r.importRunId),
      issue ? issue.id : '', issue ? text(issue.status) : '', r.id, text(r.notes),
    ];
  }));

  const imports = ctx.workspace.periodWeeklyPdfImports.filter((i) => typeof i.sheetId === 'string' && sheetsById.has(i.sheetId))
    .sort((a, b) => (text(a.sheetId) < text(b.sheetId) ? -1 : text(a.sheetId) > text(b.sheetId) ? 1 : text(a.importedAt) < text(b.importedAt) ? -1 : text(a.importedAt) > text(b.importedAt) ? 1 : 0));
  const fieldRows: Row[] = [];
  for (const imp of imports) {
    const pages = new Map<number, Rec>();
    for (const p of list(imp.pageProvenance)) pages.set(Number(obj(p).decodedPageNumber), obj(p));
    const recognition = obj(imp.recognition);
    for (const { scope, key, review } of fieldReviews(imp)) {
      const source = obj(review.source);
      const page = pages.get(Number(source.pageNumber));
      const value = review.acceptedValue;
      fieldRows.push([
        text(imp.id), text(imp.printedSheetId), scope, key, numberOrEmpty(source.pageNumber), text(source.region), text(review.rawSuggestion),
        typeof value === 'boolean' ? (value ? 'Yes' : 'No') : value === null || value === undefined ? '' : text(value),
        text(review.confidence), text(review.suggestionStatus), text(review.reviewState), text(review.reviewedBy), dateTimeCell(review.reviewedAt),
        numberOrEmpty(review.modelConfidence), numberOrEmpty(review.domainConfidence), numberOrEmpty(review.combinedConfidence),
        list(review.alternatives).map((a) => `${text(obj(a).value)} (${Math.round(Number(obj(a).confidence) * 100)}% · ${text(obj(a).source)})`).join('; '),
        list(review.validationWarnings).map(text).join('; '), text(review.confidenceExplanation), text(review.cropHash),
        page ? text(obj(page.alignment).status) || 'legacy/no alignment' : '',
        text(recognition.recognizerVersion), text(recognition.modelSha256), text(recognition.preprocessingVersion),
      ]);
    }
  }
  writeSection(sheet, at, 'Per-field local recognition and human-review provenance');
  writeTable(sheet, at + 1, columnsOf(
    ['Import run', 'Printed sheet', 'Field scope', 'Field', 'Page', 'Source region', 'Raw model text', 'Current value', 'Confidence band',
      'Suggestion status', 'Human review state', 'Reviewed by', 'Reviewed at', 'Model confidence', 'Domain confidence', 'Combined confidence',
      'Alternatives', 'Validation warnings', 'Confidence explanation', 'Crop SHA-256', 'Alignment', 'Recognizer version', 'Model SHA-256',
      'Preprocessing version'],
    [34, 30, 16, 24, 9, 52, 32, 24, 16, 24, 20, 18, 19, 18, 18, 18, 70, 70, 52, 66, 20, 26, 66, 34], { 12: FORMATS.dateTime },
  ), fieldRows);
}
