// Which printed sheet page a scanned page is: its QR payload first, the identity text
// printed on it second. Nothing is guessed: a page is identified or refused with a
// coded sentence.
import { isoWeekOf, isoWeekRange } from '../model/isoWeeks.ts';
import { WeeklyPdfIdentityError } from './identityErrors.ts';

export interface PageIdentity {
  sheetId: string;
  businessCode: string;
  tankCode: string;
  isoWeek: string;
  pageNumber: number;
  totalPages?: number;
  formVersion?: string;
  source?: 'qr' | 'text';
}

const TOKEN = /^([A-Z0-9]+)-([A-Z0-9]+)-(\d{4})-W(\d{2})-P(\d{2})$/;

/** A page token such as "ACME-T01-2026-W27-P01" (any case), or null. */
export function parsePageToken(text: string): PageIdentity | null {
  const m = TOKEN.exec(text.trim().toUpperCase());
  if (!m) return null;
  const week = Number(m[4]);
  const page = Number(m[5]);
  if (week < 1 || week > 53 || page < 1) return null;
  const isoWeek = `${m[3]}-W${m[4]}`;
  return { sheetId: `${m[1]}-${m[2]}-${isoWeek}`, businessCode: m[1], tankCode: m[2], isoWeek, pageNumber: page };
}

const fail = (message: string) => new WeeklyPdfIdentityError('invalid_qr', message);
const QR_KEYS = ['company', 'tank', 'week', 'dates', 'page'] as const;
const VERSION_LINE = /^TFB\|([A-Za-z][A-Za-z0-9._-]{0,31})$/;
const ISO_DATE = /^(\d{4})-(\d{2})-(\d{2})$/;

/** True when the text is a calendar date "YYYY-MM-DD" that exists. */
export function isCalendarDate(text: string): boolean {
  const m = ISO_DATE.exec(text);
  if (!m) return false;
  const d = new Date(Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3])));
  return d.getUTCFullYear() === Number(m[1]) && d.getUTCMonth() === Number(m[2]) - 1 && d.getUTCDate() === Number(m[3]);
}

function qrFields(lines: string[]): Record<(typeof QR_KEYS)[number], string> {
  const fields = new Map<string, string>();
  for (const line of lines) {
    const eq = line.indexOf('=');
    if (eq <= 0) throw fail('The page QR contains an invalid field.');
    const key = line.slice(0, eq).trim().toLowerCase();
    const value = line.slice(eq + 1).trim();
    if (!(QR_KEYS as readonly string[]).includes(key) || !value || fields.has(key)) {
      throw fail('The page QR contains an unknown, blank, or duplicate field.');
    }
    fields.set(key, value);
  }
  for (const key of QR_KEYS) if (!fields.has(key)) throw fail(`The page QR is missing its ${key} field.`);
  return Object.fromEntries(fields) as Record<(typeof QR_KEYS)[number], string>;
}

/** A sheet page's QR payload; null for a QR code that is not a sheet's; raises when a sheet payload is malformed. */
export function parseQrPayload(text: string): PageIdentity | null {
  const lines = text.split(/\r\n|\r|\n/).map((l) => l.trim()).filter((l) => l !== '');
  const token = lines.length > 0 ? parsePageToken(lines[0]) : null;
  if (!token) return null;
  const version = lines.length > 1 ? VERSION_LINE.exec(lines[1]) : null;
  if (!version) throw fail('The page QR has a Tolvar page token but no valid form version.');
  const fields = qrFields(lines.slice(2));
  if (fields.week.toUpperCase() !== token.isoWeek) throw fail('The page QR week does not match its page token.');
  const page = /^(\d{1,2})\/(\d{1,2})$/.exec(fields.page);
  if (!page) throw fail('The page QR page count is invalid.');
  const [a, b] = [Number(page[1]), Number(page[2])];
  if (a !== token.pageNumber || b < 1 || b > 99 || a > b) throw fail('The page QR count does not match its page token.');
  const dates = /^([^/]+)\/([^/]+)$/.exec(fields.dates);
  if (!dates || !isCalendarDate(dates[1]) || !isCalendarDate(dates[2]) || dates[1] > dates[2]) {
    throw fail('The page QR date range is invalid.');
  }
  const week = isoWeekRange(token.isoWeek);
  if (isoWeekOf(dates[1]) !== token.isoWeek || dates[1] !== week.start || dates[2] !== week.end) {
    throw fail('The page QR date range does not match its ISO week.');
  }
  if (!fields.tank.toUpperCase().endsWith(`(${token.tankCode})`)) throw fail('The page QR tank label does not match its page token.');
  return { ...token, pageNumber: a, totalPages: b, formVersion: version[1], source: 'qr' };
}

