import { it } from 'vitest';
import { launchChromium } from '../lib/chromium';
import { startTesthost } from '../lib/testhost';
import { leaseInputFor } from '../lib/leasedesk';

const long = () => {
  const input: any = leaseInputFor('LONG-600');
  input.contract.contractEndDate = '2074-12-31';
  input.contract.assetValue = 25000000;
  input.financial.paymentAmount = 48500;
  input.financial.paymentSchedule = { kind: 'fixedAnnualEscalation', annualPercent: 6.5 };
  return input;
};

it('shots', async () => {
const [browser, host] = await Promise.all([launchChromium(), startTesthost('leasedesk', { TZ: 'UTC' })]);
try {
  const companies: any = (await host.invoke('get_companies')).value;
  const saved: any = await host.invoke('save_lease', { request: { id: null, activeCompanyId: companies.activeCompanyId, input: long() } });
  if (!saved.ok) throw new Error(JSON.stringify(saved.error));
  for (const [w, h, view] of [[1440, 900, 'split'], [900, 600, 'full']] as const) {
    const page = await browser.context.newPage();
    await page.setViewportSize({ width: w, height: h });
    await page.goto(host.url + '/');
    await page.getByRole('button', { name: 'Default Entity', exact: true }).click();
    await page.getByText('LONG-600', { exact: true }).first().click();
    if (view === 'full') {
      await page.getByRole('button', { name: /Open calculations/ }).click();
    }
    await page.getByRole('tab', { name: 'Amortisation' }).click();
    await page.getByTestId('amortisation-schedule').waitFor();
    await page.waitForTimeout(300);
    await page.screenshot({ path: `/tmp/pagecheck/sched-${w}.png` });
    const count = await page.locator('[data-testid="amortisation-schedule"] tbody tr[data-row]').count();
    console.log(w, 'rows drawn', count);
    await page.getByRole('tab', { name: 'Journals' }).click();
    await page.getByTestId('journal-entries').waitFor();
    await page.waitForTimeout(300);
    await page.screenshot({ path: `/tmp/pagecheck/journals-${w}.png` });
    await page.close();
  }
} finally {
  await Promise.all([browser.close(), host.stop()]);
}
}, 200_000);
