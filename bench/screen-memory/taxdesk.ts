// taxdesk's walk: a practice's saved workbooks, one of them a large company's full year
// (taxdeskData.ts). Past the first-run disclaimer the large company is opened from the
// startup list and its Current Tax page read down to the last of its 1,000 temporary
// differences; then, from the Deferred Tax page and its 200 schedule rows, the
// prior-year review of the schedule's 200 opening balances; the 221 compiled journals
// once the workbook has been exported to Excel (the save dialog answered with a path);
// and the Current Tax page printed with Save as PDF, every one of its 1,300 rows drawn.
//
// Printing: the window under test records the print the page asks for instead of
// printing, and WebKit then starts no print operation, so the page never hears that
// printing began. The last step raises the page's "beforeprint" after Save as PDF, as a
// print operation does, and the page draws every row as it does for the printer.
import { join } from 'node:path';
import type { Scenario } from './scenario.ts';
import { LARGE_COMPANY, seedPractice } from './taxdeskData.ts';

export const taxdesk: Scenario = {
  program: 'taxdesk',
  title: 'Tolvar Taxdesk',
  seed(dataDir) {
    seedPractice(join(dataDir, 'com.tolvar.taxdesk'));
  },
  dialogs: (dir) => [join(dir, 'Karoo Fresh Produce tax computation 2026.xlsx')],
  steps: `(t) => {
    const count = (selector) => document.querySelectorAll(selector).length;
    const tab = (name) => t.clickButton(name, document.querySelector('nav[aria-label="Tax workpapers"]'));
    const permanentRows = '[aria-label="Permanent differences"] tbody[data-row]';
    const temporaryRows = '[aria-label="Temporary differences"] tbody[data-row]';
    return [
      async () => {
        (await t.waitFor(() => document.querySelector('input[type=checkbox]'), 'the disclaimer')).click();
        await t.clickButton('Continue');
        await t.clickButton(${JSON.stringify(`Open ${LARGE_COMPANY}`)});
        await t.waitFor(() => count(permanentRows) > 0 && count(temporaryRows) > 0, 'the difference tables');
        // Down the page as a reviewer reads it, to the table's last row.
        const last = () => document.querySelector(temporaryRows + '[data-row="999"]');
        for (let i = 0; i < 1000 && !last(); i++) {
          window.scrollBy(0, 600);
          await t.frames();
        }
        await t.waitFor(last, 'the last temporary difference');
        return { name: 'current tax, 1,300 differences read through', temporaryDrawn: count(temporaryRows) };
      },
      async () => {
        await tab('Deferred Tax');
        await t.waitFor(() => count('.tax-sched tbody[data-row]') > 0 && count('section[aria-label="Consistency check"] tbody tr') > 0, 'the schedule and the consistency check');
        const checked = count('section[aria-label="Consistency check"] tbody tr');
        await t.clickButton('Yes — open review');
        await t.waitFor(() => count('[role="dialog"] tbody tr') > 0, 'the prior-year review');
        return { name: 'deferred tax, prior-year review of 200', checked, reviewed: count('[role="dialog"] tbody tr') };
      },
      async () => {
        await t.clickButton('Close review');
        await tab('Journals');
        await t.waitFor(() => count('section.tax-journal') > 0, 'the journals');
        // The export asks first when the workbook has review warnings.
        await t.clickButton('Export workbook');
        const asked = await t.waitFor(() => t.button('Export anyway') ?? t.button('Exporting'), 'the export');
        if (asked.textContent.trim() === 'Export anyway') asked.click();
        await t.waitFor(() => !t.button('Export anyway') && !t.button('Exporting') && t.button('Export workbook'), 'the export to finish');
        return { name: 'journals, after the Excel export', journals: count('section.tax-journal') };
      },
      async () => {
        await tab('Current Tax');
        await t.waitFor(() => count(temporaryRows) > 0, 'the difference tables');
        await t.clickButton('Menu');
        await t.clickButton('Save as PDF');
        window.dispatchEvent(new Event('beforeprint'));
        await t.waitFor(() => count(temporaryRows) === 1000 && count(permanentRows) === 300, 'every difference drawn for printing');
        return { name: 'current tax printed, all 1,300 rows', temporaryDrawn: count(temporaryRows), permanentDrawn: count(permanentRows) };
      },
    ];
  }`,
};
