// The lease editor's start date calendar in leasedesk's fixed colours, whatever the
// theme: its look in each state, read in Chromium.
import { describe, expect, it } from 'vitest';
import { COMMON_LOOK, walkDatePopup } from '../lib/datePopup';
import { browserSession } from '../lib/session';

const session = browserSession('leasedesk');

describe("leasedesk's date calendar", () => {
  it('draws the popup, days, focus and header buttons in the program colours', async () => {
    const reply = await session.host.invoke('create_company', { name: 'Karoo Fleet', framework: 'fullIfrs', financialYearEndMonth: 2 });
    expect(reply.ok).toBe(true);
    const page = await session.browser.context.newPage();
    await page.setViewportSize({ width: 1440, height: 900 });
    await page.goto(session.host.url + '/');
    await page.getByRole('button', { name: 'Karoo Fleet', exact: true }).click();
    await page.getByRole('button', { name: 'Add New Lease' }).first().click();
    await page.getByRole('button', { name: 'Continue' }).click();
    const field = page.locator('#start-date');
    await field.fill('15/04/2026');
    await field.press('Enter');
    await expect(field.inputValue()).resolves.toBe('2026-04-15');

    const look = await walkDatePopup(page, field, 'leasedesk');
    expect(look).toEqual(LEASEDESK);
    await page.close();
  });
});

// Fixed colours on white, leasedesk's corners, and a ring (not an outline) round a
// focused header button.
const LEASEDESK = {
  ...COMMON_LOOK,
  popup: {
    background: 'rgb(255, 255, 255)',
    border: '1px solid rgba(15, 27, 45, 0.28)',
    colour: 'rgb(15, 27, 45)',
    radius: '12px',
    shadow: 'rgba(15, 27, 45, 0.25) 0px 10px 24px -8px',
    zIndex: '50',
  },
  day: { ...COMMON_LOOK.day, radius: '6px' },
  headerButton: { ...COMMON_LOOK.headerButton, radius: '6px' },
  focusedButton: { outline: 'none 3px rgb(15, 27, 45)', outlineOffset: '2px', shadow: 'rgb(37, 99, 235) 0px 0px 0px 2px' },
};
