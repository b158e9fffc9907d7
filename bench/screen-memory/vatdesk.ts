// vatdesk's walk: a client of twelve monthly periods, one of them a busy month of 5,000
// books adjustment lines (the benchmarks' busy month), on the overview, with the busy
// month's working paper open, and on the annual reconciliation of the year.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { busyMonthClient } from '../vatdesk-busy-month/client.ts';
import type { Scenario } from './scenario.ts';

const LINES = 5000;
const client = busyMonthClient(LINES);
const busy = client.periods.find((period) => period.books.adjustments.length === LINES)!.periodCode;

export const vatdesk: Scenario = {
  program: 'vatdesk',
  title: 'Tolvar Vatdesk',
  seed(dataDir) {
    mkdirSync(join(dataDir, 'com.tolvar.vatdesk'), { recursive: true });
    const stored = { version: 2, clients: [client], activeClientId: client.id, updatedAt: '2026-03-01T08:00:00.000Z' };
    writeFileSync(join(dataDir, 'com.tolvar.vatdesk', 'vatdesk-workbook.json'), JSON.stringify(stored));
  },
  steps: `(t) => [
    async () => {
      const row = await t.waitFor(() => document.querySelector('tr[data-period="${busy}"]'), 'the busy month on the overview');
      await t.clickButton('Open monthly working paper', row);
      await t.waitFor(() => document.querySelector('[data-testid="monthly-reconciliation-page"]'), 'the working paper');
      const rows = await t.waitFor(() => document.querySelectorAll('[aria-label="Books adjustments"] tbody tr[data-index]').length, 'its adjustment rows');
      return { name: 'month of ${LINES.toLocaleString('en-ZA')} adjustment lines', rows };
    },
    async () => {
      await t.clickButton('← Back to Vatdesk overview');
      await t.clickButton('Open annual reconciliation');
      await t.waitFor(() => document.querySelector('main[aria-labelledby="annual-title"]'), 'the annual reconciliation');
      return { name: 'annual reconciliation of the year' };
    },
  ]`,
};
