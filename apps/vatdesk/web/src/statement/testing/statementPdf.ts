// Statement-of-account PDFs for the tests and the benchmark, made with pdf-lib: A4
// portrait pages with each text drawn at a given x and y (points from the bottom left),
// laid out as the reader expects, from declared rows. Every variant a test needs is a
// change to the declared statement, not a hand-drawn file.
import { PDFDocument, StandardFonts, type PDFFont } from 'pdf-lib';

export const A4: [number, number] = [595.28, 841.89];
export const FONT_SIZE = 8;

export interface PlacedText {
  text: string;
  x: number;
  y: number;
}

/** A drawn text item; `right` aligns its right edge there instead of its left at `x`. */
export interface DrawnText {
  text: string;
  x?: number;
  right?: number;
  y: number;
}

export interface DeclaredRow {
  date?: string;
  reference?: string;
  description: string;
  /** Transaction value, tax, penalty, interest, account balance as printed; null leaves the cell empty. */
  amounts: [string | null, string | null, string | null, string | null, string | null];
  /** A wrapped description line this many points below the row (with an optional amount on it). */
  continuation?: { text: string; drop: number; amount?: string };
  /** Text printed in the right margin on the row's line. */
  margin?: string;
}

export interface DeclaredStatement {
  issueDate: string;
  periodStart: string;
  periodEnd: string;
  transactionYear: string;
  /** "label" prints "VAT registration number: 4 1 2 3 ..."; "item" prints the number apart, slashed, beside decoys. */
  vatNumber: { digits: string; rule: 'label' | 'item' };
  /** Rows of page 1, then of page 2 when the statement has a continuation page. */
  pages: DeclaredRow[][];
  /** Whether the continuation page repeats the Transaction details heading. */
  continuationHeading: boolean;
  unallocated: string | null;
  ageing: string[] | null;
  markers: boolean;
  /** Overrides the printed "Page N of M" count. */
  markerCount?: number;
  /** Extra text on a page (1-based), for variants. */
  extra?: Array<{ page: number } & DrawnText>;
  /** Leaves out a page-1 marker text ("VATSA", "Statement of Account", ...). */
  omit?: string[];
  /** Points between table rows (14 unless given), for long statements. */
  rowStep?: number;
}

const AMOUNT_RIGHT = [309.79, 369.32, 428.85, 488.37, 553];
const X_DATE = 20;
const X_REFERENCE = 72;
const X_DESCRIPTION = 135;
const ROW_STEP = 14;

export function balancedStatement(): DeclaredStatement {
  return {
    issueDate: '2024/06/15',
    periodStart: '2024/03/01',
    periodEnd: '2024/05/31',
    transactionYear: '2024',
    vatNumber: { digits: '4123456789', rule: 'label' },
    pages: [
      [
        { date: '2024/03/25', reference: 'V2024020001', description: 'RETURN 202402', amounts: ['1 500.00', '1 500.00', '0.00', '0.00', '1 500.00'] },
        { date: '2024/03/28', reference: 'PAY001', description: 'PAYMENT RECEIVED', amounts: ['(1 500.00)', '(1 500.00)', '0.00', '0.00', '0.00'] },
        { date: '2024/04/30', description: 'PENALTY LATE PAYMENT', amounts: ['150.00', '0.00', '150.00', '0.00', '150.00'] },
        { description: 'VAT BALANCE: TAX PERIOD 202402', amounts: [null, '0.00', '150.00', '0.00', '150.00'] },
        { date: '2024/04/25', reference: 'D2024030001', description: 'REFUND DIESEL 202403', amounts: ['(800.00)', '(800.00)', '0.00', '0.00', '(800.00)'] },
        { date: '2024/05/10', description: 'INTEREST ON REFUND', amounts: ['(12.34)', '0.00', '0.00', '(12.34)', '(812.34)'] },
        { description: 'DIESEL BALANCE: TAX PERIOD 202403', amounts: [null, '(800.00)', '0.00', '(12.34)', '(812.34)'] },
        { description: 'CUMULATIVE BALANCE', amounts: [null, '(800.00)', '150.00', '(12.34)', '(662.34)'] },
      ],
    ],
    continuationHeading: true,
    unallocated: '250.00',
    ageing: ['(662.34)', '0.00', '0.00', '0.00', '0.00', '(662.34)'],
    markers: true,
  };
}

