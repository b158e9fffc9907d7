// Rows pasted from a spreadsheet: tab- or comma-separated text, with or without a
// heading line, read into draft rows that the capture grid appends to a sheet.
import type { CaptureRow } from '../model/document.ts';
import { isUnusedCaptureRow } from '../model/captureRows.ts';

/** A pasted line: the row fields it can fill, and what could not be read. */
export type CaptureDraft = Pick<
  CaptureRow,
  'date' | 'time' | 'assetCode' | 'litres' | 'meterReading' | 'operatorCode' | 'activityCode' | 'locationCode'
> & { parseNotes: string[] };

export interface PastedRows {
  drafts: CaptureDraft[];
  hadHeader: boolean;
  errors: string[];
}

type Column = 'date' | 'time' | 'asset' | 'litres' | 'meter' | 'operator' | 'activity' | 'location';

const HEADINGS: Record<Column, readonly string[]> = {
  date: ['date', 'day', 'fill date'],
  time: ['time', 'issue time', 'fill time'],
  asset: ['asset', 'asset code', 'assetcode', 'code', 'unit'],
  litres: ['litres', 'liters', 'l', 'qty', 'quantity'],
  meter: ['meter', 'meter reading', 'meterreading', 'odometer', 'hours'],
  operator: ['operator', 'operator code', 'operatorcode', 'driver'],
  activity: ['activity', 'activity code', 'activitycode', 'use'],
  location: ['location', 'location code', 'locationcode', 'site'],
};

const DEFAULT_COLUMNS: readonly Column[] = ['date', 'asset', 'litres', 'meter', 'operator', 'activity', 'location'];

const MAX_LITRES = 10_000_000;
const MAX_METER = 100_000_000;
const SPREADSHEET_EPOCH = Date.UTC(1899, 11, 30);
const DAY_MS = 86_400_000;

const pad = (n: number) => String(n).padStart(2, '0');

function columnOf(heading: string): Column | null {
  const normal = heading.trim().toLowerCase().replace(/[_/]+/g, ' ').replace(/\s+/g, ' ').trim();
  for (const [column, names] of Object.entries(HEADINGS) as [Column, readonly string[]][]) {
    if (names.includes(normal)) return column;
  }
  return null;
}

function splitCells(line: string, separator: '\t' | ','): string[] {
  if (separator === '\t') return line.split('\t').map((c) => c.trim());
  const cells: string[] = [];
  let cell = '';
  let quoted = false;
  for (let i = 0; i < line.length; i++) {
    const ch = line[i];
    if (quoted) {
      if (ch === '"' && line[i + 1] === '"') {
        cell += '"';
        i++;
      } else if (ch === '"') quoted = false;
      else cell += ch;
    } else if (ch === '"') quoted = true;
    else if (ch === ',') {
      cells.push(cell.trim());
      cell = '';
    } else cell += ch;
  }
  cells.push(cell.trim());
  return cells;
}

/** "YYYY-MM-DD" from ISO text, day/month/year or a spreadsheet day serial; anything else as typed. */
export function readPastedDate(cell: string): string {
  const value = cell.trim();
  if (value === '' || /^\d{4}-\d{2}-\d{2}$/.test(value)) return value;
  const dmy = /^(\d{1,2})[/.-](\d{1,2})[/.-](\d{4})$/.exec(value);
  if (dmy) {
    const day = Number(dmy[1]);
    const month = Number(dmy[2]);
    if (month >= 1 && month <= 12 && day >= 1 && day <= 31) return `${dmy[3]}-${pad(month)}-${pad(day)}`;
    return value;
  }
  if (/^\d{5}(\.\d+)?$/.test(value)) {
    const serial = Number(value);
    if (serial > 20000 && serial < 80000) return new Date(SPREADSHEET_EPOCH + Math.round(serial) * DAY_MS).toISOString().slice(0, 10);
  }
  return value;
}

/** "HH:MM" from 7:05, 7.05 pm, 0705 or a spreadsheet day fraction; anything else as typed. */
export function readPastedTime(cell: string): string {
  const value = cell.trim();
  if (value === '') return value;
  const clock = /^(\d{1,2})[:.](\d{2})(?:\s*([ap])\.?\s*(?:m\.?)?)?$/i.exec(value);
  if (clock) {
    let hours = Number(clock[1]);
    const minutes = Number(clock[2]);
    const half = clock[3]?.toLowerCase();
    if (minutes > 59) return value;
    if (half) {
      if (hours < 1 || hours > 12) return value;
      if (half === 'a') hours = hours === 12 ? 0 : hours;
      else hours = hours === 12 ? 12 : hours + 12;
    } else if (hours > 23) return value;
    return `${pad(hours)}:${pad(minutes)}`;
  }
  const digits = /^(\d{1,2})(\d{2})$/.exec(value);
  if (digits && value.length >= 3) {
    const hours = Number(digits[1]);
    const minutes = Number(digits[2]);
    return hours <= 23 && minutes <= 59 ? `${pad(hours)}:${pad(minutes)}` : value;
  }
  if (/^0(\.\d+)?$/.test(value)) {
    const minutes = Math.min(1439, Math.round(Number(value) * 1440));
    return `${pad(Math.floor(minutes / 60))}:${pad(minutes % 60)}`;
  }
  return value;
}

