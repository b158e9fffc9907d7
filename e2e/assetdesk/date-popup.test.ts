// assetdesk's date calendars in its palette, read in Chromium: Smart Import's take-on
// date (laid over the page) and the disposal date (in the dialog's flow, with the days
// after today and before the asset's start shut).
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { COMMON_LOOK, walkDatePopup } from '../lib/datePopup';
import { browserSession } from '../lib/session';
import { acceptedConfig, computer, today, writeRegister } from './fixtures';
import { continueToTakeOnDate, openSmartImport, SMART_FIXTURES, uploadWorkbook } from './smartImportSteps';

const session = browserSession('assetdesk', { hostPerTest: true });

describe("assetdesk's date calendar", () => {
  it("draws Smart Import's take-on date calendar in the program colours", async () => {
    const { page } = await openSmartImport(session.browser, (started) => session.adopt(started));
    await uploadWorkbook(page, 'two-years.xlsx', readFileSync(join(SMART_FIXTURES, 'messy-two-years.xlsx')));
    const wizard = await continueToTakeOnDate(page);
    const field = wizard.getByLabel('Take-on date');
    await field.fill('15/04/2026');
    await field.press('Enter');
    await expect(field.inputValue()).resolves.toBe('2026-04-15');

    const look = await walkDatePopup(page, field, 'assetdesk-take-on');
    expect(look).toEqual(TAKE_ON);
  });

  it('draws the disposal date calendar with its shut days and buttons', async () => {
    const host = await session.startHost();
    acceptedConfig(host.dataDir);
    writeRegister(host.dataDir, 'acme', 'Acme', [computer('COMP0001')]);
    const page = await session.newPage();
    await page.setViewportSize({ width: 1400, height: 1000 });
    await page.goto(host.url + '/');
    await page.getByRole('button', { name: 'Acme', exact: true }).click();
    await page.getByTestId('header-company').waitFor();
    await page.getByRole('button', { name: 'Assets', exact: true }).click();
    await page.getByRole('button', { name: 'Dispose COMP0001' }).click();
    await page.getByRole('button', { name: 'Next: Disposal Details' }).click();
    const field = page.getByLabel('Disposal Date');
    await field.focus();
    await page.getByRole('dialog', { name: 'Choose date' }).waitFor();
    await page.keyboard.press('Enter');
    await expect(field.inputValue()).resolves.toBe(today());

    const look = await walkDatePopup(page, field, 'assetdesk-dispose');
    expect(look).toEqual(DISPOSAL);
  });
});

// The --adk- palette: its hover fill, rounder corners, and the calendar above the
// page's other layers.
const TAKE_ON = {
  ...COMMON_LOOK,
  popup: {
    background: 'rgb(253, 252, 248)',
    border: '1px solid rgba(15, 27, 45, 0.24)',
    colour: 'rgb(15, 27, 45)',
    radius: '12px',
    shadow: 'rgba(15, 27, 45, 0.25) 0px 10px 24px -8px',
    zIndex: '60',
  },
  day: { ...COMMON_LOOK.day, radius: '8px' },
  headerButton: { ...COMMON_LOOK.headerButton, radius: '8px' },
  hoveredButton: { background: 'rgb(247, 246, 240)' },
};
// Days after today are shut, and so are the buttons to later months.
const DISPOSAL = {
  ...TAKE_ON,
  disabledDay: { cursor: 'not-allowed', opacity: '0.3' },
  disabledButton: { cursor: 'not-allowed', opacity: '0.35' },
};
