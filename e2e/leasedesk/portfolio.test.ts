// The consolidated disclosure through leasedesk's test host, as the page asks for it:
// leases saved by the host itself, totals that are the sums of the lease rows to the
// cent, controls at zero, a sealed amount changed on disk taking its lease out, and
// a refusal as the command's error object.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { freshDir } from '../lib/paths';
import { startLeasedeskOn, type Host } from '../lib/leasedesk';
import { patience } from '../lib/patience';

function leaseInput(leaseNumber: string, startDate: string, contractEndDate: string, paymentAmount: number, extra = {}) {
  return {
    framework: 'fullIfrs',
    contract: { leaseNumber, provider: 'Cape Office Parks (Pty) Ltd', startDate, contractEndDate, assetValue: 900000 },
    financial: {
      borrowingRatePercent: 11.25,
      paymentFrequency: 'arrears',
      paymentInterval: 'monthly',
      paymentAmount,
      rateSource: 'incrementalBorrowing',
    },
    modifications: [],
    ...extra,
  };
}

// An exact amount ("1234.50", "0", or a JSON number from the split) in cents.
function cents(amount: string | number): bigint {
  const text = typeof amount === 'number' ? amount.toFixed(2) : amount;
  const match = /^(-?)(\d+)(?:\.(\d{1,2}))?$/.exec(text);
  if (!match) throw new Error(`not an amount in cents: ${text}`);
  const value = BigInt(match[2]!) * 100n + BigInt((match[3] ?? '').padEnd(2, '0'));
  return match[1] ? -value : value;
}

const sum = (values: bigint[]) => values.reduce((a, b) => a + b, 0n);

describe('leasedesk test host: consolidated disclosure', () => {
  const dataDir = freshDir('leasedesk-portfolio');
  let host: Host;
  let company = '';
  const ids: Record<string, string> = {};

  async function value(command: string, args: unknown = {}): Promise<any> {
    const reply = await host.invoke(command, args);
    if (!reply.ok) throw new Error(`${command}: ${JSON.stringify(reply.error)}`);
    return reply.value;
  }
  const disclose = (reportingDate: string) =>
    host.invoke('generate_consolidated_disclosure', { request: { companyId: company, reportingDate } });

  beforeAll(async () => {
    const outcome = await startLeasedeskOn(dataDir);
    if (!('host' in outcome)) throw new Error(`leasedesk-testhost ended: ${outcome.exitCode} ${outcome.output}`);
    host = outcome.host;
    company = (await value('create_company', { name: 'Karoo Holdings', framework: 'fullIfrs', financialYearEndMonth: 2 }))
      .id;
    await value('set_active_company', { id: company });
    const inputs = [
      leaseInput('CAP-RUN', '2023-03-01', '2028-02-29', 15000),
      leaseInput('CAP-NEW', '2024-07-01', '2029-06-30', 18250),
      leaseInput('CAP-LATER', '2025-06-01', '2030-05-31', 9000),
      leaseInput('EXP-SHORT', '2024-06-01', '2025-05-31', 4500, {
        ifrs16Exemptions: { shortTermExemption: true, lowValueExemption: false },
      }),
    ];
    for (const input of inputs) {
      const view = await value('save_lease', { request: { id: null, activeCompanyId: company, input } });
      const saved = view.leases.find((l: any) => l.input.contract.leaseNumber === input.contract.leaseNumber);
      ids[input.contract.leaseNumber] = saved.id;
    }
  }, patience(30_000));

  afterAll(async () => {
    await host?.stop();
  });

  it('answers totals that are the sums of the lease rows, with every control at zero', async () => {
    const reply = await disclose('2025-02-28');
    expect(reply.ok).toBe(true);
    const s = reply.value;
    expect(s).toMatchObject({ companyId: company, periodStart: '2024-03-01', currency: 'ZAR', scopeComplete: true });
    expect([s.selectedCount, s.includedCount, s.excludedCount]).toEqual([4, 4, 0]);
    expect(s.leaseDetail.map((d: any) => d.leaseNumber).sort()).toEqual(['CAP-LATER', 'CAP-NEW', 'CAP-RUN']);
    for (const key of Object.keys(s.liabilityMovement)) {
      expect(cents(s.liabilityMovement[key]), key).toBe(sum(s.leaseDetail.map((d: any) => cents(d.liability[key]))));
    }
    for (const key of Object.keys(s.netLeaseAssetMovement)) {
      expect(cents(s.netLeaseAssetMovement[key]), key).toBe(
        sum(s.leaseDetail.map((d: any) => cents(d.netLeaseAsset[key]))),
      );
    }
    expect(cents(s.liabilitySplit.current) + cents(s.liabilitySplit.nonCurrent)).toBe(cents(s.liabilitySplit.total));
    expect(cents(s.liabilitySplit.total)).toBe(cents(s.liabilityMovement.closing));
    s.maturityAnalysis.forEach((band: any, i: number) => {
      expect(cents(band.leaseLiability), band.label).toBe(
        sum(s.leaseDetail.map((d: any) => cents(d.maturityAnalysis[i].leaseLiability))),
      );
    });
    expect(cents(s.expensePeriodTotal)).toBe(4050000n);
    // Differences are exact decimals (their scale follows the amounts): all zero.
    const { anyIncludedLeaseBlocking, blocking, ...differences } = s.controls;
    expect([anyIncludedLeaseBlocking, blocking]).toEqual([false, false]);
    expect(Object.keys(differences)).toHaveLength(5);
    for (const [key, difference] of Object.entries(differences)) expect(cents(difference as string), key).toBe(0n);
    expect(s.snapshotHash).toMatch(/^sha256:[0-9a-f]{64}$/);
    expect(s.netRouPresentation).toBe('Net right-of-use asset carrying amount movement');
  });

  it('leaves out a lease whose sealed amount was changed on disk', async () => {
    const before = (await disclose('2025-02-28')).value;
    const path = join(dataDir, 'lease_register.json');
    const register = JSON.parse(readFileSync(path, 'utf8'));
    const lease = register.leases.find((l: any) => l.id === ids['CAP-NEW']);
    lease.result.amortization[3].rouDepreciation += 0.01;
    writeFileSync(path, JSON.stringify(register, null, 2));

    const reply = await disclose('2025-02-28');
    expect(reply.ok).toBe(true);
    const s = reply.value;
    expect(s.scopeComplete).toBe(false);
    expect(s.excluded).toEqual([
      {
        leaseId: ids['CAP-NEW'],
        leaseNumber: 'CAP-NEW',
        code: 'notVerifiedCurrent',
        readinessCode: 'resultIntegrityFailure',
        reason: expect.any(String),
      },
    ]);
    expect(s.leaseDetail.map((d: any) => d.leaseNumber)).not.toContain('CAP-NEW');
    const removed = before.leaseDetail.find((d: any) => d.leaseNumber === 'CAP-NEW');
    expect(cents(s.liabilityMovement.closing)).toBe(
      cents(before.liabilityMovement.closing) - cents(removed.liability.closing),
    );
    expect(s.controls.blocking).toBe(false);
    expect(s.snapshotHash).not.toBe(before.snapshotHash);
  });

  it('refuses a date that is not the year-end with the error object', async () => {
    expect(await disclose('2025-02-27')).toEqual({
      ok: false,
      error: {
        code: 'portfolioReportingBlocked',
        message: 'Selected year-end date must be the last calendar day of the financial year-end month.',
      },
    });
  });
});
