// The regions every sheet page carries around its body: masthead, details with the
// page QR, the instruction strip, the example codes of page 1, the footer with the page
// barcode, and the close page's identity panel.
import { escapeHtml } from './html.ts';

const SEP = ' &nbsp;|&nbsp; ';

export interface PageText {
  pageNumber: number;
  totalPages: number;
  token: string;
  sheetId: string;
  businessName: string;
  vatText: string;
  tankLabel: string;
  capacityText: string;
  location: string;
  weekLabel: string;
  fuelLabel: string;
  formVersion: string;
}

export function mastheadHtml(p: PageText): string {
  return (
    '<header class="masthead"><div class="brand">TOLVAR<span class="dim">|</span>FUELBOOK</div>' +
    '<div class="form-name">WEEKLY BULK-TANK ISSUE SHEET</div>' +
    `<div class="page-no">PAGE ${p.pageNumber} OF ${p.totalPages}</div></header>`
  );
}

const metaCell = (label: string, value: string, extra = '') =>
  `<div${extra}><div class="label">${label}</div><div class="value">${value}</div></div>`;

export function metaGridHtml(p: PageText, qrDataUrl: string): string {
  return (
    '<div class="meta" data-region="meta">' +
    metaCell('BUSINESS', escapeHtml(p.businessName)) +
    metaCell('VAT NUMBER', escapeHtml(p.vatText)) +
    metaCell('TANK', escapeHtml(p.tankLabel)) +
    metaCell('CAPACITY', escapeHtml(p.capacityText)) +
    metaCell('FARM / LOCATION', escapeHtml(p.location)) +
    metaCell('WEEK', escapeHtml(p.weekLabel)) +
    metaCell('SHEET ID', `<span class="mono">${escapeHtml(p.sheetId)}</span>`) +
    `<div class="with-qr"><div class="label">FUEL</div><div class="value">${escapeHtml(p.fuelLabel)}</div>` +
    `<img class="page-qr" src="${qrDataUrl}" alt="Page QR"></div>` +
    '</div>'
  );
}

export const STRIP_TEXT =
  'PRINT CLEARLY IN BLUE PEN. ONE ISSUE PER ROW. DO NOT CROSS OUT ERRORS: MARK X IN VOID, INITIAL THE ROW, THEN RE-ENTER THE CORRECT ISSUE ON A NEW ROW.';

export function stripHtml(): string {
  return `<div class="strip">${STRIP_TEXT}</div>`;
}

const EXAMPLE_CODES = [
  'TR01 = Tractor 1', 'BK01 = Bakkie 1', 'FIELD = Field work', 'ORCH = Orchard work', 'PUMP = Pump irrigation',
  'ROAD = Public road / bakkie travel',
];

export function codesBarHtml(): string {
  return `<div class="codes">EXAMPLE CODES: ${EXAMPLE_CODES.join(SEP)}</div>`;
}

export function identityPanelHtml(p: PageText, largeQrDataUrl: string): string {
  return (
    '<div class="identity-back" data-region="identity-back"><h2>Scan identity (back)</h2>' +
    `<p>Company: ${escapeHtml(p.businessName)}</p><p>Tank: ${escapeHtml(p.tankLabel)}</p><p>Week: ${escapeHtml(p.weekLabel)}</p>` +
    `<p class="note">QR encodes company, tank, week, sheet id, page, form ${escapeHtml(p.formVersion)}. No litre values.</p>` +
    `<img src="${largeQrDataUrl}" alt="Sheet identity QR"></div>`
  );
}

export function footerHtml(p: PageText, barcode: string): string {
  return (
    `<footer class="footer" data-region="footer"><div class="barcode">${barcode}</div><div class="centre">` +
    '<div class="note">This form records diesel issued FROM this tank. Purchases are captured separately in Tolvar. QR and barcodes identify the form only; they contain no transaction values.</div>' +
    `<div class="page-line mono">${escapeHtml(p.token)}${SEP}Page ${p.pageNumber} of ${p.totalPages}</div></div>` +
    `<div class="barcode">${barcode}</div></footer>`
  );
}
