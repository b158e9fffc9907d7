// The review wizard in Chromium, styled with the page build's CSS, over a company whose
// returned sheet was just imported, worked with the keyboard alone as a reviewer would:
// litres typed the South African way in the grid, the paper total entered from the
// close block, the flagged reading accepted on attestation and the draft accepted. The
// screenshots of each step are kept in the test's folder.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { applyImportRun, importRunsOf } from '../../apps/fuelbook/web/src/lib/importDrafts';
import { importFixture, importRun, pdfEvidence, rowReadings, SHEET_ID } from '../../apps/fuelbook/web/src/lib/importDrafts/testing/importFixture';
import { freshDir } from '../lib/paths';
import { patience } from '../lib/patience';
import { hostAndChromium, openImportPage } from './support/importPage';

const shots = freshDir('fuelbook-import-wizard');

const running = hostAndChromium();

function imported() {
  const result = applyImportRun(importFixture(), {
    sheetId: SHEET_ID, run: importRun('pdf-1'), evidence: pdfEvidence(), closeCandidate: null, replacementConfirmed: false,
    rowCandidates: [
      rowReadings(1, { date: '2026-03-03', assetCode: 'TR01', litres: 120, activityCode: 'PLOUGH', operatorCode: 'OP1' }),
      { rowNumber: 2, fields: { ...rowReadings(2, { date: '2026-03-04', litres: 80, activityCode: 'PLOUGH' }).fields, ...rowReadings(2, { assetCode: 'BK01' }, { suggestionStatus: 'review_required', confidence: 'medium', validationWarnings: ['Read as BK01 from a partial match — check it against the paper sheet.'] }).fields } },
    ],
  });
  if (result.status !== 'applied') throw new Error(result.status);
  return result.doc;
}

const pageCss = () => {
  const assets = join(__dirname, '../../apps/fuelbook/web/dist/assets');
  return readdirSync(assets).filter((f) => f.endsWith('.css')).map((f) => readFileSync(join(assets, f), 'utf8')).join('\n');
};

async function tabTo(page: Page, name: string, most = 250) {
  for (let i = 0; i < most; i++) {
    await page.keyboard.press('Tab');
    const focused = await page.evaluate(() => {
      const el = document.activeElement as HTMLElement | null;
      return el ? (el.getAttribute('aria-label') ?? (el as HTMLInputElement).labels?.[0]?.textContent ?? el.textContent ?? '').trim() : '';
    });
    if (focused === name) return;
  }
  throw new Error(`Tab never reached ${name}`);
}

const savedDoc = () => {
  const workspace = JSON.parse(readFileSync(join(running.host().dataDir, 'workspace.json'), 'utf8'));
  return JSON.parse(readFileSync(join(running.host().dataDir, 'entities', workspace.activeEntityId, 'document.json'), 'utf8'));
};

describe('the import wizard in Chromium', () => {
  it('is worked with the keyboard alone from flagged rows to an accepted draft', async () => {
    const page = await running.browser().context.newPage();
    await page.setViewportSize({ width: 1280, height: 900 });
    await openImportPage(page, running.host(), 'importWizardPage.tsx', pageCss());
    await page.evaluate(([doc, id]) => (globalThis as any).mountWizard(doc, id), [imported(), SHEET_ID] as const);
    const dialog = page.getByRole('dialog', { name: 'KARO-TA1-2026-W10' });
    await dialog.getByText('Read as BK01 from a partial match — check it against the paper sheet.').waitFor();
    await page.screenshot({ path: join(shots, '1-rows.png'), fullPage: true });

    // The grid: row 2's asset and litres as typed on a South African keyboard.
    await tabTo(page, 'Row 02 Asset');
    await page.keyboard.type('tr01');
    await tabTo(page, 'Row 02 Litres');
    await page.keyboard.press('Control+A');
    await page.keyboard.type('80,5');
    await page.keyboard.press('Enter');
    await expect.poll(() => savedDoc().captureRows.find((r: any) => r.rowNumber === 2), { timeout: patience(20_000) }).toMatchObject({ assetCode: 'TR01', litres: 80.5 });

    await tabTo(page, '3. Reconcile to the paper');
    await page.keyboard.press('Enter');
    await tabTo(page, 'Paper total litres issued');
    await page.keyboard.type('200,5');
    await page.keyboard.press('Enter');
    await page.getByText('The captured rows reconcile to the paper.').waitFor();
    await page.screenshot({ path: join(shots, '2-reconcile.png'), fullPage: true });

    await tabTo(page, 'Continue to Accept');
    await page.keyboard.press('Enter');
    await page.screenshot({ path: join(shots, '3-accept-open.png'), fullPage: true });
    await tabTo(page, 'I checked every flagged cell against the signed paper sheet.');
    await page.keyboard.press('Space');
    await tabTo(page, 'Accept the flagged reading');
    await page.keyboard.press('Enter');
    // The attestation confirms every open reading, the one flagged and the sure ones alike.
    await page.getByText('Accepted 9 flagged readings on your attestation, recorded against AB. Any blank cells still need a value before posting.').waitFor();
    await page.screenshot({ path: join(shots, '3-accept.png'), fullPage: true });
    const statement = await page.getByRole('checkbox', { name: /^Before you accept these rows\./ });
    await statement.focus();
    await page.keyboard.press('Space');
    await tabTo(page, 'Accept the confident readings');
    await page.keyboard.press('Enter');
    await page.getByText('Wizard closed').waitFor();
    await expect.poll(() => importRunsOf(savedDoc())[0]?.acknowledgement?.reviewer, { timeout: patience(20_000) }).toBe('AB');
    await page.close();
  }, patience(120_000));
});
