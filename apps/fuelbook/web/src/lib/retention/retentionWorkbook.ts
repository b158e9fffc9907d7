// A company's retention workbook: readable summary sheets for a person, and three
// machine archives that hold the company exactly — every record as JSON ("Record
// History"), every retained file as Base64 ("Evidence File Archive") and the whole
// document as JSON ("Full Data Archive"). The written bytes are opened again and both
// archives proved against what went in before anything is offered for saving.
import * as XLSX from 'xlsx';
import { buildClaimWorkspace } from '../claim/claimWorkspace.ts';
import type { DieselDocument } from '../model/document.ts';
import { mlToLitres, roundLitres } from '../model/units.ts';
import { base64OfBytes, exactJson, textChunks } from './archiveText.ts';
import type { RetainedFileEntry } from './retentionFiles.ts';
import { readWorkbookSheets, recordsOf, type ReadWorkbook } from './workbookReader.ts';
import { workbookParts, type Row, type SheetRows } from './workbookXml.ts';
import { zipParts } from './zipPackage.ts';
import { auditIssueRows, clientSetupRows, controlWeaknessRows, tankRows, vat201PartCSummaryRows, type SummaryRow } from './summaryRows.ts';

export const RETENTION_WORKBOOK_SHEET_NAMES = [
  'Archive Guide', 'Client Setup', 'All Purchases', 'Tanks', 'All Movements', 'Claim Periods', 'VAT201 Part C Summary',
  'Audit Issues', 'Control Weaknesses', 'Archive Index', 'Record History', 'Evidence File Archive', 'Full Data Archive',
] as const;

export const RETENTION_FILE_ARCHIVE_HEADERS = [
  'Stored path', 'Evidence ID', 'Original filename', 'MIME type', 'SHA-256', 'Size bytes', 'Chunk', 'Chunk count', 'Base64',
] as const;

export const RETENTION_DATASETS = [
  'tanks', 'assets', 'operators', 'activities', 'locations', 'portableBatches', 'accounts', 'movements', 'tankWeeks',
  'purchases', 'sheets', 'captureRows', 'evidence', 'weeklyPdfImports', 'eligibilityReviewEvents', 'eligibilitySignoffEvents',
  'vat201ReviewEvents', 'claimSupportExportEvents', 'assetFuelObservations', 'exceptions', 'rateRules', 'periods', 'auditOverrides',
] as const;

/** The largest workbook written or saved: 100 MiB. */
export const MAX_RETENTION_WORKBOOK_BYTES = 104_857_600;


const litres = (ml: unknown) => roundLitres(mlToLitres(typeof ml === 'number' ? ml : 0));
const text = (value: unknown) => (typeof value === 'string' ? value : '');

/** Excel's longest cell text. The archives keep every text whole in shorter chunks. */
export const MAX_CELL_TEXT = 32_767;

// A workbook's text may hold "_xHHHH_" escapes for characters; a text that itself
// contains such a run has its underscore escaped, so every reader gives it back as typed.
const escapedText = (text: string) => text.replace(/_(x[0-9A-Fa-f]{4}_)/g, '_x005F_$1');

// A readable sheet shows a longer text (a very long note) cut to what a cell holds,
// never between the halves of a surrogate pair.
function cellText(text: string): string {
  let shown = text;
  let cut = MAX_CELL_TEXT - 1;
  while (escapedText(shown).length > MAX_CELL_TEXT) {
    const high = text.charCodeAt(cut - 1);
    shown = `${text.slice(0, high >= 0xd800 && high <= 0xdbff ? cut - 1 : cut)}…`;
    cut -= 64;
  }
  return escapedText(shown);
}

const cellRow = (row: Row): Row =>
  Object.fromEntries(Object.entries(row).map(([key, value]) => [key, typeof value === 'string' ? cellText(value) : value]));

// An archive chunk is never cut: its escapes may take it past 32,767 units as written,
// but it reads back as the chunk of at most 30,000 units it is.
const archiveRow = (row: Row): Row =>
  Object.fromEntries(Object.entries(row).map(([key, value]) => [key, typeof value === 'string' ? escapedText(value) : value]));

