// The fictional companies and leases the guide's screenshots show, saved through the
// program's own commands so every figure on the screens is the program's.
import type { Testhost } from '../../e2e/lib/testhost';

async function value(host: Testhost, command: string, args: unknown = {}): Promise<any> {
  const reply = await host.invoke(command, args);
  if (!reply.ok) throw new Error(`${command}: ${JSON.stringify(reply.error)}`);
  return reply.value;
}

const noExtras = { prepaymentsAtCommencement: 0, initialDirectCosts: 0, leaseIncentiveReceived: 0, restorationCostEstimate: 0 };

const headOffice = (leaseNumber: string, modifications: unknown[] = []) => ({
  framework: 'fullIfrs',
  contract: { leaseNumber, provider: 'Sample Landlord Properties', startDate: '2026-03-01', contractEndDate: '2031-02-28', assetValue: 0, usefulLifeMonths: 120 },
  financial: {
    borrowingRatePercent: 10, paymentFrequency: 'advance', paymentInterval: 'monthly', paymentAmount: 45000,
    paymentSchedule: { kind: 'level' }, rateSource: 'incrementalBorrowing',
    ibrJustification: 'Sample justification: secured five-year borrowing quote for the lessee, adjusted for the lease term.',
  },
  ifrs16Exemptions: { shortTermExemption: false, lowValueExemption: false },
  modifications,
  ...noExtras,
});

const bakkie = {
  framework: 'fullIfrs',
  contract: { leaseNumber: 'FLT-2026-04', provider: 'Sample Fleet Finance', startDate: '2026-01-15', contractEndDate: '2029-01-14', assetValue: 485000, usefulLifeMonths: 60, ownershipTransfer: true },
  financial: {
    borrowingRatePercent: 0, paymentFrequency: 'arrears', paymentInterval: 'monthly', paymentAmount: 12500,
    paymentSchedule: { kind: 'level' }, rateSource: 'implicitCalculated', cashPriceOfAsset: 420000, balloonPayment: 80000,
  },
  ifrs16Exemptions: { shortTermExemption: false, lowValueExemption: false },
  modifications: [],
  ...noExtras,
};

const van = {
  framework: 'ifrsSme',
  contract: { leaseNumber: 'VAN-2026-02', provider: 'Sample SME Finance', startDate: '2026-02-01', contractEndDate: '2029-01-31', assetValue: 360000, usefulLifeMonths: 60 },
  financial: {
    borrowingRatePercent: 11.5, paymentFrequency: 'arrears', paymentInterval: 'monthly', paymentAmount: 9800,
    paymentSchedule: { kind: 'level' }, rateSource: 'implicitContract',
  },
  smeTest: { transfersOwnership: false, bargainPurchaseOption: false, leaseTermPercentOfLife: 60, pvPercentOfFairValue: 92 },
  smeOperatingLeaseExpenseBasis: 'straightLine',
  modifications: [],
  ...noExtras,
};

const modification = {
  modificationType: 'structuralModification', effectiveDate: '2026-06-01', effectiveFromPeriod: 16, newPaymentAmount: 52000, newBorrowingRatePercent: 10, newContractEndDate: '2031-02-28',
  description: 'Sample structural change to the payment',
};

export const PROPERTIES = 'Tolvar Demo Properties (Pty) Ltd';
export const FLEET = 'Tolvar Demo Fleet (Pty) Ltd';

export interface Fixtures {
  propertiesId: string;
  fleetId: string;
}

export async function saveFixtures(host: Testhost, log: (line: string) => void): Promise<Fixtures> {
  const fleetId = (await value(host, 'create_company', { name: FLEET, framework: 'ifrsSme', financialYearEndMonth: 2 })).id;
  await value(host, 'set_active_company', { id: fleetId });
  await value(host, 'save_lease', { request: { id: null, activeCompanyId: fleetId, input: van } });
  const propertiesId = (await value(host, 'create_company', { name: PROPERTIES, framework: 'fullIfrs', financialYearEndMonth: 2 })).id;
  await value(host, 'set_active_company', { id: propertiesId });
  for (const input of [headOffice('HO-2026-01'), bakkie]) {
    await value(host, 'save_lease', { request: { id: null, activeCompanyId: propertiesId, input } });
  }
  // The excluded lease carries a lifecycle change outside the combined scope; a store that
  // refuses the change still gets the lease so the register shows it.
  try {
    await value(host, 'save_lease', { request: { id: null, activeCompanyId: propertiesId, input: headOffice('HO-2025-09', [modification]) } });
  } catch (e) {
    log(`HO-2025-09 with its modification was refused (${(e as Error).message}); saved without it`);
    await value(host, 'save_lease', { request: { id: null, activeCompanyId: propertiesId, input: headOffice('HO-2025-09') } });
  }
  return { propertiesId, fleetId };
}
