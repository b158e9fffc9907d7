// The disposal wizard and the WIP transfer dialog in Chromium against the test host:
// what the disposal summary shows, where keyboard focus lands once a disposal is
// recorded, and the transfer's calendar laid out inside its dialog, clear of Cancel.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Locator, Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSession } from '../lib/session';
import { acceptedConfig, computer, today, writeRegister } from './fixtures';

const session = browserSession('assetdesk', { hostPerTest: true });

async function openRegister(assets: object[], size = { width: 1280, height: 900 }): Promise<{ p: Page; path: string }> {
  const host = await session.startHost();
  acceptedConfig(host.dataDir);
  const path = writeRegister(host.dataDir, 'acme', 'Acme', assets);
  const page = await session.newPage();
  await page.setViewportSize(size);
  await page.goto(host.url + '/');
  await page.getByRole('button', { name: 'Acme', exact: true }).click();
  await page.getByTestId('header-company').waitFor();
  return { p: page, path };
}

// The focused element as the user would name it.
const focused = (p: Page) =>
  p.evaluate(() => {
    const active = document.activeElement as HTMLElement | null;
    return { tag: active?.tagName ?? null, name: active?.getAttribute('aria-label') ?? active?.textContent?.trim() ?? null };
  });

// Disposes of `code` by the keyboard from its row's Dispose action: today from the
// calendar, no proceeds, confirmed.
async function disposeByKeyboard(p: Page, code: string): Promise<void> {
  await p.getByRole('button', { name: `Dispose ${code}` }).focus();
  await p.keyboard.press('Enter');
  await p.getByRole('button', { name: 'Next: Disposal Details' }).click();
  await p.getByLabel('Disposal Date').focus();
  await p.getByRole('dialog', { name: 'Choose date' }).waitFor();
  await p.keyboard.press('Enter');
  await p.getByRole('dialog', { name: 'Choose date' }).waitFor({ state: 'detached' });
  await p.getByRole('button', { name: 'Next: Financial Impact' }).click();
  await p.getByRole('button', { name: 'Next: Confirmation' }).click();
  await p.getByRole('checkbox').check();
  await p.getByRole('button', { name: 'Confirm Disposal' }).focus();
  await p.keyboard.press('Enter');
  await p.getByRole('dialog', { name: 'Dispose Asset' }).waitFor({ state: 'detached' });
}

describe('the disposal summary', () => {
  it('names the dates, the useful life and the tax treatment, and leaves out what the class does not have', async () => {
    const { p } = await openRegister([
      computer('COMP0001', { availableForUseDate: '2024-04-15', usefulLife: 3 }),
      computer('LAND0001', { name: 'Erf 412 Stellenbosch', assetClass: 'Land', usefulLife: undefined, taxTreatment: undefined, taxPeriod: undefined }),
    ]);
    await p.getByRole('button', { name: 'Assets', exact: true }).click();
    const cells = async (code: string) => {
      await p.getByRole('button', { name: `Dispose ${code}` }).click();
      const dialog = p.getByRole('dialog', { name: 'Dispose Asset' });
      await dialog.getByText('Original cost').waitFor();
      const rows = await dialog.locator('tbody tr').evaluateAll((trs) => trs.map((tr) => Array.from(tr.children, (td) => td.textContent?.trim())));
      await dialog.getByRole('button', { name: 'Cancel' }).click();
      await dialog.waitFor({ state: 'detached' });
      return Object.fromEntries(rows.map(([label, value]) => [label, value]));
    };
    expect(await cells('COMP0001')).toMatchObject({
      'Original cost': 'R12 000.00',
      'Purchase date': '01/04/2024',
      'Available-for-use date': '15/04/2024',
      'Useful life': '3 years',
      'Tax treatment': 'Section 11(e) wear-and-tear',
    });
    // Land neither depreciates nor attracts an allowance.
    const land = await cells('LAND0001');
    expect(land).toMatchObject({ 'Purchase date': '01/04/2024', 'Available-for-use date': '—' });
    expect(land).not.toHaveProperty('Useful life');
    expect(land).not.toHaveProperty('Tax treatment');
  });
});

