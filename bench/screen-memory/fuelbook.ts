// fuelbook's walk: a farm's year of 2026 (fuelbookData.ts: 10,000 issues over 40
// machines, ten months reviewed and signed off, November being claimed), saved through
// the program's own test host, from the dashboard to the heaviest screens of the claim:
// November's eligibility review with the automatically classified issues opened under
// those that need the accountant (a card per issue of the month), the eligible litres
// report (a drill-down card per issue of the month), the purchases of the year (a row
// per bulk delivery and garage slip), and the busiest activity's register over all
// history (its issue history table for the year). The cards and rows are drawn only near
// the view: each step waits until the number drawn has stayed the same for half a second
// and reports it ("drawn").
import { join } from 'node:path';
import type { DieselDocument } from '../../apps/fuelbook/web/src/lib/model/document.ts';
import { saveCompanyOnDisk } from '../../e2e/fuelbook/support/companyOnDisk.ts';
import { startTesthost } from '../../e2e/lib/testhost.ts';
import { keptFarmYear } from './fuelbookData.ts';
import type { Scenario } from './scenario.ts';

let year: DieselDocument | undefined;

// Page helpers of this walk: opening a page from the side menu, and the number of
// elements `selector` (or the function `count`) finds once it has stayed the same for half
// a second.
const HELPERS = `{
  async open(t, page) {
    const item = await t.waitFor(() => document.querySelector('nav[aria-label="Main menu"] button[data-page="' + page + '"]'), 'the menu item ' + page);
    item.click();
    await t.waitFor(() => document.querySelector('main[data-page="' + page + '"]') && !t.text('Loading page'), 'the page ' + page);
  },
  async settled(t, selector, what) {
    const counted = typeof selector === 'function' ? selector : () => document.querySelectorAll(selector).length;
    await t.waitFor(() => counted() > 0, what);
    let last = -1;
    let still = 0;
    while (still < 500) {
      const count = counted();
      still = count === last ? still + 100 : 0;
      last = count;
      await t.sleep(100);
    }
    return last;
  },
  figure(text) {
    const found = /\\((\\d+)\\)/.exec(text);
    if (!found) throw new Error('no count in "' + text + '"');
    return Number(found[1]);
  },
}`;

export const fuelbook: Scenario = {
  program: 'fuelbook',
  title: 'Tolvar Fuelbook',
  async seed(dataDir) {
    year ??= keptFarmYear();
    const host = await startTesthost('fuelbook', {}, { dataDir: join(dataDir, 'com.tolvar.fuelbook') });
    try {
      await saveCompanyOnDisk(host, year);
    } finally {
      await host.stop();
    }
  },
  steps: `(t) => {
    const h = ${HELPERS};
    const reviewCards = '[data-guide-target="eligibility-attention"] article[data-movement-id]';
    const autoCards = '[data-guide-target="eligibility-auto-section"] article[data-movement-id]';
    let issues = 0;
    return [
      async () => {
        await h.open(t, 'eligibility');
        const tab = await t.waitFor(() => t.button('Needs accountant attention ('), 'the attention filter');
        const attention = h.figure(tab.textContent);
        await h.settled(t, reviewCards, 'attention cards');
        const section = document.querySelector('[data-guide-target="eligibility-auto-section"]');
        section.querySelector('summary').click();
        const automatic = Number(/(\\d+) item\\(s\\)/.exec(section.querySelector('[data-guide-target="eligibility-auto-summary"]').textContent)[1]);
        await h.settled(t, autoCards, 'automatic cards');
        issues = attention + automatic;
        const drawn = document.querySelectorAll(reviewCards).length + document.querySelectorAll(autoCards).length;
        return { name: 'November review, ' + issues + ' issue cards', attention, automatic, drawn };
      },
      async () => {
        await h.open(t, 'eligible');
        const drawn = await h.settled(t, '[data-guide-target="eligible-drilldown"] article[data-movement-id]', 'drill-down cards');
        return { name: 'eligible litres of November, ' + issues + ' cards', drawn };
      },
      async () => {
        await h.open(t, 'setup');
        const drawn = await h.settled(t, 'section[aria-labelledby="purchase-history-heading"] tbody tr[data-row]', 'purchase rows');
        return { name: 'purchases of the year', drawn };
      },
      async () => {
        await h.open(t, 'activities');
        await t.clickButton('All history');
        await t.waitFor(() => [...document.querySelectorAll('button[aria-pressed="true"]')].some((b) => b.textContent === 'All history'), 'the all-history scope');
        const count = (row) => Number(row.cells[4].textContent);
        const rows = await t.waitFor(() => {
          const registered = [...document.querySelectorAll('tr[data-activity-key]')].filter((r) => r.tabIndex === 0);
          return registered.length > 0 && registered;
        }, 'the activity rows');
        const busiest = rows.reduce((a, b) => (count(b) > count(a) ? b : a));
        const expected = count(busiest);
        busiest.click();
        const history = () => [...document.querySelectorAll('table')].find((table) => table.caption?.textContent === 'Effective issue and direct-fill history');
        const drawn = await h.settled(t, () => history()?.querySelectorAll('tr[data-row]').length ?? 0, 'the history rows');
        return { name: 'busiest activity, all history: ' + expected + ' issues', drawn };
      },
    ];
  }`,
};
