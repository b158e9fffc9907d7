// vatdesk in Chromium against its test host: open the page, count the saves the page
// sends over the bridge once answered, set a client up through the form and make
// VAT201 PDFs.
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { PDFDocument, StandardFonts } from 'pdf-lib';
import type { Page } from 'playwright-core';
import type { Browser } from './chromium';
import { freshDir } from './paths';
import type { Testhost } from './testhost';

export interface VatPage {
  page: Page;
  /** The bodies of the save_vat_workbook calls the page sent, in order. */
  saves: unknown[];
  refused: string[];
  requests: string[];
}

export async function openVatdesk(browser: Browser, host: Testhost): Promise<VatPage> {
  const page = await browser.context.newPage();
  const saves: unknown[] = [];
  const refused: string[] = [];
  const requests: string[] = [];
  page.on('console', (message) => {
    if (/Content Security Policy/i.test(message.text())) refused.push(message.text());
  });
  page.on('request', (request) => {
    requests.push(new URL(request.url()).pathname);
  });
  // A save counts once the host has answered it, so the file on disk holds it by then.
  page.on('requestfinished', (request) => {
    if (new URL(request.url()).pathname === '/invoke/save_vat_workbook') saves.push(JSON.parse(request.postData() ?? 'null'));
  });
  await page.goto(host.url + '/');
  await page.getByRole('heading', { name: 'Vatdesk', exact: true }).waitFor();
  await page.locator('.vat-app[data-loaded="true"]').waitFor();
  return { page, saves, refused, requests };
}

export interface SetupChoice {
  name: string;
  vatNumber?: string;
  month?: string; // full month name
  year?: number;
  cycle?: 'Every month' | 'Every two months' | 'Choose periods myself';
}

/** Start page → setup → overview, by keyboard where a user would type. */
export async function setUpClient(page: Page, choice: SetupChoice): Promise<void> {
  await page.getByRole('button', { name: 'Start new client' }).click();
  await page.getByLabel('Client name', { exact: false }).fill(choice.name);
  if (choice.vatNumber !== undefined) await page.getByLabel('VAT number').fill(choice.vatNumber);
  await page.getByRole('button', { name: `${choice.month ?? 'February'} year-end` }).click();
  if (choice.year !== undefined) {
    const year = page.getByLabel('Financial year', { exact: true });
    await year.fill(String(choice.year));
    await year.press('Enter');
  }
  await page.getByRole('button', { name: new RegExp(`^${choice.cycle ?? 'Every month'}`) }).click();
  await page.getByRole('button', { name: 'Create client & periods' }).click();
  await page.getByRole('heading', { name: choice.name, level: 2 }).waitFor();
}

/** A one-page text PDF with the lines given, as a VAT201 return prints them. */
export async function textPdf(lines: string[], name = 'return.pdf'): Promise<string> {
  const doc = await PDFDocument.create();
  const font = await doc.embedFont(StandardFonts.Helvetica);
  const page = doc.addPage([595, 842]);
  lines.forEach((line, i) => page.drawText(line, { x: 50, y: 780 - i * 20, size: 11, font }));
  const file = join(freshDir('vatdesk-pdf'), name);
  writeFileSync(file, await doc.save());
  return file;
}

export const DEFAULT_BOXES: Readonly<Record<string, string>> = {
  '1': '100 000.00', '4': '15 000.00', '13': '15 000.00', '14': '2 000.00', '15': '4 000.00', '19': '6 000.00', '20': '9 000.00', '38': '9 000.00',
};

export function vat201Lines(period: string, vatNumber = '4123456789', boxes: Readonly<Record<string, string>> = DEFAULT_BOXES): string[] {
  return [`VAT201 Tax Period (CCYYMM) ${period}`, `VAT Reg No. ${vatNumber}`, ...Object.entries(boxes).map(([code, amount]) => `${code} ${amount} R`)];
}

export const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));
