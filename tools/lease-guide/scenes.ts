// How the page is brought to each screenshot's scene, driven as a user would.
import type { Page } from 'playwright-core';
import { FLEET, PROPERTIES } from './fixtures';

type Scene = (page: Page) => Promise<void>;

async function register(page: Page, entity = PROPERTIES): Promise<void> {
  await page.getByRole('button', { name: entity, exact: true }).click();
  await page.getByRole('heading', { name: 'Lease Register', level: 1 }).waitFor();
  await page.locator('[data-guide-target="register-table"] tbody tr').first().waitFor();
}

async function lease(page: Page, leaseNumber: string, entity = PROPERTIES): Promise<void> {
  await register(page, entity);
  await page.getByText(leaseNumber, { exact: true }).first().click();
  await page.locator('[data-guide-target="lease-contract-period"]').waitFor();
  await page.locator('[data-guide-target="lease-result-status"]').first().waitFor();
}

async function scrollTo(page: Page, target: string): Promise<void> {
  await page.locator(`[data-guide-target="${target}"]`).first().scrollIntoViewIfNeeded();
}

async function resultTab(page: Page, name: string, target: string): Promise<void> {
  await lease(page, 'HO-2026-01');
  await page.getByRole('tab', { name }).click();
  await scrollTo(page, target);
}

async function disclosures(page: Page): Promise<void> {
  await register(page);
  await page.getByRole('button', { name: 'Consolidated Disclosures' }).click();
  const date = page.locator('[data-guide-target="disclosures-reporting-date"]');
  await date.waitFor();
  const options = await date.locator('option').evaluateAll((os) => os.map((o) => (o as HTMLOptionElement).value));
  if (options.includes('2027-02-28')) await date.selectOption('2027-02-28');
  await page.locator('[data-guide-target="disclosures-scope"]').waitFor();
}

async function guide(page: Page, view: 'landing' | 'troubleshooting'): Promise<void> {
  await register(page);
  await page.locator('[data-guide-target="header-guide"]').click();
  await page.getByRole('heading', { name: 'Guide Centre' }).waitFor();
  if (view === 'troubleshooting') {
    await page.locator('[data-guide-target="guide-troubleshooting"]').click();
    await page.locator('[data-guide-target="guide-troubleshooting-list"]').waitFor();
  }
}

const ho = (target?: string): Scene => async (page) => {
  await lease(page, 'HO-2026-01');
  if (target) await scrollTo(page, target);
};

export const scenes: Record<string, Scene> = {
  'register-ifrs': (page) => register(page),
  'register-sme': (page) => register(page, FLEET),
  'register-badges': (page) => register(page),
  'register-totals': (page) => register(page),
  'system-audit-entry': (page) => register(page),
  'company-create-ifrs': async (page) => {
    await page.getByRole('button', { name: 'New entity' }).click();
    await page.getByRole('button', { name: 'Create entity' }).waitFor();
    const month = page.getByLabel('Financial year-end', { exact: false }).first();
    if (await month.count()) await month.selectOption({ label: 'February' }).catch(() => {});
  },
  'persona-select': async (page) => {
    await register(page);
    await page.getByRole('button', { name: 'Add New Lease' }).first().click();
    await page.getByRole('heading', { name: 'How is the discount rate for this lease determined?' }).waitFor();
    const ibr = page.getByRole('radio', { name: /incremental borrowing/i }).first();
    if (await ibr.count()) await ibr.check().catch(() => {});
  },
  'detail-ibr': ho('lease-compile'),
  'detail-contract-period': ho('lease-contract-period'),
  'detail-payment-terms': ho('lease-payment-terms'),
  'detail-ibr-fields': ho('lease-ibr-fields'),
  'detail-ibr-status': ho(),
  'detail-ibr-export': ho(),
  'detail-mod-open': ho('lease-add-modification'),
  'detail-preview': async (page) => {
    await lease(page, 'HO-2026-01');
    await page.getByRole('button', { name: 'Compile', exact: true }).click();
    await page.waitForTimeout(500);
  },
  'detail-ibr-schedule': (page) => resultTab(page, 'Amortisation', 'lease-amortisation'),
  'detail-ibr-journals': (page) => resultTab(page, 'Journals', 'lease-journals'),
  'detail-ibr-disclosure': (page) => resultTab(page, 'Disclosure note', 'lease-disclosure'),
  'detail-mod-dialog': async (page) => {
    await lease(page, 'HO-2026-01');
    await page.getByRole('button', { name: 'Add modification' }).click();
    await page.getByRole('dialog').getByRole('combobox', { name: 'Reason for change' }).selectOption('structuralModification');
  },
  'detail-implicit': async (page) => {
    await lease(page, 'FLT-2026-04');
    await scrollTo(page, 'lease-implicit-fields');
  },
  'detail-sme': async (page) => {
    await lease(page, 'VAN-2026-02', FLEET);
    await scrollTo(page, 'lease-sme-test');
  },
  'disclosures-tab': disclosures,
  'disclosures-scope': disclosures,
  'disclosures-exclusions': async (page) => {
    await disclosures(page);
    await scrollTo(page, 'disclosures-exclusions');
  },
  'system-audit': async (page) => {
    await register(page);
    await page.getByRole('button', { name: 'System Audit Log' }).click();
    await page.locator('[data-guide-target="audit-log"]').waitFor();
  },
  'guide-landing': (page) => guide(page, 'landing'),
  'guide-troubleshooting': (page) => guide(page, 'troubleshooting'),
};