const ARCHIVES = new Set(['Record History', 'Evidence File Archive', 'Full Data Archive']);

function guideRows(doc: DieselDocument, files: readonly RetainedFileEntry[]): SummaryRow[] {
  const n = files.length;
  return [
    { Field: 'Purpose', Value: 'Mandatory full-company Excel backup created before a company can be removed.' },
    {
      Field: 'Scope',
      Value: 'All periods, setup, registers, purchases, movements, tank weeks, weekly sheets, capture rows, evidence metadata, PDF import reviews, eligibility history, sign-offs, VAT201 reviews, exports, exceptions, observations, rules, overrides and document settings.',
    },
    { Field: 'Readable records', Value: 'Use the summary sheets and filter Record History by Dataset, Record ID and Chunk.' },
    {
      Field: 'Complete machine archive',
      Value: 'Concatenate Full Data Archive JSON chunks in Chunk order to reconstruct the exact Diesel document saved at deletion time.',
    },
    {
      Field: 'Stored company files',
      Value: n > 0
        ? `${n} native company-folder file(s), including any orphan evidence and recovery backup/corrupt files, are embedded by Stored path as verified Base64 chunks in Evidence File Archive. Concatenate each stored path's chunks in order, then Base64-decode to restore its original bytes.`
        : 'The verified native company-folder inventory contained no retained files beyond document.json. The evidence archive remains present with its proof headers.',
    },
    { Field: 'Company', Value: doc.business?.name || 'Untitled company' },
    { Field: 'Document schema', Value: doc.schemaVersion },
    { Field: 'Document updated at', Value: doc.updatedAt },
  ];
}

function purchaseRows(doc: DieselDocument): Row[] {
  return doc.purchases.map((p) => ({
    Date: p.date, Supplier: p.supplier, Invoice: p.invoiceNumber, Litres: litres(p.litresMl), Destination: p.destinationKind,
    'Source document': p.sourceDocumentReference, Notes: p.notes || '',
  }));
}

function movementRows(doc: DieselDocument): Row[] {
  return doc.movements.map((m) => ({
    ID: m.id, Date: m.date, Type: m.type, Status: m.status, Litres: litres(m.litresMl),
    'From account': m.sourceAccountId, 'To account': m.destinationAccountId, 'Purchase ID': m.purchaseId ?? '',
    'Sheet ID': m.sheetId ?? '', 'Sheet row ID': m.sheetRowId ?? '', 'Tank week ID': m.tankWeekId ?? '',
    'Evidence ID': m.evidenceId ?? '', 'Reverses movement ID': m.reversesMovementId ?? '', 'Activity ID': m.activityId ?? '',
    Activity: m.activityCode ?? '', Notes: m.memo || '',
  }));
}

function periodRows(doc: DieselDocument): Row[] {
  return doc.periods.map((p) => ({ Label: p.label, Start: p.startDate, End: p.endDate, Type: p.periodType, Status: p.status }));
}

const datasetOf = (doc: DieselDocument, name: string): unknown[] | null => {
  const value = (doc as unknown as Record<string, unknown>)[name];
  return Array.isArray(value) ? value : null;
};

function indexRows(doc: DieselDocument): Row[] {
  return RETENTION_DATASETS.map((name) => ({
    Dataset: name, 'Record count': datasetOf(doc, name)?.length ?? 0, Location: 'Record History', Completeness: 'Exact JSON retained',
  }));
}

function recordHistoryRows(doc: DieselDocument): Row[] {
  const rows: Row[] = [];
  for (const name of RETENTION_DATASETS) {
    (datasetOf(doc, name) ?? []).forEach((record, h) => {
      const id = (record as { id?: unknown } | null)?.id;
      const recordId = typeof id === 'string' && id.trim() ? id : `record-${h + 1}`;
      const chunks = textChunks(exactJson(record));
      chunks.forEach((json, i) => rows.push({
        Dataset: name, 'Record number': h + 1, 'Record ID': recordId, Chunk: i + 1, 'Chunk count': chunks.length, JSON: json,
      }));
    });
  }
  return rows;
}