/** The same account over three pages: the Diesel group, the totals and the ageing on page 2. */
export function complexStatement(): DeclaredStatement {
  const short = balancedStatement();
  const rows = short.pages[0]!;
  rows[0] = { ...rows[0]!, continuation: { text: 'FOR PERIOD 202402', drop: 10 }, margin: '999.99' };
  rows[1] = { ...rows[1]!, continuation: { text: 'BANK REF 77', drop: 13 } };
  return { ...short, vatNumber: { digits: '4123456789', rule: 'item' }, pages: [rows.slice(0, 4), rows.slice(4)], continuationHeading: false };
}

function tableLines(rows: readonly DeclaredRow[], top: number, step: number): DrawnText[] {
  const out: DrawnText[] = [];
  let y = top;
  for (const row of rows) {
    if (row.date) out.push({ text: row.date, x: X_DATE, y });
    if (row.reference) out.push({ text: row.reference, x: X_REFERENCE, y });
    out.push({ text: row.description, x: X_DESCRIPTION, y });
    row.amounts.forEach((amount, i) => {
      if (amount !== null) out.push({ text: amount, right: AMOUNT_RIGHT[i]!, y });
    });
    if (row.margin) out.push({ text: row.margin, x: 562, y });
    if (row.continuation) {
      out.push({ text: row.continuation.text, x: X_DESCRIPTION, y: y - row.continuation.drop });
      if (row.continuation.amount) out.push({ text: row.continuation.amount, right: AMOUNT_RIGHT[0]!, y: y - row.continuation.drop });
      y -= row.continuation.drop;
    }
    y -= step;
  }
  return out;
}

function tableHeading(top: number): DrawnText[] {
  return [
    { text: 'Transaction details', x: X_DATE, y: top },
    { text: 'Date', x: X_DATE, y: top - 15 },
    { text: 'Reference', x: X_REFERENCE, y: top - 15 },
    { text: 'Transaction description', x: X_DESCRIPTION, y: top - 15 },
    { text: 'Value', right: AMOUNT_RIGHT[0]!, y: top - 15 },
    { text: 'Tax', right: AMOUNT_RIGHT[1]!, y: top - 15 },
    { text: 'Penalty', right: AMOUNT_RIGHT[2]!, y: top - 15 },
    { text: 'Interest', right: AMOUNT_RIGHT[3]!, y: top - 15 },
    { text: 'Account balance', right: AMOUNT_RIGHT[4]!, y: top - 15 },
  ];
}

function closingLines(statement: DeclaredStatement, top: number): DrawnText[] {
  const out: DrawnText[] = [];
  if (statement.unallocated !== null) {
    out.push({ text: 'Unallocated payments excluded from the balance', x: X_DATE, y: top });
    out.push({ text: statement.unallocated, right: AMOUNT_RIGHT[4]!, y: top });
  }
  if (statement.ageing !== null) {
    const labels = ['Current', '30 days', '60 days', '90 days', '120+ days', 'Total'];
    const right = [150, 230, 310, 390, 470, 553];
    labels.forEach((label, i) => out.push({ text: label, right: right[i]!, y: top - 30 }));
    statement.ageing.forEach((value, i) => out.push({ text: value, right: right[i]!, y: top - 42 }));
  }
  return out;
}

/** Every page's texts, as drawn. */
export function statementLayout(statement: DeclaredStatement): DrawnText[][] {
  const tablePages = statement.pages.length;
  const pageCount = tablePages + 1;
  const pages: DrawnText[][] = [];
  const omit = new Set(statement.omit ?? []);
  const step = statement.rowStep ?? ROW_STEP;
  const first: DrawnText[] = [];
  const header: DrawnText[] = [
    { text: 'VATSA', x: 20, y: 800 },
    { text: 'Statement of Account', x: 80, y: 800 },
    { text: `Date: ${statement.issueDate}`, x: 400, y: 800 },
    { text: `Statement period: ${statement.periodStart} to ${statement.periodEnd}`, x: 20, y: 780 },
    { text: `TRANSACTION YEAR ${statement.transactionYear}`, x: 20, y: 765 },
  ].filter((item) => !omit.has(item.text.split(':')[0]!));
  first.push(...header);
  const digits = statement.vatNumber.digits;
  if (statement.vatNumber.rule === 'label') {
    first.push({ text: `VAT registration number: ${digits.split('').join(' ')}`, x: 20, y: 745 });
  } else {
    first.push({ text: '7000000001', x: 20, y: 745 });
    first.push({ text: 'VAT registration number:', x: 100, y: 745 });
    first.push({ text: `${digits.slice(0, 4)}/${digits.slice(4, 7)}/${digits.slice(7)}`, x: 220, y: 745 });
    first.push({ text: '7000000002', x: 220, y: 725 });
  }
  if (!omit.has('Transaction details')) first.push(...tableHeading(700));
  first.push(...tableLines(statement.pages[0]!, 670, step));
  const firstBottom = 670 - tableHeight(statement.pages[0]!, step) - 10;
  if (tablePages === 1) first.push(...closingLines(statement, firstBottom));
  if (!omit.has('Transaction allocation information')) first.push({ text: 'Transaction allocation information', x: 300, y: 765 });
  pages.push(first);
  for (let p = 1; p < tablePages; p += 1) {
    const page: DrawnText[] = [];
    let top = 800;
    if (statement.continuationHeading) {
      page.push(...tableHeading(800));
      top = 770;
    }
    page.push(...tableLines(statement.pages[p]!, top, step));
    if (p === tablePages - 1) page.push(...closingLines(statement, top - tableHeight(statement.pages[p]!, step) - 10));
    pages.push(page);
  }
  pages.push([
    { text: 'General information', x: 20, y: 800 },
    { text: 'Payments are allocated to the oldest debt first, then to penalties and interest.', x: 20, y: 780 },
  ]);
  if (statement.markers) {
    pages.forEach((page, i) => page.push({ text: `Page ${i + 1} of ${statement.markerCount ?? pageCount}`, x: 270, y: 20 }));
  }
  for (const extra of statement.extra ?? []) pages[extra.page - 1]?.push(extra);
  return pages;
}

