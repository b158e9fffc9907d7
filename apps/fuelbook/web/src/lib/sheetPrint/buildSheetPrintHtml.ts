// The printable weekly sheet: one self-contained HTML document, one A4 landscape page
// per entry of the sheet's page list (the close page added when the stored list lacks it).
import { MONEY_LOCALE } from '@tolvar/web/money';
import type { SheetPage, WeeklySheet } from '../model/document.ts';
import { pageQrPayload, pageToken, tankLabel as labelOfTank, withClosePage } from '../model/sheets.ts';
import { barcodeSvg, qrSvgDataUrl } from './codes.ts';
import { closeBlockHtml } from './closeBlock.ts';
import { escapeHtml } from './html.ts';
import { issueGridHtml } from './issueGrid.ts';
import { codesBarHtml, footerHtml, identityPanelHtml, mastheadHtml, metaGridHtml, stripHtml, type PageText } from './pageParts.ts';
import { sheetStyleSheet } from './printStyle.ts';

export interface SheetPrintMeta {
  businessName: string;
  vatNumber: string;
  tankName: string;
  tankLocation: string;
  capacityLitres: number;
  fuelLabel?: string;
}

const ISSUE_QR_PX = 88;
const CLOSE_QR_PX = 140;

/** "29 June 2026": the date read at noon UTC, written in UTC. */
function longDate(date: string): string {
  return new Date(`${date}T12:00:00Z`).toLocaleDateString('en-GB', { day: 'numeric', month: 'long', year: 'numeric', timeZone: 'UTC' });
}

export function weekLabelOf(sheet: WeeklySheet): string {
  return `${longDate(sheet.weekStart)} to ${longDate(sheet.weekEnd)} (${sheet.identity.isoWeek})`;
}

export function capacityTextOf(capacityLitres: number): string {
  return capacityLitres > 0 ? `${new Intl.NumberFormat(MONEY_LOCALE).format(capacityLitres)} L` : 'n/a';
}

async function pageSection(sheet: WeeklySheet, meta: SheetPrintMeta, page: SheetPage, n: number, total: number): Promise<string> {
  const sheetId = sheet.identity.sheetId;
  const tankLabel = labelOfTank({ name: meta.tankName, code: sheet.identity.tankCode });
  const text: PageText = {
    pageNumber: n, totalPages: total, token: pageToken(sheetId, n), sheetId,
    businessName: meta.businessName, vatText: meta.vatNumber || 'n/a', tankLabel, capacityText: capacityTextOf(meta.capacityLitres),
    location: meta.tankLocation, weekLabel: weekLabelOf(sheet), fuelLabel: meta.fuelLabel ?? 'Diesel', formVersion: sheet.identity.formVersion,
  };
  const payload = pageQrPayload({
    sheetId, pageNumber: n, totalPages: total, formVersion: sheet.identity.formVersion, businessName: meta.businessName,
    tankLabel, isoWeek: sheet.identity.isoWeek, weekStart: sheet.weekStart, weekEnd: sheet.weekEnd,
  });
  const isClose = page.kind === 'close';
  const qr = await qrSvgDataUrl(payload, isClose ? CLOSE_QR_PX : ISSUE_QR_PX);
  const body = isClose ? closeBlockHtml() : issueGridHtml(page.rowStart, page.rowEnd, n);
  const parts = [
    mastheadHtml(text),
    metaGridHtml(text, qr),
    stripHtml(),
    body,
    !isClose && n === 1 ? codesBarHtml() : '',
    isClose ? identityPanelHtml(text, qr) : '',
    footerHtml(text, barcodeSvg(text.token)),
  ];
  const marks = ['tl', 'tr', 'bl', 'br'].map((c) => `<div class="reg ${c}" aria-hidden="true"></div>`).join('');
  return `<section class="sheet-page" data-page="${n}" data-sheet="${escapeHtml(sheetId)}">${marks}<div class="frame">${parts.join('')}</div></section>`;
}

/** The whole sheet as an HTML document that prints as the paper form. */
export async function buildSheetPrintHtml(sheet: WeeklySheet, meta: SheetPrintMeta): Promise<string> {
  const pages = withClosePage(sheet.pages);
  const sections = await Promise.all(pages.map((page, i) => pageSection(sheet, meta, page, i + 1, pages.length)));
  return (
    `<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>${escapeHtml(sheet.identity.sheetId)}</title>` +
    `<style>${sheetStyleSheet()}</style></head><body>${sections.join('\n')}</body></html>`
  );
}