const NUMBER = /^[+-]?(\d+\.?\d*|\.\d+)$/;

/** The cell as a number ("1 500,5" is 1500.5): white space dropped, the first comma read as the decimal point; else null. */
function readNumber(cell: string): number | null {
  const cleaned = cell.replace(/\s+/g, '').replace(',', '.');
  return NUMBER.test(cleaned) ? Number(cleaned) : null;
}

export function readPastedLitres(cell: string, notes: string[]): number {
  if (cell.trim() === '') return 0;
  const n = readNumber(cell);
  if (n === null || n < 0) {
    notes.push(`Could not parse litres "${cell}".`);
    return 0;
  }
  return Math.min(MAX_LITRES, n);
}

export function readPastedMeter(cell: string): number | null {
  if (cell.trim() === '') return null;
  const n = readNumber(cell);
  return n === null ? null : Math.min(MAX_METER, Math.max(0, n));
}

function draftOf(cells: readonly string[], columns: readonly (Column | null)[]): CaptureDraft {
  const cellOf = (column: Column) => {
    const index = columns.indexOf(column);
    return index >= 0 ? (cells[index] ?? '') : '';
  };
  const parseNotes: string[] = [];
  return {
    date: readPastedDate(cellOf('date')),
    time: readPastedTime(cellOf('time')),
    assetCode: cellOf('asset').trim(),
    litres: readPastedLitres(cellOf('litres'), parseNotes),
    meterReading: readPastedMeter(cellOf('meter')),
    operatorCode: cellOf('operator').trim(),
    activityCode: cellOf('activity').trim(),
    locationCode: cellOf('location').trim(),
    parseNotes,
  };
}

const isEmptyDraft = (d: CaptureDraft) =>
  !d.date && !d.time && !d.assetCode && d.litres === 0 && d.meterReading === null && !d.operatorCode && !d.activityCode &&
  !d.locationCode && d.parseNotes.length === 0;

export function parsePastedRows(pasted: string): PastedRows {
  const body = pasted.replace(/^\uFEFF/, '').trim();
  if (body === '') return { drafts: [], hadHeader: false, errors: ['Clipboard is empty.'] };
  const lines = body.split('\n').map((l) => l.replace(/\r$/, '')).filter((l) => l.trim() !== '');
  const separator = lines[0].includes('\t') ? '\t' : ',';
  const rows = lines.map((line) => splitCells(line, separator));

  const headings = rows[0].map(columnOf);
  const recognised = headings.filter((c): c is Column => c !== null);
  const hadHeader = recognised.length >= 2 && (recognised.includes('asset') || recognised.includes('litres'));
  const columns = hadHeader ? headings : DEFAULT_COLUMNS;
  const drafts = (hadHeader ? rows.slice(1) : rows).map((cells) => draftOf(cells, columns)).filter((d) => !isEmptyDraft(d));
  if (drafts.length === 0) return { drafts, hadHeader, errors: ['No capture rows found in the pasted text.'] };
  return { drafts, hadHeader, errors: [] };
}

/**
 * The sheet's rows with the drafts appended: trailing blank rows are filled first (keeping
 * their ids), later drafts get new rows, unused trailing blanks are dropped, and every row
 * is numbered again from 1.
 */
export function appendPastedRows(
  rows: readonly CaptureRow[],
  drafts: readonly CaptureDraft[],
  sheetId: string,
  newRow: (sheetId: string, rowNumber: number) => CaptureRow,
): CaptureRow[] {
  if (drafts.length === 0) return rows.slice();
  let firstBlank = rows.length;
  while (firstBlank > 0 && isUnusedCaptureRow(rows[firstBlank - 1])) firstBlank--;
  const kept = rows.slice(0, firstBlank).map((r) => ({ ...r }));
  const blanks = rows.slice(firstBlank);
  const filled = drafts.map((draft, k): CaptureRow => {
    const base = blanks[k] ?? newRow(sheetId, kept.length + k + 1);
    return {
      ...base,
      date: draft.date,
      time: draft.time,
      assetCode: draft.assetCode,
      litres: draft.litres,
      meterReading: draft.meterReading,
      operatorCode: draft.operatorCode,
      activityCode: draft.activityCode,
      locationCode: draft.locationCode,
      voided: false,
      voidInitials: '',
    };
  });
  return [...kept, ...filled].map((r, i) => ({ ...r, rowNumber: i + 1 }));
}