const ambiguous = (message: string) => new WeeklyPdfIdentityError('ambiguous_page_identity', message);
const mismatch = (message: string) => new WeeklyPdfIdentityError('page_identity_mismatch', message);

function distinct(matches: Iterable<RegExpMatchArray>, pick: (m: RegExpMatchArray) => string): string[] {
  return [...new Set([...matches].map(pick))];
}

/** The identity printed on the page, from its text; null when no page token is printed. */
export function parseVisibleIdentity(text: string): PageIdentity | null {
  const tokens = distinct(text.matchAll(/\b[A-Z0-9]+-[A-Z0-9]+-\d{4}-W\d{2}-P\d{2}\b/gi), (m) => m[0].toUpperCase());
  if (tokens.length === 0) return null;
  if (tokens.length > 1) throw ambiguous('The page contains more than one weekly-sheet page token.');
  const token = parsePageToken(tokens[0]);
  if (!token) return null;
  const counts = distinct(text.matchAll(/\bPAGE\s+(\d{1,2})\s+OF\s+(\d{1,2})\b/gi), (m) => `${Number(m[1])}/${Number(m[2])}`);
  if (counts.length === 0) throw ambiguous('The visible page count could not be read.');
  if (counts.length > 1) throw ambiguous('The page contains conflicting visible page counts.');
  const [a, b] = counts[0].split('/').map(Number);
  if (a !== token.pageNumber || b < 1 || b > 99 || a > b) throw mismatch('The visible page count does not match the page token.');
  const versions = new Set([
    ...distinct(text.matchAll(/TFB\|([A-Za-z][A-Za-z0-9._-]{0,31})/g), (m) => m[1]),
    ...distinct(text.matchAll(/\bFORM\s+(v\d+(?:[._-][A-Za-z0-9]+)*)/gi), (m) => m[1].toLowerCase()),
  ]);
  if (versions.size > 1) throw new WeeklyPdfIdentityError('mixed_form_version', 'The page contains conflicting visible form versions.');
  const identity: PageIdentity = { ...token, totalPages: b, source: 'text' };
  if (versions.size === 1) identity.formVersion = [...versions][0];
  return identity;
}

const identityKey = (p: PageIdentity) =>
  [p.sheetId.toUpperCase(), p.pageNumber, p.totalPages, (p.formVersion ?? '').toLowerCase()].join('|');

function agree(qr: PageIdentity, text: PageIdentity): boolean {
  const same = (x: string, y: string) => x.toUpperCase() === y.toUpperCase();
  return (
    same(qr.sheetId, text.sheetId) && same(qr.businessCode, text.businessCode) && same(qr.tankCode, text.tankCode) &&
    same(qr.isoWeek, text.isoWeek) && qr.pageNumber === text.pageNumber && qr.totalPages === text.totalPages &&
    (qr.formVersion === undefined || text.formVersion === undefined || same(qr.formVersion, text.formVersion))
  );
}

/** The page's identity from its QR payloads and visible text; the QR wins when both agree. */
export function decodePageIdentity(qrPayloads: readonly string[], visibleText: string): PageIdentity {
  const fromQr = new Map<string, PageIdentity>();
  for (const payload of qrPayloads) {
    const identity = parseQrPayload(payload);
    if (identity) fromQr.set(identityKey(identity), identity);
  }
  if (fromQr.size > 1) throw ambiguous('More than one weekly-sheet identity was decoded on the page.');
  const qr = [...fromQr.values()][0];
  const text = parseVisibleIdentity(visibleText);
  if (qr && text && !agree(qr, text)) throw mismatch('The page QR and visible page identity do not agree.');
  const identity = qr ?? text;
  if (!identity) throw new WeeklyPdfIdentityError('page_identity_missing', 'No explicit weekly-sheet page identity could be decoded.');
  return identity;
}
