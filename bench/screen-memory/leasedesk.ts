// leasedesk's walk: one company's register of 1,000 leases (999 of mixed kinds as
// bench/lease-portfolio seals them, and a fifty-year property lease of 600 monthly
// periods added last through the program), on the register, on the consolidated
// disclosure of the whole register, with the long lease's payments chart open, and with
// the long lease open on its amortisation schedule.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { startLeasedeskOn } from '../../e2e/lib/leasedesk.ts';
// @ts-expect-error: a plain JavaScript module of the benchmarks
import { company, writeRegister } from '../lease-register-page/register.mjs';
// @ts-expect-error: a plain JavaScript module of the benchmarks
import { longLease } from '../lease-schedule-memory/longLease.mjs';
import type { Scenario } from './scenario.ts';

const LEASES = 1000;
const LONG = longLease.contract.leaseNumber as string;

export const leasedesk: Scenario = {
  program: 'leasedesk',
  title: 'Tolvar Leasedesk',
  async seed(dataDir) {
    const store = join(dataDir, 'com.tolvar.leasedesk');
    mkdirSync(store, { recursive: true });
    writeRegister(store, LEASES - 1);
    // The long lease is calculated, sealed and appended to the register by the program's
    // own save, as when a user adds it.
    const started = await startLeasedeskOn(store);
    if (!('host' in started)) throw new Error(`leasedesk-testhost ended (${started.exitCode}): ${started.output}`);
    try {
      const saved = await started.host.invoke('save_lease', { request: { id: null, activeCompanyId: company.id, input: longLease } });
      if (!saved.ok) throw new Error(`save_lease: ${JSON.stringify(saved.error)}`);
      if (saved.value.leases.length !== LEASES) throw new Error(`the register holds ${saved.value.leases.length} leases, not ${LEASES}`);
    } finally {
      await started.host.stop();
    }
  },
  steps: `(t) => {
    const table = () => document.querySelector('[data-guide-target="register-table"]');
    const rows = (scope) => (scope ? scope.querySelectorAll('tbody tr[data-row]').length : 0);
    return [
      async () => {
        await t.clickButton(${JSON.stringify(company.name)});
        await t.waitFor(() => rows(table()) > 0, 'the register rows');
        await t.waitFor(() => t.text('Lease liability (included)'), 'the register totals');
        const leases = Number(table().querySelector('table').getAttribute('aria-rowcount')) - 1;
        if (leases !== ${LEASES}) throw new Error('the register lists ' + leases + ' leases');
        return { name: 'register of ${LEASES.toLocaleString('en-GB')} leases', rows: rows(table()), leases };
      },
      async () => {
        await t.clickButton('Consolidated Disclosures', document.querySelector('nav[aria-label="Register sections"]'));
        const section = await t.waitFor(() => document.querySelector('[data-testid="rou-assets-section"]'), 'the disclosure');
        await t.waitFor(() => t.text('Lease expense recognised for the period'), 'the expensed leases');
        const lines = (scope) => scope.querySelectorAll('tbody tr').length;
        // Each lease table closes on its total line.
        return { name: 'consolidated disclosure of the register', capitalised: lines(section) - 1, rows: lines(document.querySelector('[data-guide-target="disclosures-panel"]')) };
      },
      async () => {
        await t.clickButton('Portfolio overview', document.querySelector('nav[aria-label="Register sections"]'));
        await t.waitFor(() => rows(table()) > 0, 'the register rows');
        // Down to the last lease, as the scroll bar takes it.
        const main = document.querySelector('main');
        main.scrollTop = main.scrollHeight;
        const row = await t.waitFor(() => [...table().querySelectorAll('tbody tr[data-row]')].find((r) => r.cells[0].textContent.trim() === '${LONG}'), 'the ${LONG} row');
        await t.clickButton('Visualise payments', row);
        const chart = await t.waitFor(() => document.querySelector('[role="dialog"].ldk-payment-visualisation'), 'the payments chart');
        const bars = await t.waitFor(() => chart.querySelectorAll('.recharts-bar-rectangle').length, 'the chart bars');
        // The schedule table beside the chart draws only the rows near the view.
        const schedule = chart.querySelector('table');
        const periods = Number(schedule.getAttribute('aria-rowcount')) - 1;
        return { name: 'payments chart of a ' + periods + '-period lease', bars, rows: rows(schedule), periods };
      },
      async () => {
        await t.clickButton('Close visualisation');
        const row = await t.waitFor(() => [...table().querySelectorAll('tbody tr[data-row]')].find((r) => r.cells[0].textContent.trim() === '${LONG}'), 'the ${LONG} row');
        row.cells[0].click();
        await t.waitFor(() => document.querySelector('#lease-number')?.value === '${LONG}', 'the lease in the editor');
        const tabs = await t.waitFor(() => document.querySelector('[data-guide-target="lease-output-tabs"]'), 'the result tabs');
        await t.clickButton('Amortisation', tabs);
        const schedule = await t.waitFor(() => document.querySelector('[data-testid="amortisation-schedule"]'), 'the schedule');
        await t.waitFor(() => rows(schedule) > 0, 'the schedule rows');
        const periods = Number(schedule.querySelector('table').getAttribute('aria-rowcount')) - 1;
        return { name: periods + '-period lease on its schedule tab', rows: rows(schedule), periods };
      },
    ];
  }`,
};
