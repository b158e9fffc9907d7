// assetdesk's walk: a register of 5,000 assets (the benchmarks' generated register) from
// the picker to its dashboard, the asset list, the depreciation schedule and the reports.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { REGISTER_NAME, seedLargeRegister } from '../assetdesk-large-register/register.ts';
import type { Scenario } from './scenario.ts';

const ASSETS = 5000;

// Waits until the table's body rows stop changing for half a second; gives their number.
const TABLE_ROWS = `async (t, testId) => {
  let last = -1;
  let still = 0;
  for (;;) {
    const rows = document.querySelectorAll('[data-testid="' + testId + '"] tbody tr').length;
    if (rows > 0 && rows === last) still += 100; else still = 0;
    if (still >= 500) return rows;
    last = rows;
    await t.sleep(100);
  }
}`;

export const assetdesk: Scenario = {
  program: 'assetdesk',
  title: 'Tolvar Assetdesk',
  seed(dataDir) {
    const folder = join(dataDir, 'com.tolvar.assetdesk');
    mkdirSync(folder, { recursive: true });
    seedLargeRegister(folder, ASSETS);
  },
  steps: `(t) => {
    const tableRows = ${TABLE_ROWS};
    const nav = async (label) => t.clickButton(label, await t.waitFor(() => document.querySelector('nav'), 'the sidebar'));
    return [
      async () => {
        await t.clickButton(${JSON.stringify(REGISTER_NAME)});
        await t.waitFor(() => t.text('Cost by asset class'), 'the dashboard');
        return { name: 'dashboard of ${ASSETS.toLocaleString('en-ZA')} assets' };
      },
      async () => {
        await nav('Assets');
        return { name: 'asset list', rows: await tableRows(t, 'asset-table') };
      },
      async () => {
        await nav('Depreciation');
        return { name: 'depreciation schedule', rows: await tableRows(t, 'depreciation-table') };
      },
      async () => {
        await nav('Reports');
        await t.waitFor(() => document.querySelector('[data-testid="reports-projection-line"], .adk-table'), 'the reports');
        await t.sleep(500);
        return { name: 'reports', tables: document.querySelectorAll('table').length };
      },
    ];
  }`,
};