function fileArchiveRows(files: readonly RetainedFileEntry[], base64: readonly string[]): Row[] {
  const rows: Row[] = [];
  for (const [f, file] of files.entries()) {
    const chunks = textChunks(base64[f]!);
    chunks.forEach((base64, i) => rows.push({
      'Stored path': file.storedPath, 'Evidence ID': file.evidenceId, 'Original filename': file.originalFilename,
      'MIME type': file.mimeType, 'SHA-256': file.sha256, 'Size bytes': file.bytes.length, Chunk: i + 1,
      'Chunk count': chunks.length, Base64: base64,
    }));
  }
  return rows;
}

function fullDataRows(doc: DieselDocument): Row[] {
  const chunks = textChunks(exactJson(doc));
  return chunks.map((json, i) => ({ Chunk: i + 1, 'Chunk count': chunks.length, JSON: json }));
}

/** The 13 sheets' rows in order; the evidence archive with its fixed header list. */
function retentionSheets(doc: DieselDocument, files: readonly RetainedFileEntry[], base64: readonly string[] = files.map((f) => base64OfBytes(f.bytes))): SheetRows[] {
  const w = buildClaimWorkspace(doc);
  const sheets: SheetRows[] = [
    { name: 'Archive Guide', rows: guideRows(doc, files) },
    { name: 'Client Setup', rows: clientSetupRows(w) },
    { name: 'All Purchases', rows: purchaseRows(doc) },
    { name: 'Tanks', rows: tankRows(w) },
    { name: 'All Movements', rows: movementRows(doc) },
    { name: 'Claim Periods', rows: periodRows(doc) },
    { name: 'VAT201 Part C Summary', rows: vat201PartCSummaryRows(w) },
    { name: 'Audit Issues', rows: auditIssueRows(w) },
    { name: 'Control Weaknesses', rows: controlWeaknessRows(w) },
    { name: 'Archive Index', rows: indexRows(doc) },
    { name: 'Record History', rows: recordHistoryRows(doc) },
    { name: 'Evidence File Archive', rows: fileArchiveRows(files, base64), header: RETENTION_FILE_ARCHIVE_HEADERS },
    { name: 'Full Data Archive', rows: fullDataRows(doc) },
  ];
  if (!sameNames(sheets.map((s) => s.name))) throw new Error('The complete company retention workbook is missing a required sheet.');
  // Every text as a cell holds it; a sheet without rows and without fixed headers says so.
  return sheets.map((s) => ({ ...s, rows: s.rows.length || s.header ? s.rows.map(ARCHIVES.has(s.name) ? archiveRow : cellRow) : [{ Note: 'No records' }] }));
}

/** The workbook as SheetJS holds it: the same sheets and cells the written package has. */
export function buildDocumentRetentionWorkbook(doc: DieselDocument, files: readonly RetainedFileEntry[]): XLSX.WorkBook {
  const book = XLSX.utils.book_new();
  for (const sheet of retentionSheets(doc, files)) {
    const header = sheet.header ? { header: [...sheet.header] } : {};
    XLSX.utils.book_append_sheet(book, XLSX.utils.json_to_sheet([...sheet.rows], header), sheet.name);
  }
  return book;
}

const sameNames = (names: readonly string[]) =>
  names.length === RETENTION_WORKBOOK_SHEET_NAMES.length && names.every((n, i) => n === RETENTION_WORKBOOK_SHEET_NAMES[i]);

const numberOf = (value: unknown) => (typeof value === 'number' ? value : Number.NaN);

/** Rows sorted by chunk that run 1..c with every count c; the joined texts of `column`, or null. */
function joinedChunks(rows: readonly Row[], column: string): string | null {
  const sorted = [...rows].sort((a, b) => numberOf(a.Chunk) - numberOf(b.Chunk));
  const count = sorted.length ? numberOf(sorted[0]!['Chunk count']) : 0;
  if (!(count >= 1) || sorted.length !== count) return null;
  for (let i = 0; i < sorted.length; i += 1) {
    if (numberOf(sorted[i]!.Chunk) !== i + 1 || numberOf(sorted[i]!['Chunk count']) !== count) return null;
  }
  return sorted.map((r) => text(r[column])).join('');
}

