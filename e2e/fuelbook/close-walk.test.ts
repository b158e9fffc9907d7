// The week's close worked as a new user would, in Chromium against the test host, from a
// company document prepared on disk: week 10 of tank TA1 posted but not yet ticked as
// signed (2 000 L bought, 300 L issued), week 11 posted with its dip recorded. By the
// keyboard, week 10's signature is ticked and its closing dip typed 5 L below the books
// and accepted; the shortage's review is recorded on the Exceptions page; the clean week
// 11 is closed; the period is locked and unlocked with a reason. Each step is checked in
// the company's document on disk.
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { TANK_ACCOUNT, claimFixture, weekSheet, withIssue } from '../../apps/fuelbook/web/src/lib/claim/testing/claimFixture';
import type { DieselDocument } from '../../apps/fuelbook/web/src/lib/model/document';
import { browserSession } from '../lib/session';
import { patience } from '../lib/patience';
import { saveCompanyOnDisk } from './support/companyOnDisk';
import { openFromMenu, openProgram } from './support/programPages';

const session = browserSession('fuelbook', { hostPerTest: true });

/** Week 10 posted, not yet ticked as signed, without a dip; week 11 posted and signed, 100 L issued, dipped at 1 595 L. */
function company(): DieselDocument {
  let doc = withIssue(claimFixture(), { id: 'mv-issue-w10', litresMl: 300_000 });
  const unsigned = { ...doc.sheets[0], closeBlock: { ...doc.sheets[0].closeBlock, foremanSignaturePresent: false } };
  doc = { ...doc, sheets: [unsigned, weekSheet('sheet-w11', '2026-W11', '2026-03-09', '2026-03-15')] };
  doc = withIssue(doc, { id: 'mv-issue-w11', litresMl: 100_000, date: '2026-03-10', sheetId: 'sheet-w11' });
  return {
    ...doc,
    tankWeeks: [
      ...doc.tankWeeks,
      {
        id: 'tw-sheet-w11', tankAccountId: TANK_ACCOUNT, tankEntityId: 'tank-1', isoWeek: '2026-W11', weekStart: '2026-03-09', weekEnd: '2026-03-15',
        openingMl: 1_700_000, physicalClosingMl: 1_595_000, acceptedClosingMl: null, notes: '',
      },
    ],
  };
}

async function shot(page: Page, name: string) {
  const folder = process.env.TOLVAR_SCREENSHOTS;
  if (folder) await page.screenshot({ path: join(folder, `fuelbook-close-${name}.png`), fullPage: true });
}

