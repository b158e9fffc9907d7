// A long lease's input: fifty years of monthly payments in arrears with a yearly
// escalation, capitalised at an incremental borrowing rate: 600 schedule rows.
export const longLease = {
  framework: 'fullIfrs',
  contract: { leaseNumber: 'LONG-600', provider: 'Cape Office Parks (Pty) Ltd', startDate: '2025-01-01', contractEndDate: '2074-12-31', assetValue: 25000000 },
  financial: {
    borrowingRatePercent: 11.25,
    paymentFrequency: 'arrears',
    paymentInterval: 'monthly',
    paymentAmount: 48500,
    paymentSchedule: { kind: 'fixedAnnualEscalation', annualPercent: 6.5 },
    rateSource: 'incrementalBorrowing',
  },
  ifrs16Exemptions: { shortTermExemption: false, lowValueExemption: false },
  modifications: [],
};