const ARCHIVE_SHEETS = ['Full Data Archive', 'Evidence File Archive'];

async function proveReopened(bytes: Uint8Array, doc: DieselDocument, files: readonly RetainedFileEntry[], base64: readonly string[]): Promise<void> {
  let book: ReadWorkbook;
  try {
    book = await readWorkbookSheets(bytes, ARCHIVE_SHEETS);
  } catch {
    throw new Error('The complete company retention workbook could not be reopened.');
  }
  if (!sameNames(book.sheetNames)) throw new Error('The reopened company retention workbook is missing a required sheet.');
  const full = book.grid('Full Data Archive');
  if (!full) throw new Error('The reopened company retention workbook has no full-data archive.');
  const json = joinedChunks(recordsOf(full), 'JSON');
  if (json === null) throw new Error('The reopened company retention workbook has incomplete archive chunks.');
  try {
    JSON.parse(json);
  } catch {
    throw new Error('The reopened company retention workbook archive is not valid JSON.');
  }
  if (json !== exactJson(doc)) throw new Error('The reopened company retention workbook does not exactly match the company document.');

  const archive = book.grid('Evidence File Archive');
  if (!archive) throw new Error('The reopened company retention workbook has no evidence archive.');
  const header = (archive[0] ?? []).map(String);
  if (header.length !== RETENTION_FILE_ARCHIVE_HEADERS.length || header.some((h, i) => h !== RETENTION_FILE_ARCHIVE_HEADERS[i])) {
    throw new Error('The reopened company retention workbook has incomplete stored-file proof headers.');
  }
  const inputPaths = new Set(files.map((f) => f.storedPath));
  if (inputPaths.size !== files.length) throw new Error('The complete company retention input repeats a stored file path.');
  const byPath = new Map<string, Row[]>();
  for (const row of recordsOf(archive)) {
    const path = text(row['Stored path']);
    if (!path || !inputPaths.has(path)) throw new Error('The reopened company retention workbook does not preserve the exact stored-file path inventory.');
    const rows = byPath.get(path);
    if (rows) rows.push(row);
    else byPath.set(path, [row]);
  }
  if (byPath.size !== inputPaths.size) throw new Error('The reopened company retention workbook does not preserve the exact stored-file path inventory.');
  for (const [f, file] of files.entries()) {
    const rows = byPath.get(file.storedPath) ?? [];
    const same = rows.every((r) => r['MIME type'] === file.mimeType && r['SHA-256'] === file.sha256 && r['Size bytes'] === file.bytes.length);
    if (!same || joinedChunks(rows, 'Base64') !== base64[f]) {
      throw new Error(`The reopened company retention workbook does not exactly preserve stored file "${file.storedPath}".`);
    }
  }
}

/** The package of the 13 sheets, written part by part and deflated by the platform. */
export function writeRetentionWorkbook(doc: DieselDocument, files: readonly RetainedFileEntry[], base64?: readonly string[]): Promise<Uint8Array> {
  return zipParts(workbookParts(retentionSheets(doc, files, base64)));
}

export async function buildDocumentRetentionWorkbookBytes(doc: DieselDocument, files: readonly RetainedFileEntry[]): Promise<Uint8Array> {
  // Each file's Base64 is made once: written in chunks, and the text the reopened chunks must join into.
  const base64 = files.map((f) => base64OfBytes(f.bytes));
  let bytes: Uint8Array;
  try {
    bytes = await writeRetentionWorkbook(doc, files, base64);
  } catch {
    bytes = new Uint8Array(0);
  }
  if (bytes.length < 4 || bytes[0] !== 0x50 || bytes[1] !== 0x4b || bytes[2] !== 0x03 || bytes[3] !== 0x04) {
    throw new Error('The complete company retention workbook could not be serialized.');
  }
  if (bytes.length > MAX_RETENTION_WORKBOOK_BYTES) throw new Error('The complete company retention workbook exceeds the 100 MB local safety limit.');
  await proveReopened(bytes, doc, files, base64);
  return bytes;
}
