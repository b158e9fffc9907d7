// The new entity's year-end calendar in taxdesk's palette: its look in each state,
// read in Chromium.
import { describe, expect, it } from 'vitest';
import { COMMON_LOOK, walkDatePopup } from '../lib/datePopup';
import { browserSession } from '../lib/session';

const session = browserSession('taxdesk');

describe("taxdesk's date calendar", () => {
  it('draws the popup, days, focus and header buttons in the program colours', async () => {
    const page = await session.browser.context.newPage();
    await page.setViewportSize({ width: 1440, height: 900 });
    await page.addInitScript(() => window.localStorage.setItem('tolvar-taxdesk.disclaimerAccepted.v1', 'true'));
    await page.goto(session.host.url);
    await page.getByRole('button', { name: 'Create new entity' }).click();
    const field = page.getByLabel('Financial year end');
    await field.fill('15/04/2026');
    await field.press('Enter');
    await expect(field.inputValue()).resolves.toBe('2026-04-15');

    const look = await walkDatePopup(page, field, 'taxdesk');
    expect(look).toEqual(TAXDESK);
    await page.close();
  });
});

// Square corners, no shadow, header buttons filled with the surface, the page's digits.
const TAXDESK = {
  ...COMMON_LOOK,
  popup: {
    background: 'rgb(253, 252, 248)',
    border: '1px solid rgba(15, 27, 45, 0.24)',
    colour: 'rgb(15, 27, 45)',
    radius: '4px',
    shadow: 'none',
    zIndex: '50',
  },
  day: { colour: 'rgb(15, 27, 45)', numerals: 'normal', radius: '4px' },
  headerButton: { ...COMMON_LOOK.headerButton, background: 'rgb(253, 252, 248)', radius: '4px' },
};