function tableHeight(rows: readonly DeclaredRow[], step: number): number {
  return rows.reduce((height, row) => height + step + (row.continuation?.drop ?? 0), 0);
}

export async function pdfOfTexts(pages: readonly DrawnText[][], options: { pageSize?: [number, number]; fontSize?: number } = {}): Promise<Uint8Array> {
  const size = options.fontSize ?? FONT_SIZE;
  const doc = await PDFDocument.create();
  const font: PDFFont = await doc.embedFont(StandardFonts.Helvetica);
  for (const texts of pages) {
    const page = doc.addPage(options.pageSize ?? A4);
    for (const item of texts) {
      const x = item.right !== undefined ? item.right - font.widthOfTextAtSize(item.text, size) : item.x ?? 0;
      page.drawText(item.text, { x, y: item.y, size, font });
    }
  }
  return doc.save();
}

export function statementPdf(statement: DeclaredStatement, options: { fontSize?: number; pageSize?: [number, number] } = {}): Promise<Uint8Array> {
  return pdfOfTexts(statementLayout(statement), options);
}

/** Cents as the statement prints them: "1 234.56", negatives in parentheses. */
export function printedCents(cents: number): string {
  const magnitude = Math.abs(cents);
  const rand = String(Math.floor(magnitude / 100)).replace(/\B(?=(\d{3})+$)/g, ' ');
  const text = `${rand}.${String(magnitude % 100).padStart(2, '0')}`;
  return cents < 0 ? `(${text})` : text;
}

/**
 * A balanced three-page statement of `groups` VAT periods with `movements` payments each
 * (rows: groups × (movements + 1) + 1), its rows split evenly over pages 1 and 2.
 */
export function longStatement(groups: number, movements: number): DeclaredStatement {
  const rows: DeclaredRow[] = [];
  let total = 0;
  for (let g = 0; g < groups; g += 1) {
    const month = (g % 12) + 1;
    const period = `${2020 + Math.floor(g / 12)}${String(month).padStart(2, '0')}`;
    let balance = 0;
    for (let m = 0; m < movements; m += 1) {
      const cents = (g * 37 + m * 11 + 1) * 101 * (m % 3 === 2 ? -1 : 1);
      balance += cents;
      rows.push({
        date: `2024/${String((m % 12) + 1).padStart(2, '0')}/${String((m % 28) + 1).padStart(2, '0')}`,
        reference: `V${period}${String(m).padStart(3, '0')}`,
        description: m % 3 === 2 ? 'REFUND' : 'PAYMENT',
        amounts: [printedCents(cents), printedCents(cents), '0.00', '0.00', printedCents(balance)],
      });
    }
    rows.push({ description: `VAT BALANCE: TAX PERIOD ${period}`, amounts: [null, printedCents(balance), '0.00', '0.00', printedCents(balance)] });
    total += balance;
  }
  rows.push({ description: 'CUMULATIVE BALANCE', amounts: [null, printedCents(total), '0.00', '0.00', printedCents(total)] });
  const half = Math.ceil(rows.length / 2);
  return {
    ...balancedStatement(),
    pages: [rows.slice(0, half), rows.slice(half)],
    continuationHeading: false,
    ageing: [printedCents(total), '0.00', '0.00', '0.00', '0.00', printedCents(total)],
    rowStep: 4.2,
  };
}
