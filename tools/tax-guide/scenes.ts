// How the page is brought to each screenshot's scene, driven as a user would. A scene names
// the tab, what to open there and the target to bring into view; a target the screen does
// not carry yet is skipped, so every scene still captures the closest screen there is.
import type { Page } from 'playwright-core';
import { INCOMPLETE_ROW, MANUAL_ROW, MEASURED_ROW, SAMPLE_ENTITY, SAMPLE_YEAR } from './sampleWorkbook';

type Tab = 'Current Tax' | 'Deferred Tax' | 'Reconciliation / Review' | 'Journals' | 'Disclosures';

export interface Scene {
  /** The page before the workbook: the first-run disclaimer, the startup list or the setup form. */
  before?: 'disclaimer' | 'startup' | 'setup';
  tab?: Tab;
  /** Opens the Current Tax worksheet or the Deferred Tax workspace, when the page has them. */
  open?: string;
  row?: string;
  scrollTo?: string;
  /** Where the row or target is brought to in the view: the middle unless told. */
  block?: 'start' | 'center';
  act?: (page: Page) => Promise<void>;
}

const ACCEPTED = 'tolvar-taxdesk.disclaimerAccepted.v1';

// Clicks the element, or the first button inside it when it is a panel. A button inside a
// folded section is shown first, as a user would unfold it.
async function clickIfThere(page: Page, selector: string): Promise<void> {
  const el = page.locator(selector).first();
  if ((await el.count()) === 0) return;
  await el.evaluate((e) => {
    for (let d = e.closest('details'); d; d = d.parentElement?.closest('details') ?? null) d.open = true;
  });
  if (!(await el.isVisible())) return;
  const isButton = await el.evaluate((e) => e.tagName === 'BUTTON');
  const inner = el.locator('button').first();
  await (isButton || (await inner.count()) === 0 ? el : inner).click();
}

async function menu(page: Page, item?: string): Promise<void> {
  await page.getByRole('button', { name: 'Menu', exact: true }).click();
  await page.locator('[data-guide-target="tax-menu-actions"]').waitFor();
  if (item) await page.getByRole('menuitem', { name: item }).click();
}

async function settled(page: Page): Promise<void> {
  await page.getByText('Compiled figures updating').first().waitFor({ state: 'detached', timeout: 15_000 }).catch(() => undefined);
}

export async function playScene(page: Page, url: string, scene: Scene): Promise<void> {
  if (scene.before !== 'disclaimer') await page.addInitScript((key) => window.localStorage.setItem(key, 'true'), ACCEPTED);
  await page.goto(url + '/');
  if (scene.before === 'disclaimer') {
    await page.getByRole('heading', { name: 'Before we dig in' }).waitFor();
    return;
  }
  await page.getByRole('button', { name: 'Create new entity' }).waitFor();
  if (scene.before === 'startup') return;
  if (scene.before === 'setup') {
    await page.getByRole('button', { name: 'Create new entity' }).click();
    await page.getByRole('heading', { name: 'Set up the workbook' }).waitFor();
    await page.getByLabel('Company name').fill('Guide Sample Trading (Pty) Ltd');
    await page.getByLabel('Responsible person').fill('A. Sample (fictional preparer)');
    await page.getByLabel('Financial year end').fill('2026-02-28');
    await page.getByLabel('Tax rate (%)').fill('27');
    return;
  }
  // The sample's own year: a rolled copy under the same name may stand beside it.
  await page.getByRole('listitem').filter({ hasText: SAMPLE_ENTITY }).filter({ hasText: SAMPLE_YEAR }).getByRole('button', { name: `Open ${SAMPLE_ENTITY}` }).click();
  await page.getByRole('navigation', { name: 'Tax workpapers' }).waitFor();
  await settled(page);
  if (scene.tab && scene.tab !== 'Current Tax') await page.getByRole('navigation', { name: 'Tax workpapers' }).getByRole('button', { name: scene.tab }).click();
  if (scene.open) await clickIfThere(page, `[data-guide-target="${scene.open}"]`);
  if (scene.act) await scene.act(page);
  await settled(page);
  const into = scene.row ? `[data-guide-deferred-row-id="${scene.row}"]` : scene.scrollTo ? `[data-guide-target="${scene.scrollTo}"]` : '';
  if (into) {
    const el = page.locator(into).first();
    // At the top, the element goes just below the bars that stay there (the top bar and the
    // sticky summary), as the guide's own navigation shows it.
    if ((await el.count()) > 0)
      await el.evaluate((e, block) => {
        e.scrollIntoView({ block });
        if (block !== 'start') return;
        const covered = Array.from(document.querySelectorAll('body *'))
          .filter((other) => !other.contains(e) && /sticky|fixed/.test(getComputedStyle(other).position))
          .map((other) => other.getBoundingClientRect())
          .filter((r) => r.height > 0 && r.top < 1 + window.innerHeight / 3 && r.bottom < window.innerHeight / 2)
          .reduce((bottom, r) => Math.max(bottom, r.bottom), 0);
        let scroller: Element | null = e.parentElement;
        while (scroller && !(scroller.scrollHeight > scroller.clientHeight && /auto|scroll/.test(getComputedStyle(scroller).overflowY))) scroller = scroller.parentElement;
        (scroller ?? document.scrollingElement)?.scrollBy(0, e.getBoundingClientRect().top - covered - 12);
      }, scene.block ?? 'center');
  }
}

