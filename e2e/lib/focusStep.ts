import type { Page } from 'playwright-core';

// One key press that moves focus, at a person's pace: it returns once focus has left
// the element it was pressed on. In a list that draws only the rows near the view, a
// press whose stop is not drawn yet moves focus a frame or two later.
export async function step(page: Page, key: string): Promise<void> {
  await page.evaluate(() => ((window as any).focusBefore = document.activeElement));
  await page.keyboard.press(key);
  await page.waitForFunction(() => document.activeElement !== (window as any).focusBefore, null, { polling: 5 });
}
