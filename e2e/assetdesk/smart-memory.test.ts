// Smart Import's decision memory in Chromium against the test host: a register cleaned
// and downloaded once, then uploaded again, shows the decisions taken the first time
// that are not taken now, until they are taken again; the same file under another
// name shows nothing.
import { join } from 'node:path';
import { readFileSync } from 'node:fs';
import type { Locator, Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import type { Testhost } from '../lib/testhost';
import { confirmTakeOnDate, continueToTakeOnDate, openSmartImport, press, shoot, SMART_FIXTURES, uploadWorkbook } from './smartImportSteps';

let browser: Browser;
let host: Testhost | undefined;
let page: Page | undefined;

beforeAll(async () => {
  browser = await launchChromium();
});
afterAll(async () => {
  await browser?.close();
});
afterEach(async () => {
  await page?.close();
  await host?.stop();
  page = undefined;
  host = undefined;
});

const TABS = readFileSync(join(SMART_FIXTURES, 'messy-class-tabs.xlsx'));
const UNKNOWN_TAB = 'Toerusting van die plaas';
const shot = (p: Page, name: string) => shoot(p, host!.dataDir, name);

/** Uploads the register under `name`, takes Tolvar's suggestions to the take-on date, confirms it and scans. */
async function uploadAndScan(p: Page, name: string): Promise<Locator> {
  // After a scan the upload block is folded: open it as a user would.
  const block = p.getByTestId('smart-import-upload');
  if (!(await block.evaluate((details) => (details as HTMLDetailsElement).open))) await press(block.locator('summary'));
  await uploadWorkbook(p, name, TABS);
  const wizard = await continueToTakeOnDate(p);
  const onward = wizard.getByRole('button', { name: 'Continue to mapping review' });
  if (await onward.isDisabled()) await confirmTakeOnDate(p);
  await press(onward);
  await press(p.getByTestId('smart-import-mapping').getByRole('button', { name: 'Confirm columns and scan' }));
  const review = p.getByTestId('smart-import-review');
  await review.getByRole('heading', { name: 'Tolvar did the first pass' }).waitFor();
  return review;
}

describe('smart import decision memory', () => {
  it('reminds of the decisions taken at the last download that are not taken now, and not for a renamed file', async () => {
    const { page: p } = await openSmartImport(browser, (started) => ({ host, page } = started));
    let review = await uploadAndScan(p, 'tabs.xlsx');
    // No record yet: no banner.
    expect(await review.getByTestId('memory-banner').count()).toBe(0);
    const tabs = () => review.getByRole('region', { name: 'Unknown sheet tabs need a class decision' });
    await press(tabs().getByRole('button', { name: 'Create custom class' }));
    await review.getByRole('heading', { name: 'Custom classes to be created' }).waitFor();
    // The download writes the record first; the save itself goes to a queued path.
    const target = join(host!.dataDir, 'exports', 'tabs_clean.xlsx');
    await host!.queueDialogAnswers([target]);
    await press(review.getByRole('button', { name: 'Download Clean Tolvar Import Template' }));
    await p.getByTestId('smart-import-saved').getByText(`Clean import template saved to ${target}.`).waitFor();

    // The same file again: only the class decision not taken this time is listed.
    review = await uploadAndScan(p, 'tabs.xlsx');
    const banner = review.getByTestId('memory-banner');
    await banner.waitFor();
    expect(await banner.getByRole('heading').textContent()).toBe('You cleaned this workbook before, and 1 decision you took then are not taken now');
    const today = new Date().toISOString().slice(0, 10);
    await banner.getByText(`Last cleaned ${today}. Tolvar will not re-apply an accounting decision on its own — take each one again if it still holds.`).waitFor();
    expect(await banner.getByRole('listitem').allTextContents()).toEqual([`"${UNKNOWN_TAB}" kept as the custom class ${UNKNOWN_TAB}`]);
    await banner.scrollIntoViewIfNeeded();
    await shot(p, 'smart-import-memory-banner.png');
    // Taking it again clears the banner.
    await press(tabs().getByRole('button', { name: 'Create custom class' }));
    await banner.waitFor({ state: 'detached' });

    // A renamed file has another key: no banner.
    review = await uploadAndScan(p, 'tabs-renamed.xlsx');
    await tabs().waitFor();
    expect(await review.getByTestId('memory-banner').count()).toBe(0);
  });
});
