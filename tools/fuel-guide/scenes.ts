// How the program is brought to each screenshot, driven as a user would: the page opened from
// the side menu, the record opened from its register, the extra state (a tank's weekly
// reconciliation, a direct fill into a machine, the guide's troubleshooting answers) opened
// with the page's own controls, and the first callout target brought into view.
import type { Page } from 'playwright-core';
import type { GuideScreenshot } from '@tolvar/web/guide/guideContent';
import { GUIDE_RECORDS } from '../../apps/fuelbook/web/src/features/guide/fuelGuideScreenshots';
import { PAGE_TITLES, type PageId } from '../../apps/fuelbook/web/src/lib/pages';

const heading = (page: Page, name: string) => page.getByRole('heading', { name, level: 1, exact: true }).first().waitFor({ timeout: 30_000 });

async function openPage(page: Page, id: PageId): Promise<void> {
  if (id === 'dashboard') return;
  if (id === 'welcome') {
    // The welcome page is the walkthrough's first page, opened from the guide.
    await page.locator('[data-guide-target="header-guide"]').click();
    await page.getByRole('button', { name: /Complete Walkthrough/ }).click();
    await page.getByRole('button', { name: 'Open this page in the app' }).first().click();
  } else {
    await page.locator(`nav button[data-page="${id}"]`).click();
  }
  await heading(page, PAGE_TITLES[id]);
}

// The eligible litres report line of each issue a screenshot selects, by its date and activity.
const ISSUE_LINES: Record<string, string> = { [GUIDE_RECORDS.bakkieIssue]: '2026-07-21 · ORCH' };

async function openRecord(page: Page, options: Record<string, string> | undefined): Promise<void> {
  if (options?.movementId) {
    // An issue is opened for review from its line in the eligible litres report.
    await openPage(page, 'eligible');
    // The "Review item" button of the nearest block around the line's text.
    await page.getByText(ISSUE_LINES[options.movementId]).first().evaluate((line) => {
      let block: Element | null = line;
      const reviewOf = (e: Element) => Array.from(e.querySelectorAll('button')).find((b) => b.textContent?.trim() === 'Review item');
      while (block && !reviewOf(block)) block = block.parentElement;
      if (block) reviewOf(block)!.click();
    });
    await heading(page, PAGE_TITLES.eligibility);
    await page.locator(`[data-movement-id="${options.movementId}"][data-guide-target="eligibility-review-card"]`).waitFor({ timeout: 15_000 });
  }
  if (options?.assetId) await page.locator(`tr[data-asset-id="${options.assetId}"]`).click();
  if (options?.activityId) {
    await page.locator('tr[data-activity-key]').filter({ has: page.locator(`[data-guide-record-id="${options.activityId}"]`) }).click();
  }
  if (options?.assetId || options?.activityId) await page.locator('[data-guide-target$="-history"]').first().waitFor({ timeout: 15_000 });
}

const STATES: Record<string, (page: Page) => Promise<void>> = {
  'open-tank-recon': async (page) => {
    await page.locator('[data-guide-target="tank-recon-open"]').first().click();
    await page.locator('[data-guide-target="tank-recon-math"]').waitFor();
  },
  'direct-purchase': async (page) => {
    await page.getByRole('combobox', { name: 'Destination' }).click();
    await page.getByRole('option', { name: /BK01/ }).click();
    await page.locator('[data-guide-target="purchase-activity"]').waitFor();
    await page.getByLabel('Supplier').fill('Demo Fuel Co');
    await page.getByLabel('Invoice number').fill('DFC-20791');
    await page.getByLabel('Litres', { exact: true }).fill('60');
    await page.getByRole('combobox', { name: 'Activity at fill' }).click();
    await page.getByRole('option', { name: /ORCH/ }).click();
    await page.getByLabel('Meter reading at fill').fill('88520');
  },
  'open-guide-troubleshooting': async (page) => {
    await page.locator('[data-guide-target="header-guide"]').click();
    await page.getByRole('button', { name: /Troubleshooting & Controls/ }).click();
    await page.locator('[data-guide-target="guide-troubleshooting-list"]').waitFor();
  },
};

