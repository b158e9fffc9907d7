// taxdesk's walk: a practice's saved workbooks, one a large company's full year (see
// taxdeskData.ts), opened from the startup list on its Current Tax page ...
import { join } from 'node:path';
import type { Scenario } from './scenario.ts';
import { LARGE_COMPANY, seedPractice } from './taxdeskData.ts';

export const taxdesk: Scenario = {
  program: 'taxdesk',
  title: 'Tolvar Taxdesk',
  seed(dataDir) {
    seedPractice(join(dataDir, 'com.tolvar.taxdesk'));
  },
  steps: `(t) => {
    const tab = (name) => t.clickButton(name, document.querySelector('nav[aria-label="Tax workpapers"]'));
    const count = (selector, scope = document) => scope.querySelectorAll(selector).length;
    return [
    async () => {
      (await t.waitFor(() => document.querySelector('input[type=checkbox]'), 'the disclaimer')).click();
      await t.clickButton('Continue');
      await t.clickButton('Open ${LARGE_COMPANY}');
      await t.waitFor(() => count('[aria-label="Temporary differences"] tbody[data-row]') > 0 && count('[aria-label="Permanent differences"] tbody[data-row]') > 0, 'the difference rows');
      await t.sleep(500);
      return { name: 'current tax, 1,300 differences', permanentDrawn: count('[aria-label="Permanent differences"] tbody[data-row]'), temporaryDrawn: count('[aria-label="Temporary differences"] tbody[data-row]') };
    },
    async () => {
      await tab('Deferred Tax');
      await t.waitFor(() => count('.tax-sched tbody[data-row]') > 0 && count('section[aria-label="Consistency check"] tbody tr') > 0, 'the schedule and the consistency check');
      await t.sleep(500);
      return { name: 'deferred tax, 200 schedule rows', scheduleDrawn: count('.tax-sched tbody[data-row]'), checked: count('section[aria-label="Consistency check"] tbody tr') };
    },
    async () => {
      await t.clickButton('Expand schedule');
      await t.waitFor(() => count('.tax-full-dialog .tax-sched tbody[data-row]') > 0, 'the schedule workspace');
      await t.sleep(500);
      return { name: 'schedule workspace', scheduleDrawn: count('.tax-full-dialog .tax-sched tbody[data-row]') };
    },
    async () => {
      await t.clickButton('Close schedule');
      await t.clickButton('Yes — open review');
      await t.waitFor(() => count('.tax-full-dialog tbody tr') > 0, 'the prior-year review');
      await t.sleep(500);
      return { name: 'prior-year review', rows: count('.tax-full-dialog tbody tr') };
    },
    async () => {
      await t.clickButton('Close review');
      await tab('Reconciliation / Review');
      await t.waitFor(() => count('.tax-warning-list li') > 0, 'the review warnings');
      await t.sleep(500);
      return { name: 'reconciliation and review', warnings: count('.tax-warning-list li') };
    },
    async () => {
      await tab('Journals');
      await t.waitFor(() => count('section.tax-journal') > 0, 'the journals');
      await t.sleep(500);
      return { name: 'journals', journals: count('section.tax-journal') };
    },
    async () => {
      await tab('Disclosures');
      await t.waitFor(() => count('section[aria-label="Deferred tax"] tbody tr') > 0, 'the deferred tax note');
      await t.sleep(500);
      return { name: 'disclosures', rows: count('tbody tr') };
    },
  ]; }`,
};
