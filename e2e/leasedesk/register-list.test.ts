// The register page drawn from the register list (get_lease_register) and a lease
// opened whole (get_lease), in Chromium against the test host: the register, the
// payments chart and the editor show what get_leases says of each lease, and a
// register of thousands of leases written straight to disk is drawn without the page
// ever asking for every lease whole.
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { leaseInputFor, rand, readJson } from '../lib/leasedesk';
import { startTesthost, type Testhost } from '../lib/testhost';
import { patience } from '../lib/patience';

let browser: Browser;
let host: Testhost;
let companyId = '';
const LARGE = 5000;

async function value(command: string, args: unknown = {}): Promise<any> {
  const reply = await host.invoke(command, args);
  if (!reply.ok) throw new Error(`${command}: ${JSON.stringify(reply.error)}`);
  return reply.value;
}

function quarterly(leaseNumber: string) {
  const input = leaseInputFor(leaseNumber) as any;
  input.contract.provider = 'Karoo Fleet Leasing';
  input.contract.startDate = '2024-03-01';
  input.contract.contractEndDate = '2029-02-28';
  input.financial.paymentInterval = 'quarterly';
  input.financial.paymentFrequency = 'advance';
  input.financial.paymentAmount = 13800;
  input.financial.rateSource = 'implicitContract';
  return input;
}

beforeAll(async () => {
  [browser, host] = await Promise.all([launchChromium(), startTesthost('leasedesk', { TZ: 'UTC' })]);
  companyId = (await value('get_companies')).activeCompanyId;
  for (const input of [leaseInputFor('HO-2025-01'), leaseInputFor('ST-2025-02', 'expensed'), quarterly('FLT-2024-03')]) {
    await value('save_lease', { request: { id: null, activeCompanyId: companyId, input } });
  }
}, patience(60_000));
afterAll(async () => {
  await Promise.all([browser?.close(), host?.stop()]);
});

// The page in the register, with the commands it sent recorded.
async function openRegister(): Promise<{ page: Page; sent: string[] }> {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1440, height: 900 });
  const sent: string[] = [];
  page.on('request', (request) => {
    const command = request.url().match(/\/invoke\/([a-z_]+)$/)?.[1];
    if (command) sent.push(command);
  });
  await page.goto(host.url + '/');
  await page.getByRole('button', { name: 'Default Entity', exact: true }).click();
  await page.getByRole('heading', { name: 'Lease Register', level: 1 }).waitFor();
  await page.locator('[data-guide-target="register-table"] tbody tr[data-row]').first().waitFor();
  return { page, sent };
}

const rowOf = (page: Page, leaseNumber: string) =>
  page.locator('[data-guide-target="register-table"] tbody tr[data-row]').filter({ has: page.getByText(leaseNumber, { exact: true }) });

