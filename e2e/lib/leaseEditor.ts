// The lease editor driven as a user would, shared by the browser and window tests.
import type { Page } from 'playwright-core';

export const editorLease = {
  leaseNumber: 'ED-2025-01',
  provider: 'Table Bay Equipment (Pty) Ltd',
  startDate: '2025-01-01',
  endDate: '2029-12-31',
  ratePercent: '11.5',
  payment: '10000',
  escalationPercent: '6',
};

// The same lease as the form sends it, for a compile made by the test itself.
export function editorLeaseInput() {
  return {
    framework: 'fullIfrs',
    contract: {
      leaseNumber: editorLease.leaseNumber,
      provider: editorLease.provider,
      startDate: editorLease.startDate,
      contractEndDate: editorLease.endDate,
      assetValue: 0,
    },
    financial: {
      borrowingRatePercent: 11.5,
      paymentFrequency: 'arrears',
      paymentInterval: 'monthly',
      paymentAmount: 10000,
      paymentSchedule: { kind: 'fixedAnnualEscalation', annualPercent: 6 },
      rateSource: 'implicitContract',
    },
    ifrs16Exemptions: { shortTerm: false, lowValue: false },
    smeTest: { transfersOwnership: false, bargainPurchaseOption: false, leaseTermPercentOfLife: 0, pvPercentOfFairValue: 0 },
    smeOperatingLeaseExpenseBasis: 'straightLine',
    modifications: [],
    prepaymentsAtCommencement: 0,
    initialDirectCosts: 0,
    leaseIncentiveReceived: 0,
    restorationCostEstimate: 0,
  };
}

// A typed date is taken on Enter, which also closes the field's calendar.
export async function typeDate(page: Page, id: string, text: string): Promise<void> {
  const field = page.locator(`#${id}`);
  await field.fill(text);
  await field.press('Enter');
}

// From the register through the rate-basis question to a filled form whose end date
// is wrong (before the start), with ownership left on and no useful life.
export async function startNewLease(page: Page): Promise<void> {
  await page.getByRole('button', { name: 'Add New Lease' }).first().click();
  await page.getByRole('heading', { name: 'How is the discount rate for this lease determined?' }).waitFor();
  await page.getByRole('button', { name: 'Continue' }).click();
  await page.getByTestId('lease-form').waitFor();
  await page.getByRole('button', { name: 'Contract end date', exact: true }).click();
  await page.locator('#lease-number').fill(editorLease.leaseNumber);
  await page.locator('#provider').fill(editorLease.provider);
  await typeDate(page, 'start-date', editorLease.startDate);
  await typeDate(page, 'contract-end-date', '2024-12-31');
  await page.locator('#borrowing-rate').fill(editorLease.ratePercent);
  await page.locator('#payment-amount').fill(editorLease.payment);
  await page.locator('#payment-schedule').selectOption('fixedAnnualEscalation');
  await page.locator('#annual-escalation').fill(editorLease.escalationPercent);
  await page.locator('#payment-timing').selectOption('arrears');
  await page.locator('#payment-interval').selectOption('monthly');
}