// What a screenshot shows beyond its page and state: a form filled in as a user would before
// submitting it (the Demo Fuel Co invoice, a second tank with its opening dip).
const SHOT_ACTS: Record<string, (page: Page) => Promise<void>> = {
  'weekly-generate': async (page) => {
    await page.getByLabel('ISO week').fill('2026-W30');
  },
  'capture-dip': async (page) => {
    await page.getByLabel('Physical closing dip (L)').fill('1963');
  },
  'eligibility-automatic': async (page) => {
    await page.locator('[data-guide-target="eligibility-auto-section"] summary').first().click();
  },
  'eligibility-saved': async (page) => {
    await page.locator('[data-guide-target="eligibility-history"] button').first().click();
  },
  'capture-validation': async (page) => {
    await page.locator('#validate-capture').click();
    await page.getByText('Posting is blocked').first().waitFor({ timeout: 15_000 });
  },
  'purchase-form': async (page) => {
    await page.getByLabel('Supplier').fill('Demo Fuel Co');
    await page.getByLabel('Invoice number').fill('DFC-20726');
    await page.getByLabel('Litres', { exact: true }).fill('3000');
    await page.getByLabel('Amount excl. VAT (R)').fill('54000');
    await page.getByLabel('VAT (R)', { exact: true }).fill('8100');
    await page.getByLabel('Amount incl. VAT (R)').fill('62100');
    await page.getByRole('combobox', { name: 'Destination' }).click();
    await page.getByRole('option', { name: /TA1/ }).click();
  },
  'tank-setup': async (page) => {
    await page.getByRole('button', { name: 'Add tank', exact: true }).first().click();
    await page.getByLabel('Tank name').fill('North Orchard Tank');
    await page.getByLabel('Location').fill('North block');
    await page.getByLabel('Capacity (L)').fill('2500');
    await page.getByLabel('Current dip (L)').fill('640');
  },
};

/** Opens the sample farm demo from the Purchases page and returns to its dashboard. */
export async function openSampleDemo(page: Page): Promise<void> {
  await openPage(page, 'setup');
  await page.getByRole('button', { name: 'Open sample farm demo' }).click();
  await page.locator('[data-guide-target="sample-demo-indicator"]').waitFor({ timeout: 30_000 });
  await page.locator('nav button[data-page="dashboard"]').click();
  await heading(page, PAGE_TITLES.dashboard);
}

// Scrolls the page's scrolling area so that all the screen's targets are in view below the
// header when they fit together, else from the first of them down.
async function bringTargetsIntoView(page: Page, targetIds: string[]): Promise<void> {
  await page.evaluate((ids) => {
    const visible = (e: Element) => e.getBoundingClientRect().width > 0 && e.getBoundingClientRect().height > 0;
    const els = ids.flatMap((id) => Array.from(document.querySelectorAll(`[data-guide-target="${id}"]`)).filter(visible).slice(0, 1));
    if (els.length === 0) return;
    let scroller: Element | null = els[0].parentElement;
    while (scroller && !(scroller.scrollHeight > scroller.clientHeight && /auto|scroll/.test(getComputedStyle(scroller).overflowY))) scroller = scroller.parentElement;
    if (!scroller) return;
    const inside = els.filter((e) => scroller!.contains(e));
    if (inside.length === 0) return;
    const area = scroller.getBoundingClientRect();
    const rects = inside.map((e) => e.getBoundingClientRect());
    const top = Math.min(...rects.map((r) => r.top));
    const bottom = Math.max(...rects.map((r) => r.bottom));
    if (top >= area.top && bottom <= area.bottom) return;
    if (bottom - top <= area.height - 24) scroller.scrollBy(0, top - area.top - 16);
    else scroller.scrollBy(0, rects[0].top - area.top - 16);
  }, targetIds);
}

export async function playScene(page: Page, url: string, shot: GuideScreenshot): Promise<void> {
  await page.goto(url);
  await heading(page, PAGE_TITLES.dashboard);
  if (shot.scenarioId === 'sample-demo') await openSampleDemo(page);
  if (!shot.navigateOptions?.movementId) await openPage(page, shot.page as PageId);
  await openRecord(page, shot.navigateOptions);
  // A page that loads after its title (the exports) has its first target once it has loaded.
  await page.locator(`[data-guide-target="${shot.targetIds[0]}"]`).first().waitFor({ state: 'attached', timeout: 20_000 }).catch(() => undefined);
  if (shot.captureState) await STATES[shot.captureState]!(page);
  await SHOT_ACTS[shot.id]?.(page);
  for (const text of shot.expectedVisibleText) await page.getByText(text, { exact: false }).first().waitFor({ timeout: 15_000 });
  await bringTargetsIntoView(page, shot.targetIds);
  // No control keeps the keyboard's ring: the screenshot shows the page at rest.
  await page.evaluate(() => new Promise<void>((done) => requestAnimationFrame(() => requestAnimationFrame(() => {
    (document.activeElement as HTMLElement | null)?.blur();
    done();
  }))));
}