describe('leasedesk register list and the lease opened from it', () => {
  it('shows in the register, the payments chart and the editor what get_leases says of each lease', async () => {
    const whole = await value('get_leases');
    expect(whole.leases).toHaveLength(3);
    const { page, sent } = await openRegister();
    await expect(page.locator('[data-guide-target="register-portfolio-totals"]').textContent()).resolves.toContain(
      'Total active leases3Contracts saved in register',
    );

    for (const lease of whole.leases) {
      const { leaseNumber, provider } = lease.input.contract;
      const row = rowOf(page, leaseNumber);
      const text = (await row.textContent()) ?? '';
      expect(text).toContain(provider);
      const treatment = lease.result.classification.treatment === 'capitalize' ? 'Capitalised' : 'Expensed';
      const basis = lease.input.financial.rateSource === 'implicitContract' ? 'Impl. (contract)' : 'IBR';
      expect(text).toMatch(new RegExp(`IFRS 16.*${treatment}.*${basis.replace(/[().]/g, '\\$&')}`));

      const visualise = row.getByRole('button', { name: 'Visualise payments' });
      if (treatment === 'Capitalised') {
        await visualise.click();
        const chart = page.getByRole('dialog', { name: `Payment visualisation · ${leaseNumber}` });
        await chart.waitFor();
        await expect(chart.locator('#payment-visualisation-description').textContent()).resolves.toBe(
          `${provider} · ${lease.result.amortization.length} schedule periods`,
        );
        await chart.getByRole('button', { name: 'Close visualisation' }).click();
        await chart.waitFor({ state: 'detached' });
      } else {
        await expect(visualise.count()).resolves.toBe(0);
      }
    }

    // Each lease opens whole in the editor, with its saved figures.
    for (const lease of whole.leases) {
      const { leaseNumber } = lease.input.contract;
      await rowOf(page, leaseNumber).getByText(leaseNumber, { exact: true }).click();
      await page.getByTestId('lease-editor-page').waitFor();
      await expect(page.locator('#lease-number').inputValue()).resolves.toBe(leaseNumber);
      await expect(page.locator('#provider').inputValue()).resolves.toBe(lease.input.contract.provider);
      if (lease.result.classification.treatment === 'capitalize') {
        await page.locator('[role="tabpanel"]').filter({ hasText: rand(lease.result.initialLeaseLiability) }).waitFor();
        await expect(page.locator('[role="tabpanel"]').textContent()).resolves.toContain(rand(lease.result.initialRouAsset));
      }
      await page.getByRole('button', { name: 'Back to register' }).first().click();
      await rowOf(page, leaseNumber).waitFor();
    }
    expect(sent).not.toContain('get_leases');
    expect(sent.filter((c) => c === 'get_lease_register').length).toBeGreaterThanOrEqual(1);
    await page.close();
  });

  it('takes the register list and the saved lease from the save reply without reading them again', async () => {
    const { page, sent } = await openRegister();
    const open = async () => {
      await rowOf(page, 'FLT-2024-03').getByText('FLT-2024-03', { exact: true }).click();
      await page.getByTestId('lease-editor-page').waitFor();
      await expect(page.locator('#lease-number').inputValue()).resolves.toBe('FLT-2024-03');
    };
    await open();
    const before = (await value('get_leases')).leases.find((l: any) => l.input.contract.leaseNumber === 'FLT-2024-03');
    sent.length = 0;
    await page.getByRole('button', { name: 'Save Lease' }).click();
    await page.getByTestId('lease-saved-notice').waitFor();
    const after = (await value('get_leases')).leases.find((l: any) => l.input.contract.leaseNumber === 'FLT-2024-03');
    expect(after.updatedAt).not.toBe(before.updatedAt);
    await page.getByTestId('lease-saved-notice').getByRole('button', { name: 'Back to register' }).click();
    await rowOf(page, 'FLT-2024-03').waitFor();
    await open();
    expect(sent.filter((c) => c.startsWith('get_lease'))).toEqual([]);
    expect(sent).toContain('save_lease');
    await page.close();
  });

  it(`draws a register of ${LARGE.toLocaleString('en-ZA')} leases written to disk and opens its last lease`, async () => {
    // The saved leases, then thousands more without a saved result, written as the store writes the file.
    const register = readJson(host.dataDir, 'lease_register.json');
    const [first] = register.leases;
    for (let n = register.leases.length; n < LARGE; n++) {
      const number = `GEN-${String(n).padStart(5, '0')}`;
      register.leases.push({
        ...first,
        id: `generated-${n}`,
        input: { ...first.input, contract: { ...first.input.contract, leaseNumber: number, provider: `Provider ${n % 97}` } },
        result: null,
        resultProvenance: undefined,
      });
    }
    writeFileSync(join(host.dataDir, 'lease_register.json'), JSON.stringify(register, null, 2));

    const { page, sent } = await openRegister();
    await expect(page.locator('[data-guide-target="register-portfolio-totals"]').textContent()).resolves.toContain(
      `Total active leases${LARGE}Contracts saved in register`,
    );
    const rows = page.locator('[data-guide-target="register-table"] tbody tr[data-row]');
    expect(await rows.count()).toBeLessThan(60);
    await expect(rows.first().textContent()).resolves.toContain('HO-2025-01');

    // The last row, brought into view, opens its own lease.
    const last = `GEN-${String(LARGE - 1).padStart(5, '0')}`;
    await page.locator('[data-guide-target="register-table"]').evaluate((table) => {
      for (let node: HTMLElement | null = table as HTMLElement; node; node = node.parentElement) {
        if (node.scrollHeight > node.clientHeight + 1) node.scrollTop = node.scrollHeight;
      }
    });
    await page.getByText(last, { exact: true }).click();
    await page.getByTestId('lease-editor-page').waitFor();
    await expect(page.locator('#lease-number').inputValue()).resolves.toBe(last);
    await expect(page.locator('#provider').inputValue()).resolves.toBe(`Provider ${(LARGE - 1) % 97}`);
    expect(sent).not.toContain('get_leases');
    expect(sent).toContain('get_lease');
    await page.close();
  });
});
