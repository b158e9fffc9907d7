// A reviewer comparing a reading with the paper: the written week-27 sheet, scanned
// askew, is read by the shipped model and filed as managed evidence; then in the real
// program, by the keyboard alone, the import wizard's line-by-line review rebuilds the
// source crop of row 1's litres from the managed PDF and shows it aligned and as the
// isolated handwriting. Once the managed file is altered on disk, another field's crop
// is refused. The screenshots stay in the test's folder.
import { appendFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Locator, Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { buildSheetPrintHtml } from '../../apps/fuelbook/web/src/lib/sheetPrint';
import { freshDir } from '../lib/paths';
import { patience } from '../lib/patience';
import { hostAndChromium, openImportPage } from './support/importPage';
import { openFromMenu, openProgram } from './support/programPages';
import { shippedModelFiles } from './support/shippedModelFiles';
import { acmeCompany } from './support/writtenSheetCompany';
import { scannedWrittenSheet } from './support/writtenSheet';
import { META, SHEET, WRITING } from './support/writtenSheetFixture';

const running = hostAndChromium();
const shots = freshDir('fuelbook-import-inspect');

/** Reads and commits the scan through the page's import code; answers the managed copy's path. */
async function importedScan(path: string): Promise<string> {
  const page = await running.browser().context.newPage();
  try {
    await openImportPage(page, running.host(), 'importProbe.ts', '', await shippedModelFiles());
    const call = (name: string, ...args: unknown[]) => page.evaluate(([n, a]) => (globalThis as any).importProbe[n as string](...(a as unknown[])), [name, args] as const) as Promise<any>;
    await call('open', acmeCompany());
    const read = await call('read', SHEET.id, path, { shippedModel: true });
    expect(read.outcome.kind).toBe('prepared');
    const committed = await call('commit', read.outcome.prepared, read.outcome.context, read.outcome.generation, false);
    expect(committed.outcome.ok).toBe(true);
    const run = committed.doc.weeklyPdfImports[0];
    return committed.doc.evidence.find((e: any) => e.id === run.evidenceId).localPath;
  } finally {
    await page.close();
  }
}

/** Focuses a control and presses a key on it, as a keyboard user does after tabbing there. */
async function press(control: Locator, key = 'Enter') {
  await control.focus();
  await control.press(key);
}

/** Walks the review with Next until the field `key` is shown. */
async function walkTo(page: Page, review: Locator, key: string) {
  for (let i = 0; i < 60; i++) {
    if ((await review.locator(`[data-review-item="${key}"]`).count()) > 0) return;
    await press(review.getByRole('button', { name: 'Next', exact: true }));
  }
  throw new Error(`Next never reached ${key}`);
}

describe('inspecting a field\'s source crop', () => {
  it('rebuilds the crop from the managed PDF, and refuses once that file was altered', async () => {
    const scan = await scannedWrittenSheet(running.browser(), await buildSheetPrintHtml(SHEET, META), WRITING);
    const source = join(freshDir('inspect-scan'), 'acme week 27 signed.pdf');
    writeFileSync(source, scan);
    const managed = await importedScan(source);

    const page = await running.browser().context.newPage();
    await page.setViewportSize({ width: 1366, height: 900 });
    try {
      await openProgram(page, running.host().url);
      await openFromMenu(page, 'sheets');
      await press(page.getByRole('button', { name: `Capture this sheet ${SHEET.id}` }));
      await press(page.getByRole('button', { name: 'Import the returned weekly sheet' }));
      const wizard = page.getByRole('dialog', { name: SHEET.identity.sheetId });
      await press(wizard.getByRole('button', { name: 'Review line by line' }));
      const review = wizard.getByRole('region', { name: 'Handwriting field review' });
      await walkTo(page, review, 'row:1:litres');

      const inspect = review.getByRole('button', { name: 'Inspect source crop' });
      await press(inspect);
      const said = review.locator('[data-crop-note]');
      await said.filter({ hasText: 'Source crop ready for Row 01 · Litres.' }).waitFor({ timeout: patience(60_000) });
      await expect.poll(() => review.getByRole('button', { name: /^(Inspect source crop|Loading crop…|Crop loaded)$/ }).innerText()).toBe('Crop loaded');
      for (const caption of ['Aligned source', 'Isolated handwriting']) {
        const image = review.getByRole('img', { name: caption });
        await expect.poll(() => image.evaluate((el: HTMLImageElement) => el.complete && el.naturalWidth > 20 && el.naturalHeight > 5)).toBe(true);
        expect(await image.getAttribute('src')).toMatch(/^data:image\/png;base64,/);
      }
      // The two images differ: the aligned crop still carries the printed cell, the isolated one only ink.
      const sources = await review.getByRole('img').evaluateAll((els) => els.map((el) => (el as HTMLImageElement).src));
      expect(new Set(sources).size).toBe(2);
      await review.scrollIntoViewIfNeeded();
      await page.screenshot({ path: join(shots, '1-crop.png') });

      // Back on the same field after walking away, the crop comes from what was kept.
      await press(review.getByRole('button', { name: 'Next', exact: true }));
      await walkTo(page, review, 'row:1:litres');
      await expect.poll(() => review.getByRole('img').count()).toBe(2);

      appendFileSync(managed, '\n% annotated after filing\n');
      await walkTo(page, review, 'row:2:litres');
      await press(review.getByRole('button', { name: 'Inspect source crop' }));
      await said.filter({ hasText: 'The managed PDF no longer matches this import run, so the crop was not shown.' }).waitFor({ timeout: patience(60_000) });
      expect(await review.getByRole('img').count()).toBe(0);
      await expect.poll(() => review.getByRole('button', { name: 'Inspect source crop' }).count()).toBe(1);
      await page.screenshot({ path: join(shots, '2-refused.png') });
    } finally {
      await page.close();
    }
  }, patience(300_000));
});
