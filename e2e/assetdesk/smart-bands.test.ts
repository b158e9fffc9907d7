// The review bands of the Smart Import page in Chromium against the test host, worked
// with the keyboard alone: a year-family register with its older copy scanned, both
// bands, the mode switch, the problem rows, and every warning accepted at once.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Locator, Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSession } from '../lib/session';
import { confirmTakeOnDate, continueToTakeOnDate, openSmartImport, press, SMART_FIXTURES, uploadWorkbook } from './smartImportSteps';

const session = browserSession('assetdesk', { hostPerTest: true });

/**
 * A picture of the bands alone. The page scrolls inside its own pane, so the window is
 * made tall enough for the bands and they are brought to the middle of it first.
 */
async function shot(target: Locator, name: string) {
  const p = target.page();
  const height = Math.ceil((await target.boundingBox())!.height);
  await p.setViewportSize({ width: 1400, height: Math.max(1000, height + 300) });
  await target.evaluate((element) => element.scrollIntoView({ block: 'center' }));
  await target.screenshot({ path: join(process.env.ASSETDESK_SHOTS ?? session.host.dataDir, name) });
  await p.setViewportSize({ width: 1400, height: 1000 });
}

/** Presses Tab until the focused control's text is `name`; the bands are worked from the keyboard. */
async function tabTo(p: Page, name: string | RegExp, limit = 200): Promise<void> {
  for (let i = 0; i < limit; i += 1) {
    await p.keyboard.press('Tab');
    const focused = await p.evaluate(() => (document.activeElement?.textContent ?? '').trim());
    if (typeof name === 'string' ? focused === name : name.test(focused)) return;
  }
  throw new Error(`Tab never reached ${String(name)}`);
}

/** From a register to Import to Smart Import, then the year-family register scanned with its older copy. */
async function scannedYearFamilies(): Promise<Page> {
  const { page: p } = await openSmartImport(session.browser, (started) => session.adopt(started));
  await uploadWorkbook(p, 'far.xlsx', readFileSync(join(SMART_FIXTURES, 'messy-year-families.xlsx')));
  // Tolvar's suggestions all the way to the take-on date.
  const wizard = await continueToTakeOnDate(p);
  await confirmTakeOnDate(p);
  await press(wizard.getByRole('button', { name: 'Continue to mapping review' }));
  const mapping = p.getByTestId('smart-import-mapping');
  const sheets = mapping.getByTestId('mapping-sheets');
  await sheets.getByText('Choose which sheets Tolvar should scan').waitFor();
  // The older copy of the register is scanned too: its rows repeat the current ones.
  await press(sheets.getByRole('checkbox').nth(1), 'Space');
  await mapping.getByRole('combobox', { name: 'Sheet' }).waitFor();
  await press(mapping.getByRole('button', { name: 'Scan with detected columns' }));
  await p.getByTestId('smart-import-review').waitFor();
  return p;
}

describe('smart import review bands', () => {
  it('shows both bands, switches modes, lists the problem rows and accepts every warning with the keyboard', async () => {
    const p = await scannedYearFamilies();
    const bands = p.getByTestId('review-bands');
    await bands.getByRole('heading', { name: 'Grouped review items — review before download' }).waitFor();
    const mustFix = bands.getByRole('region', { name: 'Must fix — these rows will NOT be imported' });
    const check = bands.getByRole('region', { name: 'Check — these rows will import as shown' });
    await mustFix.getByText('Start here').waitFor();
    const dates = mustFix.getByRole('article', { name: 'FAR - Missing purchase dates' });
    expect(await dates.getByTestId('card-status').textContent()).toBe('Blocks export until decided');
    const duplicate = check.getByRole('article', { name: 'Possible duplicate assets' });
    expect(await duplicate.getByTestId('card-status').textContent()).toBe('Acknowledge this group to import');
    await duplicate.getByText('Review only - nothing merged or deleted').waitFor();
    expect(await bands.getByTestId('bands-links').getByRole('button').allTextContents()).toContain('1 duplicate acknowledgement');
    await shot(bands, 'smart-bands-focused.png');

    // Keys only from here: Tab from one mode button to the other, Enter on every control.
    await bands.getByRole('button', { name: 'Focused Review' }).focus();
    await tabTo(p, /^Comprehensive Review \(\d+\)$/);
    await p.keyboard.press('Enter');
    expect(await bands.getByRole('button', { name: /^Comprehensive Review/ }).getAttribute('aria-pressed')).toBe('true');
    await bands.getByText('Shows the same required items plus all optional checks, split-asset suggestions, and low-confidence review items.').waitFor();
    const columns = check.getByRole('article', { name: 'FAR - Columns not imported' });
    expect(await columns.getByTestId('card-status').textContent()).toBe('Will import as shown');

    // The card's details open from the keyboard.
    const details = dates.getByText('Details & what to do');
    await details.focus();
    await p.keyboard.press('Enter');
    expect(await dates.locator('details').evaluate((element) => (element as HTMLDetailsElement).open)).toBe(true);
    await dates.getByText(/^If unchanged: \d+ rows? will NOT be imported\.$/).waitFor();
    // The link to the grouped reasons opens the problem rows.
    await press(bands.getByTestId('bands-links').getByRole('button', { name: /^\d+ grouped red reasons?$/ }));
    const problems = mustFix.getByTestId('problem-rows');
    expect(await problems.evaluate((element) => (element as HTMLDetailsElement).open)).toBe(true);
    await problems.getByText(/^\d+ rows · /).first().waitFor();
    await shot(bands, 'smart-bands-comprehensive.png');

    await check.getByRole('button', { name: /^Accept all \d+ warnings? — keep as the register states$/ }).focus();
    await p.keyboard.press('Enter');
    await p.getByTestId('review-notice').getByText(/^Accepted \d+ warning groups?(\(s\))? — values stay exactly as the register states\. Each acknowledgement is recorded for the audit trail\.$/).waitFor();
    // One of its rows is still held by the normal import's validation (no useful life).
    expect(await duplicate.getByTestId('card-acknowledged').textContent()).toBe('Accepted — red reason still blocks');
    expect(await duplicate.getByTestId('card-status').textContent()).toBe('Warning itself imports; red reason still blocks');
    expect(await duplicate.getByRole('button', { name: 'Accept warning and include these assets' }).count()).toBe(0);
    expect(await check.getByRole('button', { name: /^Accept all/ }).count()).toBe(0);
    await shot(bands, 'smart-bands-accepted.png');

    // Focused Review leaves the accepted group out.
    await press(bands.getByRole('button', { name: 'Focused Review' }));
    await duplicate.waitFor({ state: 'detached' });
    expect(await bands.getByTestId('bands-links').getByRole('button').allTextContents()).not.toContain('1 duplicate acknowledgement');
  });
});
