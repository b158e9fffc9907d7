// The Exports page worked as a new user would, in Chromium against the test host, on a
// period prepared on disk with its review complete (a 1 234,567 L tractor issue, a
// 1 001 ml bakkie issue apportioned at 33,33 %, signed off, R 0,3913 a litre, VAT201
// reviewed): the final workbook exported to a queued save path and read back from
// disk, its export event in the document, the JSON backup downloaded and the period
// locked.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import ExcelJS from 'exceljs';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import type { DieselDocument } from '../../apps/fuelbook/web/src/lib/model/document';
import { freshDir } from '../lib/paths';
import { patience } from '../lib/patience';
import { browserSession } from '../lib/session';
import { saveReviewedPeriod, WORKBOOK } from './support/reviewedPeriod';
import { openFromMenu, openProgram } from './support/programPages';

const session = browserSession('fuelbook', { hostPerTest: true });

async function shot(page: Page, name: string) {
  const folder = process.env.TOLVAR_SCREENSHOTS;
  if (folder) await page.screenshot({ path: join(folder, `fuelbook-exports-${name}.png`), fullPage: true });
}

const figure = (page: Page, label: string) =>
  page.locator('[data-period-figures] tr', { has: page.getByRole('rowheader', { name: label, exact: true }) }).locator('td').textContent();

describe('exports', () => {
  it('exports the final workbook, backs the document up and locks the period', async () => {
    const host = await session.startHost();
    const entityId = await saveReviewedPeriod(host);
    const onDisk = () => JSON.parse(readFileSync(join(host.dataDir, 'entities', entityId, 'document.json'), 'utf8')) as DieselDocument;

    const page = await session.newPage();
    await page.setViewportSize({ width: 1366, height: 900 });
    const questions: string[] = [];
    page.on('dialog', (dialog) => {
      questions.push(dialog.message());
      void dialog.accept();
    });
    const suggested: string[] = [];
    page.on('request', (request) => {
      if (new URL(request.url()).pathname === '/invoke/export_diesel_evidence_workbook') suggested.push(JSON.parse(request.postData() ?? '{}').suggestedName);
    });
    await openProgram(page, host.url);
    await openFromMenu(page, 'exports');
    await page.getByText('Final accountant workbook is ready').waitFor({ timeout: patience(30_000) });
    expect(await figure(page, 'Classified eligible')).toBe('1\u00a0234,9 L');
    expect(await figure(page, 'Manual eligible')).toBe('0,333 L');
    expect(await figure(page, 'Estimated refund')).toMatch(/^R 483,22$/);
    expect(await figure(page, 'VAT201 review')).toBe('reviewed current');
    await shot(page, 'ready');

    // The final workbook, saved where the (queued) save dialog answers, by keyboard.
    const folder = freshDir('fuelbook-exports');
    const target = join(folder, WORKBOOK);
    await host.queueDialogAnswers([target]);
    await page.getByRole('button', { name: 'Export accountant evidence workbook' }).focus();
    await page.keyboard.press('Enter');
    await page.getByText(`${WORKBOOK} was generated at ${target} and its final export event was recorded. Period status remains Draft.`).waitFor({ timeout: patience(60_000) });
    expect(suggested).toEqual([WORKBOOK]);
    await shot(page, 'exported');

    const workbook = new ExcelJS.Workbook();
    await workbook.xlsx.load(readFileSync(target));
    const summary = workbook.getWorksheet('Claim Summary')!;
    const values = new Map<string, ExcelJS.CellValue>();
    const results: ExcelJS.CellValue[] = [];
    summary.eachRow((row) => {
      values.set(String(row.getCell(1).value), row.getCell(2).value);
      const result = row.getCell(5).value;
      if (result === 'PASS' || result === 'FAIL') results.push(result);
    });
    expect(values.get('Classified eligible issues')).toBe(1234.9);
    expect(values.get('Estimated refund')).toBe(483.22);
    expect(results).toEqual(['PASS', 'PASS', 'PASS']);

    await expect.poll(() => onDisk().claimSupportExportEvents.length, { timeout: patience(20_000) }).toBe(1);
    const event = onDisk().claimSupportExportEvents[0];
    expect(event).toMatchObject({ mode: 'final', filename: WORKBOOK, periodId: 'period-2026-03' });
    expect(onDisk().checklist.exportedAt).toBe(event.exportedAt);

    // The JSON backup, downloaded under the business name and today's date.
    const download = page.waitForEvent('download');
    await page.getByRole('button', { name: 'Export JSON backup' }).click();
    const backup = await download;
    expect(backup.suggestedFilename()).toBe(`Diesel-Refund-Document-Backup-Karoo-Boerdery-Pty-Ltd-${new Date().toISOString().slice(0, 10)}.json`);
    const backupPath = join(folder, backup.suggestedFilename());
    await backup.saveAs(backupPath);
    expect(JSON.parse(readFileSync(backupPath, 'utf8'))).toMatchObject({ schemaVersion: 5, business: { name: 'Karoo Boerdery (Pty) Ltd' }, claimSupportExportEvents: [{ id: event.id }] });

    // The period locked after the question.
    await page.getByRole('button', { name: 'Lock selected period' }).click();
    await page.getByRole('button', { name: 'Period locked' }).waitFor();
    expect(questions).toEqual(['Mark this period as Locked by AB? Controlled eligibility and VAT201 review actions become read-only.']);
    await expect.poll(() => onDisk().periods[0], { timeout: patience(20_000) })
      .toMatchObject({ status: 'Locked', lockMetadata: { lockedBy: 'AB', lockedAt: expect.stringMatching(/^\d{4}-\d\d-\d\dT/) } });
    await shot(page, 'locked');
  });
});
