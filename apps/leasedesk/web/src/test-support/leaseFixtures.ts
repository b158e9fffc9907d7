// Lease inputs and results for the editor's tests, shaped as the native replies are.
import type { LeaseCalculationResult, LeaseInput } from '../records.ts';

export function leaseInput(overrides: {
  contract?: Partial<LeaseInput['contract']>;
  financial?: Partial<LeaseInput['financial']>;
  rest?: Partial<Omit<LeaseInput, 'contract' | 'financial'>>;
} = {}): LeaseInput {
  return {
    framework: 'fullIfrs',
    contract: {
      leaseNumber: 'L-001',
      provider: 'Acme Properties',
      startDate: '2025-01-01',
      contractEndDate: '2029-12-31',
      assetValue: 0,
      ownershipTransfer: false,
      ...overrides.contract,
    },
    financial: {
      borrowingRatePercent: 11.5,
      paymentFrequency: 'arrears',
      paymentInterval: 'monthly',
      paymentAmount: 10000,
      paymentSchedule: { kind: 'fixedAnnualEscalation', annualPercent: 6 },
      rateSource: 'implicitContract',
      ...overrides.financial,
    },
    ifrs16Exemptions: { shortTermExemption: false, lowValueExemption: false },
    smeTest: { transfersOwnership: true, bargainPurchaseOption: false, leaseTermPercentOfLife: 0, pvPercentOfFairValue: 0 },
    smeOperatingLeaseExpenseBasis: 'straightLine',
    modifications: [],
    prepaymentsAtCommencement: 0,
    initialDirectCosts: 0,
    leaseIncentiveReceived: 0,
    restorationCostEstimate: 0,
    ...overrides.rest,
  };
}

// A small capitalised result: `rowCount` monthly rows running a liability down to 0.
export function calculationResult(rowCount = 3, overrides: Partial<LeaseCalculationResult> = {}): LeaseCalculationResult {
  const opening = 1000 * rowCount;
  const rows = Array.from({ length: rowCount }, (_, index) => {
    const openingBalance = opening - index * 1000;
    return {
      period: index + 1,
      periodLabel: `P${index + 1}`,
      openingBalance,
      payment: 1010,
      contingentRent: 0,
      interestExpense: 10,
      capitalRepayment: 1000,
      closingBalance: openingBalance - 1000,
      rouDepreciation: 1000,
      rouCarryingAmount: openingBalance - 1000,
      modificationNote: null,
    };
  });
  return {
    classification: {
      treatment: 'capitalize',
      frameworkLabel: 'IFRS 16',
      rationale: ['Lease term exceeds 12 months.', 'No low-value exemption.'],
      leaseTermMonths: rowCount,
    },
    initialLeaseLiability: opening,
    initialRouAsset: opening,
    amortization: rows,
    journals: [
      {
        title: 'Initial recognition',
        periodLabel: 'Commencement',
        lines: [
          { account: 'Right-of-use asset', debit: opening, credit: 0, narration: 'Recognise ROU asset' },
          { account: 'Lease liability', debit: 0, credit: opening, narration: 'Recognise lease liability' },
          { account: 'Memo', debit: 0, credit: 0, narration: 'Nothing posted' },
        ],
      },
    ],
    vatGuidance: 'Line one of VAT.\nLine two of VAT.',
    disclosureNote: 'The company leases premises.',
    maturityAnalysis: [],
    disclosureDetail: null,
    ...overrides,
  };
}