describe('focus once a disposal is recorded', () => {
  it('lands on the row that took the disposed asset\'s place, then on Add Asset when no row is left, never on the page body', async () => {
    const { p, path } = await openRegister([computer('COMP0001'), computer('COMP0002')]);
    await p.getByRole('button', { name: 'Assets', exact: true }).click();

    await disposeByKeyboard(p, 'COMP0001');
    await p.getByTestId('asset-count').getByText('1 active asset').waitFor();
    expect(await focused(p)).toEqual({ tag: 'BUTTON', name: 'Dispose COMP0002' });
    expect(JSON.parse(readFileSync(path, 'utf8')).assets[0]).toMatchObject({ code: 'COMP0001', disposed: true, disposalDate: today() });

    // The focused Dispose action opens the next disposal straight away.
    await disposeByKeyboard(p, 'COMP0002');
    await p.getByText('No active assets on the register.').waitFor();
    expect(await focused(p)).toEqual({ tag: 'BUTTON', name: 'Add Asset' });
    // And the keyboard walks on from there (Add Asset is the page's last control).
    await p.keyboard.press('Shift+Tab');
    expect((await focused(p)).tag).not.toBe('BODY');
  });

  it('goes back to the Dispose action when the wizard is cancelled', async () => {
    const { p } = await openRegister([computer('COMP0001')]);
    await p.getByRole('button', { name: 'Assets', exact: true }).click();
    await p.getByRole('button', { name: 'Dispose COMP0001' }).focus();
    await p.keyboard.press('Enter');
    await p.getByRole('button', { name: 'Cancel' }).click();
    await p.getByRole('dialog', { name: 'Dispose Asset' }).waitFor({ state: 'detached' });
    expect(await focused(p)).toEqual({ tag: 'BUTTON', name: 'Dispose COMP0001' });
  });
});

// Every corner of `target` (inset past its rounded corners) is what the page shows
// there: nothing clips or covers it.
async function wholeOnScreen(p: Page, target: Locator): Promise<boolean> {
  return target.evaluate((element) => {
    const box = element.getBoundingClientRect();
    const inset = Math.min(16, box.width / 2, box.height / 2);
    const corners = [
      [box.left + inset, box.top + inset],
      [box.right - inset, box.top + inset],
      [box.left + inset, box.bottom - inset],
      [box.right - inset, box.bottom - inset],
    ];
    return corners.every(([x, y]) => {
      const hit = document.elementFromPoint(x!, y!);
      return hit !== null && element.contains(hit);
    });
  });
}

describe('the transfer dialog\'s calendar', () => {
  const start = `${Number(today().slice(0, 4)) - 1}-03-01`;
  const wip = { purchaseDate: start, status: 'WIP', wipNotInUse: true };
  // A WIP asset that already has its final class gives the shortest dialog (no class
  // choice, no summary table); one in the WIP class the longest.
  const assets = {
    'in its final class': computer('MACH0001', { name: 'Packing line extension', assetClass: 'Machinery', usefulLife: 10, ...wip }),
    'in the WIP class': computer('WIP0001', { name: 'Packing line extension', assetClass: 'WIP / Capital Work in Progress', taxTreatment: undefined, taxPeriod: undefined, ...wip }),
  };
  const sizes = [
    { width: 1400, height: 900 },
    { width: 1280, height: 720 },
    { width: 1024, height: 640 },
  ];
  for (const [kind, asset] of Object.entries(assets)) {
    for (const size of sizes) {
      it(`opens whole and leaves Cancel reachable for an asset ${kind} at ${size.width}×${size.height}`, async () => {
        const { p } = await openRegister([asset], size);
        await p.getByRole('button', { name: 'WIP 1' }).click();
        await p.getByRole('row', { name: new RegExp(asset.code) }).getByRole('button', { name: 'Transfer to Register' }).click();
        const dialog = p.getByRole('dialog', { name: 'Transfer to Register' });
        const classChoice = dialog.getByLabel('Asset class after capitalisation *');
        if (await classChoice.count()) await classChoice.selectOption('Machinery');
        await dialog.getByLabel('Available-for-use date').focus();
        const calendar = p.getByRole('dialog', { name: 'Choose date' });
        await calendar.waitFor();
        await calendar.scrollIntoViewIfNeeded();
        const shot = `transfer-calendar-${asset.code}-${size.width}x${size.height}.png`;
        await p.screenshot({ path: join(process.env.ASSETDESK_SHOTS ?? session.host.dataDir, shot) });
        expect(await wholeOnScreen(p, calendar)).toBe(true);
        // Cancel is not under the calendar: brought into view, it is what a click there reaches.
        const cancel = dialog.getByRole('button', { name: 'Cancel' });
        await cancel.scrollIntoViewIfNeeded();
        expect(await wholeOnScreen(p, cancel)).toBe(true);
        // The calendar still takes a day by the keyboard, and the dialog closes by Cancel.
        await p.keyboard.press('Enter');
        await calendar.waitFor({ state: 'detached' });
        await cancel.click();
        await dialog.waitFor({ state: 'detached' });
      });
    }
  }
});
