// Steps the Smart Import browser tests share: a test host with one register, the way
// from that register to Import to Smart Import by the keyboard, and a workbook handed
// to the page's file chooser under a name of the test's choosing.
import { join, resolve } from 'node:path';
import type { Locator, Page } from 'playwright-core';
import type { Browser } from '../lib/chromium';
import { startTesthost, type Testhost } from '../lib/testhost';
import { acceptedConfig, computer, writeRegister } from './fixtures';

export const SMART_FIXTURES = resolve(__dirname, '../../apps/assetdesk/web/src/smartImport/fixtures');

/** Focuses `target` and presses `key` on it. */
export async function press(target: Locator, key = 'Enter'): Promise<void> {
  await target.focus();
  await target.page().keyboard.press(key);
}

export interface SmartImportSession {
  host: Testhost;
  page: Page;
  /** The register file the page has open. */
  registerPath: string;
}

/**
 * A fresh test host with the register "Acme" (one computer), opened in a new page and
 * walked to Smart Import: the register chosen, Import by Enter, then "Open Smart
 * Import Assistant". `started` sees the host and page as soon as they exist, so a
 * test can stop them even when the walk fails.
 */
export async function openSmartImport(browser: Browser, started: (session: Omit<SmartImportSession, 'registerPath'>) => void): Promise<SmartImportSession> {
  const host = await startTesthost('assetdesk');
  acceptedConfig(host.dataDir);
  const registerPath = writeRegister(host.dataDir, 'acme', 'Acme', [computer('COMP0001')]);
  const page = await browser.context.newPage();
  started({ host, page });
  await page.setViewportSize({ width: 1400, height: 1000 });
  await page.goto(host.url + '/');
  await page.getByRole('button', { name: 'Acme', exact: true }).click();
  await page.getByTestId('header-company').waitFor();
  await press(page.getByRole('button', { name: 'Import', exact: true }));
  await page.getByRole('heading', { name: 'Historical Import' }).waitFor();
  await press(page.getByRole('button', { name: 'Open Smart Import Assistant' }).first());
  await page.getByTestId('smart-import-page').waitFor();
  return { host, page, registerPath };
}

/** Chooses `buffer` as `name` in the file chooser that "Select .xlsx workbook" opens. */
export async function uploadWorkbook(p: Page, name: string, buffer: Buffer): Promise<void> {
  const chooser = p.waitForEvent('filechooser');
  await press(p.getByRole('button', { name: 'Select .xlsx workbook' }));
  await (await chooser).setFiles({ name, mimeType: 'application/octet-stream', buffer });
}

/** Takes Tolvar's suggestions through the wizard until it asks for the take-on date. */
export async function continueToTakeOnDate(p: Page): Promise<Locator> {
  const wizard = p.getByTestId('smart-import-wizard');
  const stepLabel = wizard.getByText(/^Smart Import Cleaner · Step \d of 6$/);
  await stepLabel.waitFor();
  while (await wizard.getByRole('heading', { name: 'Confirm the take-on date' }).count() === 0) {
    const before = await stepLabel.textContent();
    await press(wizard.getByRole('button', { name: 'Continue', exact: true }));
    await p.waitForFunction((label) => !document.body.textContent?.includes(label), before!);
  }
  return wizard;
}

/** Types `date` over the wizard's take-on date and confirms it. */
export async function confirmTakeOnDate(p: Page, date = '2026-02-28'): Promise<void> {
  const wizard = p.getByTestId('smart-import-wizard');
  await wizard.getByLabel('Take-on date').focus();
  await p.keyboard.press('Control+A');
  await p.keyboard.type(date);
  await press(wizard.getByRole('button', { name: 'Confirm take-on date' }));
}

/** A full-page screenshot into ASSETDESK_SHOTS, or `fallback` when it is not set. */
export const shoot = (p: Page, fallback: string, name: string) =>
  p.screenshot({ path: join(process.env.ASSETDESK_SHOTS ?? fallback, name), fullPage: true });
