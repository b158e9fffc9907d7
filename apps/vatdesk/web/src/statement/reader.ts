// The statement-of-account reader: a chosen PDF becomes an exact record of what it
// prints, or one of five refusals. It never throws, never interprets a row's meaning,
// and leaves the caller's buffer as it was (the digest and pdf.js each get a copy).
import { loadPdfjs, type PdfjsModule } from '@tolvar/web/pdfjs/loadPdfjs.ts';
import { extractionText, pageLineText } from './lines.ts';
import { normaliseStatementSpaces, parseSlashDate } from './printed.ts';
import { vatsaPageKinds, vatsaProfileOfPageCount } from './layouts.ts';
import { CUMULATIVE_BALANCE, readPageRows, selectTableBodyLines } from './table.ts';
import type {
  VatsaPage,
  VatsaPageKind,
  VatsaProfileId,
  VatsaReadResult,
  VatsaRejectionCode,
  VatsaRow,
  VatsaTextItem,
} from './types.ts';

export const VATSA_REJECTION_MESSAGES: Record<VatsaRejectionCode, string> = {
  malformed_pdf: 'The selected file could not be read as a PDF.',
  protected_pdf: 'Password-protected VATSA PDFs are not supported.',
  image_only_pdf: 'The selected PDF has no usable text layer; OCR is not supported.',
  unsupported_layout: 'The PDF does not match a supported VATSA statement layout.',
  incomplete_document: 'The VATSA statement appears incomplete; every source page is required.',
};

export const VATSA_PROFILES: Record<VatsaProfileId, VatsaPageKind[]> = {
  'vatsa-short-v1': ['statement_table', 'general_information'],
  'vatsa-complex-v1': ['statement_table', 'statement_table_continuation', 'general_information'],
};

const MIN_TEXT_LENGTH = 40;
const VAT_NUMBER_LEFT_PENALTY = 100;

const refused = (code: VatsaRejectionCode): VatsaReadResult => ({ outcome: 'rejected', code, message: VATSA_REJECTION_MESSAGES[code] });

export function classifyPdfFailure(error: unknown): VatsaRejectionCode {
  const name = error && typeof error === 'object' && 'name' in error ? String((error as { name: unknown }).name) : '';
  const message =
    error && typeof error === 'object' && 'message' in error ? String((error as { message: unknown }).message) : String(error);
  return /password|protected|encrypted/i.test(`${name} ${message}`) ? 'protected_pdf' : 'malformed_pdf';
}