describe("a week's close", () => {
  it('accepts a short dip, records its review, closes the clean week and locks the period', async () => {
    const host = await session.startHost();
    const { onDisk } = await saveCompanyOnDisk(host, company());

    const page = await session.newPage();
    await page.setViewportSize({ width: 1280, height: 900 });
    await openProgram(page, host.url);
    // Week 10's check-in, on the capture page with that sheet picked.
    await openFromMenu(page, 'capture');
    await page.getByLabel('Other sheets').selectOption('sheet-w10');
    await expect.poll(() => page.getByTestId('capture-sheet-id').textContent()).toBe('KARO-TA1-2026-W10');
    await page.getByRole('heading', { name: 'Week check-in' }).waitFor({ timeout: patience(30_000) });

    // The signature, the dip typed as the office types it, the tick and the acceptance, by the keyboard.
    await page.getByLabel('Was the sheet signed by the foreman?').focus();
    await page.keyboard.press('Space');
    await expect.poll(() => onDisk().sheets[0].closeBlock.foremanSignaturePresent, { timeout: patience(20_000) }).toBe(true);
    await page.getByLabel('Physical closing dip (L)').focus();
    await page.keyboard.type('1 695');
    await page.locator('[data-check-in-status]').getByText('Awaiting dip').waitFor();
    expect(await page.locator('[data-figure="Signed raw variance"]').textContent()).toBe('-5 L');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Space');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await page.getByText('Shortage recorded. The accepted dip and litre movement audit trail are saved.').waitFor();
    await shot(page, 'accepted');
    await expect.poll(() => onDisk().movements.filter((m) => m.type === 'variance').length, { timeout: patience(20_000) }).toBe(1);
    let disk = onDisk();
    expect(disk.movements.find((m) => m.type === 'variance')).toMatchObject({
      status: 'posted', litresMl: 5_000, sourceAccountId: TANK_ACCOUNT, destinationAccountId: 'acc-unexplained', date: '2026-03-08',
      tankWeekId: 'tw-sheet-w10', sheetId: 'sheet-w10', memo: 'Accepted tank shortage for 2026-W10',
    });
    expect(disk.exceptions).toEqual([expect.objectContaining({ id: 'ex-tv-tw-sheet-w10', kind: 'tank_variance', status: 'Open', title: 'Accepted tank shortage' })]);
    expect(disk.tankWeeks[0]).toMatchObject({ physicalClosingMl: 1_695_000, acceptedClosingMl: 1_695_000, acceptedBy: 'AB' });
    expect(disk.sheets[0].closeBlock).toMatchObject({ physicalClosingLitres: 1695 });

    // The review recorded on the Exceptions page.
    await openFromMenu(page, 'exceptions');
    const row = page.locator('#exception-ex-tv-tw-sheet-w10');
    await row.getByText('5 L accepted tank shortage. This amount remains excluded from claimable issue litres.').waitFor();
    expect(await page.locator('[data-lock-readiness]').textContent()).toBe('Not ready');
    await row.getByRole('button', { name: 'Record review' }).focus();
    await page.keyboard.press('Enter');
    await page.getByText('Nothing open. Dip differences from week check-in will show up here.').waitFor();
    await expect.poll(() => onDisk().exceptions[0].status, { timeout: patience(20_000) }).toBe('Explained');
    expect(onDisk().exceptions[0].resolutions).toEqual([
      expect.objectContaining({ by: 'AB', action: 'Record tank variance review', reason: 'Reviewed', toStatus: 'Explained' }),
    ]);
    expect(await page.locator('[data-resolved-exception-id="ex-tv-tw-sheet-w10"]').textContent()).toContain('AB, Record tank variance review');

    // The clean week closes; the adjusted one stays.
    await page.getByRole('button', { name: 'Close all clean weeks' }).click();
    await page.getByText('Closed 1 clean week. 1 still need attention.').waitFor();
    expect(await page.locator('[data-close-result] li').allTextContents()).toEqual(['Variance not zero: 1']);
    await expect.poll(() => onDisk().sheets.map((s) => [s.id, s.status]), { timeout: patience(20_000) }).toEqual([['sheet-w10', 'Posted'], ['sheet-w11', 'Reviewed']]);
    disk = onDisk();
    expect(disk.tankWeeks[1]).toMatchObject({ physicalClosingMl: 1_595_000, acceptedClosingMl: 1_595_000 });
    await shot(page, 'closed');

    // Lock, then unlock with a reason.
    await page.getByRole('button', { name: 'Lock period' }).click();
    await page.getByText('The selected period is locked.').waitFor();
    await expect.poll(() => onDisk().periods[0].status, { timeout: patience(20_000) }).toBe('Locked');
    const lockedAt = onDisk().periods[0].lockMetadata!.lockedAt!;
    await openFromMenu(page, 'capture');
    await expect.poll(() => page.getByTestId('capture-sheet-id').textContent()).toBe('KARO-TA1-2026-W10');
    expect(await page.getByLabel('Physical closing dip (L)').isDisabled()).toBe(true);
    await shot(page, 'locked');
    await openFromMenu(page, 'exceptions');
    await page.getByLabel('Required reason for unlocking').focus();
    await page.keyboard.type('Correct supplier invoice allocation');
    await page.getByRole('button', { name: 'Unlock with reason' }).click();
    await expect.poll(() => onDisk().periods[0].status, { timeout: patience(20_000) }).toBe('InReview');
    expect(onDisk().periods[0].lockMetadata).toMatchObject({
      lockedAt, lockedBy: 'AB', unlockReason: expect.stringMatching(/ by AB: Correct supplier invoice allocation$/),
    });
    await page.locator('[data-last-unlock]').waitFor();
    await shot(page, 'unlocked');
  });
});