const current = (scrollTo?: string, open?: string): Scene => ({ tab: 'Current Tax', scrollTo, open });
const deferred = (row?: string, scrollTo?: string): Scene => ({ tab: 'Deferred Tax', open: row ? 'tax-deferred-expand' : undefined, row, scrollTo });

export const scenes: Record<string, Scene> = {
  disclaimer: { before: 'disclaimer' },
  'startup-saved': { before: 'startup' },
  setup: { before: 'setup' },
  'accounting-profit': current('tax-accounting-profit'),
  'current-summary': current('tax-current-summary'),
  'permanent-differences': current('tax-permanent-differences'),
  'temporary-differences': current('tax-temporary-differences'),
  // The slide's page opens the workspace at the row, whose footer carries the consistency check.
  'deferred-linked': deferred(MEASURED_ROW),
  // The assessed loss is worked on the page itself; its heading row goes to the top, as the
  // guide's own navigation leaves it.
  'assessed-loss-calculation': { ...current('tax-assessed-loss-open'), block: 'start' },
  'assessed-loss-recognition': current('tax-assessed-loss-recognition'),
  'cgt-workpaper': current('tax-cgt-workpaper', 'tax-cgt-open'),
  'cgt-warnings': current('tax-cgt-warnings', 'tax-cgt-open'),
  'farming-workpaper': current('tax-farming-workpaper', 'tax-farming-open'),
  // Taxable income and the presentation under it, down to the closing balance above the totals bar.
  'current-balance': {
    tab: 'Current Tax',
    act: (page) =>
      page.locator('[data-guide-target="tax-current-presentation"]').evaluate((e) => {
        e.scrollIntoView({ block: 'end' });
        let scroller: Element | null = e.parentElement;
        while (scroller && !(scroller.scrollHeight > scroller.clientHeight && /auto|scroll/.test(getComputedStyle(scroller).overflowY))) scroller = scroller.parentElement;
        (scroller ?? document.scrollingElement)?.scrollBy(0, 40);
      }),
  },
  'prior-year-agrees': { tab: 'Deferred Tax', open: 'tax-prior-year-review-prompt', scrollTo: 'tax-prior-year-agrees' },
  'prior-year-investigate': { tab: 'Deferred Tax', open: 'tax-prior-year-review-prompt', scrollTo: 'tax-prior-year-investigate' },
  'deferred-overview': deferred(undefined, 'tax-deferred-overview'),
  'deferred-measured': deferred(MEASURED_ROW),
  'deferred-manual': deferred(MANUAL_ROW),
  'deferred-incomplete': deferred(INCOMPLETE_ROW),
  'reconciliation-summary': { tab: 'Reconciliation / Review' },
  'reconciliation-warning': { tab: 'Reconciliation / Review', scrollTo: 'tax-reconciliation-warnings' },
  'current-journal': { tab: 'Journals' },
  'deferred-journal': { tab: 'Journals', scrollTo: 'tax-deferred-journal' },
  'disclosure-detail': { tab: 'Disclosures', scrollTo: 'tax-disclosure-deferred' },
  'disclosure-note': { tab: 'Disclosures' },
  'menu-actions': { tab: 'Current Tax', act: (page) => menu(page) },
  'export-warning': {
    tab: 'Reconciliation / Review',
    act: async (page) => {
      await page.getByRole('button', { name: /^Export workbook/ }).click();
      await page.locator('[data-guide-target="tax-export-confirmation"]').waitFor();
    },
  },
  'export-ready': {
    tab: 'Reconciliation / Review',
    act: async (page) => {
      await page.locator('[data-guide-target="tax-menu-save"]').click();
      await page.getByText(/^Saved \d/).first().waitFor();
    },
  },
  'roll-confirmation': {
    tab: 'Current Tax',
    act: async (page) => {
      await menu(page, 'Roll to next year');
      await page.locator('[data-guide-target="tax-roll-confirmation"]').waitFor();
    },
  },
  'rolled-workbook': {
    tab: 'Current Tax',
    act: async (page) => {
      await menu(page, 'Roll to next year');
      await page.getByRole('button', { name: 'Create next-year workbook' }).click();
      await page.getByText('FYE 28 Feb 2027').first().waitFor();
    },
  },
  // Every review warning marked Noted, the panel under the reconciliation detail.
  'reconciliation-clean': {
    tab: 'Reconciliation / Review',
    scrollTo: 'tax-reconciliation-warnings',
    block: 'end',
    act: async (page) => {
      const noted = page.getByRole('button', { name: /^Noted: / });
      while ((await noted.count()) > 0) await noted.first().click();
      await page.getByText('All current review warnings have been noted.').waitFor();
    },
  },
  'guide-troubleshooting': {
    tab: 'Reconciliation / Review',
    act: async (page) => {
      await page.locator('[data-guide-target="tax-guide-entry-topbar"]').click();
      await page.getByRole('heading', { name: 'Guide Centre' }).waitFor();
      await page.getByRole('button', { name: /Troubleshooting & Controls/ }).click();
      await page.locator('[data-guide-target="tax-guide-troubleshooting"]').waitFor();
    },
  },
};