export async function sha256Hex(bytes: Uint8Array): Promise<string> {
  const digest = await globalThis.crypto.subtle.digest('SHA-256', bytes.slice());
  return Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

function markersCountFewer(pages: readonly VatsaPage[]): boolean {
  return pages.some((page) => [...extractionText(page.textItems).matchAll(/Page\s+\d+\s+of\s+(\d+)/gi)].some((m) => Number(m[1]) < pages.length));
}

/** Every marker "Page N of M" agrees with its page's number and the page count. */
export function pageMarkersAgree(pages: readonly VatsaPage[]): boolean {
  return pages.every((page) => {
    for (const match of extractionText(page.textItems).matchAll(/Page\s+(\d+)\s+of\s+(\d+)/gi)) {
      if (Number(match[1]) !== page.pageNumber || Number(match[2]) !== pages.length) return false;
    }
    return true;
  });
}

export function findSourceVatNumber(items: readonly VatsaTextItem[]): string | null {
  const byLine = /(?:VAT\s+)?registration\s+number\s*:?\s*((?:\d[ ]*){10})/i.exec(pageLineText(items));
  if (byLine) return byLine[1]!.replace(/ /g, '');
  const ordered = [...items].sort((a, b) => a.extractionIndex - b.extractionIndex);
  const label = ordered.find((item) => /(?:VAT\s+)?registration\s+number/i.test(item.rawText));
  if (!label) return null;
  let best: { digits: string; score: number } | null = null;
  for (const item of ordered) {
    const digits = item.rawText.replace(/\D/g, '');
    if (digits.length !== 10) continue;
    const score = Math.abs(item.y - label.y) + (item.x < label.x ? VAT_NUMBER_LEFT_PENALTY : 0);
    if (!best || score < best.score) best = { digits, score };
  }
  return best ? best.digits : null;
}

interface HeaderFacts {
  issueDate: string;
  statementPeriodStart: string;
  statementPeriodEnd: string;
  transactionYear: number;
  sourceVatNumber: string;
}

function readHeaderFacts(items: readonly VatsaTextItem[]): HeaderFacts | null {
  const text = pageLineText(items);
  const issue = /\bDate\s*:\s*(\d{4}\/\d{2}\/\d{2})/i.exec(text);
  const period = /Statement\s+period\s*:\s*(\d{4}\/\d{2}\/\d{2})\s+(?:to|-)\s+(\d{4}\/\d{2}\/\d{2})/i.exec(text);
  const year = /TRANSACTION\s+YEAR\s+(\d{4})/i.exec(text);
  const issueDate = parseSlashDate(issue?.[1]);
  const statementPeriodStart = parseSlashDate(period?.[1]);
  const statementPeriodEnd = parseSlashDate(period?.[2]);
  const sourceVatNumber = findSourceVatNumber(items);
  if (!issueDate || !statementPeriodStart || !statementPeriodEnd || !year || !sourceVatNumber) return null;
  return { issueDate, statementPeriodStart, statementPeriodEnd, transactionYear: Number(year[1]), sourceVatNumber };
}

interface ContentEntry {
  str?: unknown;
  transform?: unknown;
  width?: unknown;
  height?: unknown;
  hasEOL?: unknown;
}

function textItemsOf(entries: readonly ContentEntry[]): VatsaTextItem[] {
  const items: VatsaTextItem[] = [];
  entries.forEach((entry, index) => {
    if (typeof entry.str !== 'string') return;
    const transform = Array.isArray(entry.transform) ? entry.transform : [];
    items.push({
      rawText: entry.str,
      x: Number(transform[4]),
      y: Number(transform[5]),
      width: Number(entry.width),
      height: Number(entry.height),
      hasEOL: entry.hasEOL === true,
      extractionIndex: index,
    });
  });
  return items;
}

export async function readVatsaStatement(
  bytes: Uint8Array,
  fileName: string,
  load: () => Promise<PdfjsModule> = loadPdfjs,
): Promise<VatsaReadResult> {
  const sourceSizeBytes = bytes.length;
  let sourceSha256: string;
  try {
    sourceSha256 = await sha256Hex(bytes);
  } catch {
    return refused('malformed_pdf');
  }
  try {
    const pdfjs = await load();
    const task = pdfjs.getDocument({
      data: bytes.slice(),
      useSystemFonts: true,
      isEvalSupported: false,
      useWorkerFetch: false,
      isOffscreenCanvasSupported: false,
    });
    try {
      const pdf = await task.promise;
      const pageCount = pdf.numPages;
      const profileId = vatsaProfileOfPageCount(pageCount);
      const kinds = profileId ? vatsaPageKinds(profileId, pageCount) : [];
      const pages: VatsaPage[] = [];
      for (let pageNumber = 1; pageNumber <= pageCount; pageNumber += 1) {
        const page = await pdf.getPage(pageNumber);
        const content = await page.getTextContent({ disableNormalization: true });
        const viewport = page.getViewport({ scale: 1 });
        pages.push({
          pageNumber,
          rotation: viewport.rotation,
          width: viewport.width,
          height: viewport.height,
          kind: kinds[pageNumber - 1] ?? 'general_information',
          textItems: textItemsOf(content.items as ContentEntry[]),
        });
      }
      const allText = normaliseStatementSpaces(pages.flatMap((page) => page.textItems.map((item) => item.rawText)).join(' '));
      if (allText.length < MIN_TEXT_LENGTH) return refused('image_only_pdf');
      if (!profileId) return refused('unsupported_layout');
      return readStatementPages(pages, profileId, { sourceFileName: fileName, sourceSha256, sourceSizeBytes });
    } finally {
      await task.destroy();
    }
  } catch (error) {
    return refused(classifyPdfFailure(error));
  }
}

function readStatementPages(
  pages: VatsaPage[],
  profileId: VatsaProfileId,
  file: { sourceFileName: string; sourceSha256: string; sourceSizeBytes: number },
): VatsaReadResult {
  if (!pageMarkersAgree(pages)) {
    // Beyond three pages, markers that count fewer pages than the file holds mean pages of
    // another document follow the statement.
    return refused(pages.length > 3 && markersCountFewer(pages) ? 'unsupported_layout' : 'incomplete_document');
  }
  const first = pages[0]!;
  const firstText = extractionText(first.textItems);
  const markers = [/\bVATSA\b/i, /Statement\s+of\s+Account/i, /Transaction\s+details/i, /Transaction\s+allocation\s+information/i];
  if (!markers.every((marker) => marker.test(firstText))) return refused('unsupported_layout');
  const facts = readHeaderFacts(first.textItems);
  if (!facts) return refused('unsupported_layout');
  const firstBody = selectTableBodyLines(first.textItems, false);
  if (!firstBody) return refused('unsupported_layout');
  const firstRows = readPageRows(1, firstBody);
  if (firstRows.unmappedFinancialLine) return refused('unsupported_layout');
  const rows: VatsaRow[] = [...firstRows.rows];
  // Every continuation page is read with the same checks: a table body, at least one
  // row, and no amount the table cannot place.
  for (const page of pages.slice(1, profileId === 'vatsa-complex-v1' ? -1 : 1)) {
    const body = selectTableBodyLines(page.textItems, true);
    // Page 2 of a long statement must continue its table; a later page without one is
    // some other document's page, not a continuation of this layout.
    if (!body) return refused(page.pageNumber === 2 ? 'incomplete_document' : 'unsupported_layout');
    const continued = readPageRows(page.pageNumber, body);
    if (continued.rows.length === 0 || continued.unmappedFinancialLine) return refused('incomplete_document');
    rows.push(...continued.rows);
  }
  const cumulative = rows.filter((row) => CUMULATIVE_BALANCE.test(row.rawDescription));
  if (rows.length === 0 || cumulative.length !== 1) return refused('incomplete_document');
  return {
    outcome: 'extracted',
    document: { ...file, profileId, pageCount: pages.length, ...facts, pages, rows },
  };
}
