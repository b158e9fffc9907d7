// The sheet's own style sheet, in millimetres and points. Every region has a fixed
// place and size (see layout.ts); fonts only change how text looks inside its box.
import { weeklySheetForm } from '../model/sheets.ts';
import { codesBarTop, GRID_SCALE, IDENTITY_TOP, printLayout as L } from './layout.ts';

const INK = '#0f1b2d';
const LABEL = '#5d6572';
const STRIP = '#eef1f4';
const CLOSE_TITLE = '#e8ebef';
const OFFICE = '#f7f8fa';
/** Comb hints print light enough (luminance about 203) that the reader never takes them for ink. */
export const HINT_COLOUR = '#c8ccd2';

/** Lengths inside the issue grid, which is laid out enlarged and scaled down (see GRID_SCALE). */
const g = (mm: number) => `${Number((mm * GRID_SCALE).toFixed(4))}mm`;
const pt = (points: number) => `${Number((points * GRID_SCALE).toFixed(3))}pt`;

const f = (frameTop: number) => `${Number((frameTop - L.frameInset).toFixed(3))}mm`;

export function sheetStyleSheet(): string {
  const metaHeight = L.metaRowHeights[0] + L.metaRowHeights[1];
  return `
@page { size: A4 landscape; margin: 0; }
*, *::before, *::after { box-sizing: border-box; }
html, body { margin: 0; padding: 0; background: #ffffff; color: ${INK}; -webkit-print-color-adjust: exact; print-color-adjust: exact; }
body { font-family: "Source Sans 3", "Source Sans Pro", "Segoe UI", Roboto, Arial, sans-serif; }
.mono { font-family: "IBM Plex Mono", "DejaVu Sans Mono", Consolas, "Courier New", monospace; }
.sheet-page { position: relative; width: ${weeklySheetForm.widthMm}mm; height: ${weeklySheetForm.heightMm}mm; overflow: hidden; overflow: clip; contain: strict; break-after: page; page-break-after: always; background: #ffffff; }
.sheet-page:last-child { break-after: auto; page-break-after: auto; }
.reg { position: absolute; width: ${L.markSize}mm; height: ${L.markSize}mm; background: ${INK}; z-index: 5; }
.reg.tl { left: ${L.markInset}mm; top: ${L.markInset}mm; }
.reg.tr { right: ${L.markInset}mm; top: ${L.markInset}mm; }
.reg.bl { left: ${L.markInset}mm; bottom: ${L.markInset}mm; }
.reg.br { right: ${L.markInset}mm; bottom: ${L.markInset}mm; }
.frame { position: absolute; left: ${L.frameInset}mm; top: ${L.frameInset}mm; width: ${L.frameWidth}mm; height: ${L.frameHeight}mm; }
.frame::after { content: ""; position: absolute; inset: 0; border: 1.25pt solid ${INK}; pointer-events: none; z-index: 4; }
.frame > * { position: absolute; left: 0; width: ${L.frameWidth}mm; overflow: hidden; }
.masthead { top: ${f(L.mastheadTop)}; height: ${L.mastheadHeight}mm; background: ${INK}; color: #ffffff; display: flex; align-items: center; justify-content: space-between; gap: 4mm; padding: 0 3mm; white-space: nowrap; }
.brand { font-size: 12pt; font-weight: 800; letter-spacing: 0.4mm; }
.brand .dim { opacity: 0.55; padding: 0 1.5mm; }
.form-name { font-size: 7.5pt; letter-spacing: 0.3mm; }
.page-no { font-size: 9pt; font-weight: 700; }
.meta { top: ${f(L.metaTop)}; height: ${metaHeight}mm; display: grid; grid-template-columns: 2.2fr 1fr 1.6fr 0.9fr; grid-template-rows: ${L.metaRowHeights[0]}mm ${L.metaRowHeights[1]}mm; }
.meta > div { position: relative; overflow: hidden; padding: 1.4mm 2mm; border-right: 1pt solid ${INK}; border-bottom: 1pt solid ${INK}; }
.meta > div:nth-child(4n) { border-right: 0; }
.meta .label { font-size: 6pt; font-weight: 700; color: ${LABEL}; line-height: 2.6mm; height: 2.6mm; overflow: hidden; white-space: nowrap; }
.meta .value { font-size: 8.5pt; line-height: 3.6mm; max-height: 7.2mm; overflow: hidden; overflow-wrap: anywhere; }
.meta .with-qr { padding-right: 19mm; }
.meta .page-qr { position: absolute; top: ${Number((L.qr.top - L.metaTop - L.metaRowHeights[0]).toFixed(3))}mm; right: 1.5mm; width: ${L.qr.size}mm; height: ${L.qr.size}mm; }
.strip { top: ${f(L.stripTop)}; height: ${L.stripHeight}mm; background: ${STRIP}; font-size: 6.8pt; line-height: 2.6mm; padding: 0 2.5mm; display: flex; align-items: center; white-space: nowrap; }
.issue-grid { top: ${f(L.gridTop)}; width: ${g(L.frameWidth)}; display: grid; grid-template-columns: repeat(${L.columnCount}, ${g(L.columnWidth)}); transform: scale(${1 / GRID_SCALE}); transform-origin: 0 0; }
.issue-grid thead, .issue-grid tbody, .issue-grid tr { display: contents; }
.issue-grid th, .issue-grid td { display: block; overflow: hidden; }
.issue-grid th { padding: ${g(1.2)} ${g(0.8)}; background: ${INK}; color: #ffffff; font-size: ${pt(6)}; font-weight: 700; line-height: ${g(2.4)}; text-align: center; display: flex; align-items: center; justify-content: center; }
.issue-grid td { padding: ${g(0.6)}; border-right: ${pt(0.6)} solid ${INK}; border-bottom: ${pt(0.6)} solid ${INK}; }
.issue-grid td:last-child { border-right: 0; }
.issue-grid .c-row, .issue-grid .c-void { display: flex; align-items: center; justify-content: center; }
.issue-grid .c-row { font-size: ${pt(9)}; font-weight: 700; }
.issue-grid .c-void { padding: 0; }
.comb { position: relative; display: flex; height: ${g(7.5)}; border: ${pt(0.6)} solid ${INK}; }
.comb i { flex: 1 1 0; border-left: ${pt(0.5)} solid #9aa3b0; }
.comb i:first-child { border-left: 0; }
.comb::after { content: attr(data-hint); position: absolute; left: 0; right: 0; top: ${g(7.7)}; height: ${g(2.2)}; overflow: hidden; font-size: ${pt(5)}; line-height: ${g(2.2)}; letter-spacing: ${g(0.25)}; text-align: center; white-space: nowrap; color: ${HINT_COLOUR}; }
.free { height: ${g(7.5)}; border: ${pt(0.6)} solid #c5ccd6; }
.void-box { flex: none; width: ${g(5.5)}; height: ${g(5.5)}; border: ${pt(1)} solid ${INK}; }
.codes { top: ${f(codesBarTop())}; height: ${Number((L.footerTop - codesBarTop()).toFixed(3))}mm; font-size: 6.5pt; line-height: 2.6mm; padding: 0 2.5mm; display: flex; align-items: center; white-space: nowrap; }
.footer { top: ${f(L.footerTop)}; height: ${L.footerHeight}mm; border-top: 1pt solid ${INK}; display: grid; grid-template-columns: 42mm 1fr 42mm; gap: 2mm; padding: 1.5mm 2mm; align-items: center; }
.footer .barcode { display: flex; align-items: center; justify-content: center; height: 7mm; overflow: hidden; }
.footer .barcode svg { display: block; width: 40mm; height: 7mm; }
.footer .centre { text-align: center; overflow: hidden; }
.footer .note { font-size: 5.8pt; line-height: 2.4mm; max-height: 7.2mm; overflow: hidden; }
.footer .page-line { font-size: 7.5pt; font-weight: 700; line-height: 3.2mm; white-space: nowrap; overflow: hidden; }
.close { top: ${f(L.gridTop)}; height: ${Number((IDENTITY_TOP - L.gridTop).toFixed(3))}mm; }
.close > * { position: absolute; overflow: hidden; }
.close-title { background: ${CLOSE_TITLE}; font-size: 8pt; font-weight: 800; letter-spacing: 0.3mm; line-height: 4.8mm; padding: 0 2.5mm; border-bottom: 1pt solid ${INK}; }
.close-cell { border-right: 1pt solid ${INK}; border-bottom: 1pt solid ${INK}; }
.close-cell.office { background: ${OFFICE}; }
.close-cell.last { border-right: 0; }
.close .label, .close .heading { position: absolute; font-size: 6pt; font-weight: 700; color: ${LABEL}; line-height: 3mm; height: 3.2mm; white-space: nowrap; overflow: hidden; }
.close .two-lines { white-space: normal; }
.close .heading { font-size: 7pt; color: ${INK}; font-weight: 800; }
.close .line { position: absolute; border-bottom: 1pt solid ${INK}; }
.close .statement { font-size: 6.5pt; line-height: 2.8mm; }
.close .office-area { border-left: 1pt solid ${INK}; }
.close .box { position: absolute; border: 1pt solid ${INK}; background: #ffffff; }
.close .box-label { position: absolute; font-size: 6.5pt; line-height: 3mm; height: 3mm; text-align: center; white-space: nowrap; overflow: hidden; }
.close .ticks { display: flex; gap: 2.5mm; align-items: center; font-size: 6.5pt; white-space: nowrap; }
.close .ticks span { display: inline-flex; align-items: center; gap: 1mm; }
.close .ticks b { display: inline-block; width: 3.5mm; height: 3.5mm; border: 1pt solid ${INK}; }
.identity-back { top: ${f(IDENTITY_TOP)}; height: ${L.footerTop - IDENTITY_TOP}mm; border-top: 1pt solid ${INK}; padding: 2.5mm 3mm; padding-right: ${L.identityQrSize + 8}mm; }
.identity-back h2 { margin: 0 0 1.5mm; font-size: 9pt; font-weight: 800; line-height: 4mm; }
.identity-back p { margin: 0; font-size: 7.5pt; line-height: 3.6mm; max-height: 7.2mm; overflow: hidden; }
.identity-back .note { margin-top: 1.5mm; font-size: 6.5pt; color: ${LABEL}; }
.identity-back img { position: absolute; top: 2.5mm; right: 3mm; width: ${L.identityQrSize}mm; height: ${L.identityQrSize}mm; }
`;
}
