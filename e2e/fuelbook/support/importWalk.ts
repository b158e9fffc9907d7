// The returned-sheet import as a user works it in the program in Chromium: the capture
// page of a sheet reached through the side menu and Weekly sheets, the import opened and
// the PDF chosen in the native open dialog (answered by the test host), by the keyboard.
import { createHash } from 'node:crypto';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Locator, Page } from 'playwright-core';
import type { WeeklySheet } from '../../../apps/fuelbook/web/src/lib/model/document';
import { patience } from '../../lib/patience';
import type { Testhost } from '../../lib/testhost';
import { openFromMenu } from './programPages';

/** Focuses the control and presses Enter, as a keyboard user does after tabbing to it. */
export async function pressEnter(page: Page, control: Locator): Promise<void> {
  await control.focus();
  await page.keyboard.press('Enter');
}

/** Types into a field after clearing it, by the keyboard. */
export async function typeOver(page: Page, field: Locator, text: string): Promise<void> {
  await field.focus();
  await page.keyboard.press('Control+A');
  await page.keyboard.type(text);
}

/** Weekly sheets → "Capture this sheet" → the sheet's capture page. */
export async function openCapturePage(page: Page, sheet: WeeklySheet): Promise<void> {
  await openFromMenu(page, 'sheets');
  await pressEnter(page, page.getByRole('button', { name: `Capture this sheet ${sheet.id}` }));
  await page.getByRole('heading', { name: 'Sheet capture and review', level: 1 }).waitFor({ timeout: patience(30_000) });
  await capturedSheetShown(page, sheet);
}

/** Waits until the capture page shows the sheet. */
export async function capturedSheetShown(page: Page, sheet: WeeklySheet): Promise<void> {
  await page.getByTestId('capture-sheet-id').filter({ hasText: sheet.identity.sheetId }).waitFor({ timeout: patience(60_000) });
}

/** The import wizard's dialog of the sheet. */
export const wizardOf = (page: Page, sheet: WeeklySheet) => page.getByRole('dialog', { name: sheet.identity.sheetId });

/** Opens the import from the capture page and chooses `path` in the open dialog. */
export async function chooseReturnedPdf(page: Page, host: Testhost, sheet: WeeklySheet, path: string): Promise<void> {
  await host.queueDialogAnswers([path]);
  await pressEnter(page, page.getByRole('button', { name: 'Import the returned weekly sheet' }));
  const choose = wizardOf(page, sheet).getByRole('button', { name: /^(Choose a returned PDF|Choose a different PDF)$/ });
  await pressEnter(page, choose);
}

/** A scan saved where the user keeps it, with its SHA-256. */
export function savedScan(folder: string, name: string, bytes: Uint8Array): { path: string; sha256: string } {
  const path = join(folder, name);
  writeFileSync(path, bytes);
  return { path, sha256: createHash('sha256').update(bytes).digest('hex') };
}

/** Saves a full-page screenshot into TOLVAR_SCREENSHOTS when it is set, else into `fallback`. */
export async function shot(page: Page, fallback: string, name: string): Promise<void> {
  const folder = process.env.TOLVAR_SCREENSHOTS ?? fallback;
  await page.screenshot({ path: join(folder, `fuelbook-import-walk-${name}.png`), fullPage: true });
}
