// A new user's first start in Chromium against the test host: an empty data folder, the
// onboarding wizard worked with the keyboard (a VAT number typed with dashes and spaces,
// nine digits refused, the registration answered, tank TA1 with a 1 200 L dip, a tractor
// whose option reads TR01), then the logbook: the dashboard without a period, its blocker
// panel and checklist, the company's document on disk, and the side menu that stays
// collapsed over a reload.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { holdEntryUntilAsked } from '../lib/laterScripts';
import { browserSession } from '../lib/session';
import { patience } from '../lib/patience';
import { claimFixture } from '../../apps/fuelbook/web/src/lib/claim/testing/claimFixture';

const session = browserSession('fuelbook', { hostPerTest: true });

const documentOnDisk = (dataDir: string) => {
  const workspace = JSON.parse(readFileSync(join(dataDir, 'workspace.json'), 'utf8'));
  return JSON.parse(readFileSync(join(dataDir, 'entities', workspace.activeEntityId, 'document.json'), 'utf8'));
};

async function tabTo(page: Page, name: string | RegExp, limit = 40) {
  for (let i = 0; i < limit; i += 1) {
    const focused = await page.evaluate(() => {
      const el = document.activeElement as HTMLElement | null;
      return (el?.getAttribute('aria-label') || el?.textContent || '').trim();
    });
    if (typeof name === 'string' ? focused === name : name.test(focused)) return;
    await page.keyboard.press('Tab');
  }
  throw new Error(`the keyboard never reached ${name}`);
}

export async function onboardNewCompany(page: Page, shots?: (name: string) => Promise<void>) {
  await page.getByRole('heading', { name: 'Hello. We would love to know more about you.' }).waitFor({ timeout: patience(30_000) });
  // The name field has the focus on entry.
  await expect.poll(() => page.evaluate(() => document.activeElement?.id)).toBe('wizard-contact');
  await page.keyboard.type('Thandi Mokoena');
  await page.keyboard.press('Tab');
  await page.keyboard.type('Mokoena Boerdery (Pty) Ltd');
  await page.keyboard.press('Tab');
  await page.keyboard.type('412 345-678');
  expect(await page.getByLabel('VAT number').inputValue()).toBe('412345678');
  await tabTo(page, 'Next');
  await page.keyboard.press('Enter');
  const errors = page.getByTestId('wizard-errors');
  await errors.waitFor();
  expect(await errors.locator('li').allTextContents()).toEqual([
    'VAT number must be exactly 10 digits.',
    'Please confirm whether you are registered with SARS for diesel refunds.',
  ]);
  await shots?.('wizard-errors');

  await page.getByLabel('VAT number').fill('');
  await page.getByLabel('VAT number').focus();
  await page.keyboard.type('41-2345 67 89-0');
  expect(await page.getByLabel('VAT number').inputValue()).toBe('4123456789');
  await tabTo(page, /^Yes, registered/);
  await page.keyboard.press('Space');
  expect(await page.getByRole('radio', { name: 'Yes, registered' }).getAttribute('aria-checked')).toBe('true');
  await tabTo(page, 'Next');
  await page.keyboard.press('Enter');

  await page.getByRole('heading', { name: 'Nice to meet you, Thandi. Where is the diesel stored?' }).waitFor();
  await expect.poll(() => page.evaluate(() => document.activeElement?.id)).toBe('new-tank-name');
  await page.keyboard.type('Main farm tank');
  await page.keyboard.press('Tab');
  await page.keyboard.type('Homestead');
  await page.keyboard.press('Tab');
  await page.keyboard.type('5 000');
  await page.keyboard.press('Tab');
  await page.keyboard.type('1 200,0');
  await shots?.('wizard-tank');
  await page.keyboard.press('Enter');
  const tanks = page.getByTestId('wizard-tanks');
  await tanks.waitFor();
  expect((await tanks.textContent())?.replace(/\u00a0/g, ' ')).toBe('TA1: Main farm tank · HomesteadDip 1 200 L');
  await tabTo(page, 'Next');
  await page.keyboard.press('Enter');

  await page.getByRole('heading', { name: 'What uses the diesel?' }).waitFor();
  expect(await page.getByRole('button', { name: 'Skip for now' }).count()).toBe(1);
  await page.getByLabel('Name', { exact: true }).focus();
  await page.keyboard.type('John Deere 6110');
  await page.keyboard.press('Tab');
  // The type field: its closed text names the code a tractor would receive now.
  expect(await page.getByRole('combobox', { name: 'Type' }).textContent()).toContain('Tractor → TR01');
  await tabTo(page, 'Add machine');
  await page.keyboard.press('Enter');
  await page.getByTestId('wizard-assets').getByText('TR01').waitFor();
  expect(await page.getByRole('combobox', { name: 'Type' }).textContent()).toContain('Tractor → TR02');
  await tabTo(page, 'Next');
  await page.keyboard.press('Enter');

  await page.getByRole('heading', { name: 'You are set, Thandi.' }).waitFor();
  expect(await page.getByTestId('wizard-summary').locator('p').allInnerTexts()).toEqual([
    'Company: Mokoena Boerdery (Pty) Ltd · Farming',
    'Tanks: TA1',
    'Machines: TR01',
  ]);
  await shots?.('wizard-ready');
  await tabTo(page, 'Open my logbook');
  await page.keyboard.press('Enter');
  await page.getByRole('heading', { name: 'Dashboard', level: 1 }).waitFor();
}

describe('a new user', () => {
  it('sets up a company with the keyboard and opens the logbook', async () => {
    const host = await session.startHost();
    const page = await session.newPage();
    await page.setViewportSize({ width: 1280, height: 900 });
    await page.goto(host.url);
    // Screenshots to look at, where TOLVAR_SCREENSHOTS names a folder.
    const folder = process.env.TOLVAR_SCREENSHOTS;
    const shots = async (name: string) => {
      if (folder) await page.screenshot({ path: join(folder, `fuelbook-${name}.png`), fullPage: true });
    };
    await onboardNewCompany(page, shots);

    // The dashboard of a company without a claim period.
    expect(await page.getByTestId('dashboard-period').textContent()).toBe('No claim period selected');
    const blocker = page.locator('[data-blocker-id="dashboard:no-period"]');
    expect(await blocker.getByText('Select a claim period first').count()).toBe(1);
    expect(await page.getByTestId('setup-checklist').getByRole('heading', { name: 'Getting started' }).count()).toBe(1);
    expect(await page.getByTestId('ask-the-client').count()).toBe(0);
    expect(await page.getByTestId('header-period').textContent()).toBe('Claim period: not set');
    await shots('dashboard');

    // The document on disk, once its save has landed.
    await expect.poll(() => documentOnDisk(host.dataDir).onboardingComplete, { timeout: patience(20_000) }).toBe(true);
    const doc = documentOnDisk(host.dataDir);
    expect(doc.business).toMatchObject({ contactName: 'Thandi Mokoena', name: 'Mokoena Boerdery (Pty) Ltd', vatNumber: '4123456789', dieselRefundRegistered: true, sector: 'Farming' });
    expect(doc.tanks).toHaveLength(1);
    const tank = doc.tanks[0];
    expect(tank).toMatchObject({ code: 'TA1', name: 'Main farm tank', location: 'Homestead', capacityLitres: 5000, active: true });
    expect(doc.accounts.find((a: { id: string }) => a.id === tank.accountId)).toMatchObject({ kind: 'tank', entityId: tank.id, active: true });
    const unexplained = doc.accounts.find((a: { kind: string }) => a.kind === 'unexplained_variance');
    expect(doc.movements).toEqual([
      expect.objectContaining({
        type: 'opening', status: 'posted', litresMl: 1_200_000, sourceAccountId: unexplained.id, destinationAccountId: tank.accountId, memo: 'Opening dip for TA1',
      }),
    ]);
    expect(doc.assets).toEqual([expect.objectContaining({ code: 'TR01', name: 'John Deere 6110', assetType: 'Tractor' })]);

    // The side menu: collapsed with the header's toggle, and still collapsed after a reload.
    expect(await page.getByTestId('fuel-sidebar').count()).toBe(1);
    await page.getByRole('checkbox', { name: 'Menu, hide side menu' }).focus();
    await page.keyboard.press('Space');
    await page.getByTestId('fuel-sidebar').waitFor({ state: 'detached' });
    await page.reload();
    await page.getByRole('heading', { name: 'Dashboard', level: 1 }).waitFor({ timeout: patience(30_000) });
    expect(await page.getByTestId('fuel-sidebar').count()).toBe(0);
    expect(await page.getByRole('checkbox', { name: 'Menu, show side menu' }).isChecked()).toBe(false);
  });

  it('asks for the saved companies while its script still loads, once, and opens the wizard from that reply', async () => {
    const host = await session.startHost();
    const page = await session.newPage();
    // The entry script is held until the workspace has been asked for, or the ceiling passes.
    const held = await holdEntryUntilAsked(page, 'load_diesel_workspace', patience(20_000));
    await page.goto(host.url);
    await page.getByRole('heading', { name: 'Hello. We would love to know more about you.' }).waitFor({ timeout: patience(30_000) });
    expect(held.releasedBy()).toBe('the load_diesel_workspace request');
    expect(held.asked.filter((command) => command === 'load_diesel_workspace')).toHaveLength(1);
  });

  it('switches back to a set-up company from the strip above an unfinished wizard', async () => {
    const host = await session.startHost();
    const loaded = (await host.invoke('load_diesel_workspace')).value as { workspace: { activeEntityId: string; revision: number; entities: { id: string; name: string }[] } };
    const first = loaded.workspace.activeEntityId;
    const saved = await host.invoke('save_diesel_document', {
      entityId: first, expectedWorkspaceRevision: loaded.workspace.revision, allowUnregisteredEntity: false, document: claimFixture(),
    });
    expect(saved.ok).toBe(true);
    const now = new Date().toISOString();
    const workspace = {
      ...loaded.workspace,
      entities: [
        ...loaded.workspace.entities.map((e) => (e.id === first ? { ...e, name: 'Karoo Boerdery (Pty) Ltd' } : e)),
        { id: 'second-company', name: '', createdAt: now, updatedAt: now, kind: 'client' },
      ],
      activeEntityId: 'second-company',
    };
    expect((await host.invoke('save_diesel_workspace', { expectedRevision: loaded.workspace.revision, workspace })).ok).toBe(true);

    const page = await session.newPage();
    await page.goto(host.url);
    await page.getByRole('heading', { name: 'Hello. We would love to know more about you.' }).waitFor({ timeout: patience(30_000) });
    const strip = page.getByTestId('setup-switch-strip');
    expect(await strip.getByText('Setting up a new company. Switch back to another company any time.').count()).toBe(1);
    // Neither registration answer is chosen for a company without a name.
    expect(await page.getByRole('radio', { checked: true, name: /registered|not yet/ }).count()).toBe(0);
    const switcher = strip.getByRole('combobox', { name: 'Switch company' });
    await switcher.focus();
    await page.keyboard.press('Enter');
    await page.keyboard.press('Home');
    await page.keyboard.press('Enter');
    await page.getByRole('heading', { name: 'Dashboard', level: 1 }).waitFor({ timeout: patience(30_000) });
    expect(await page.getByTestId('header-company').getByRole('combobox', { name: 'Switch company' }).textContent()).toContain('Karoo Boerdery (Pty) Ltd');
  });

  it('opens the sample farm demo from the first step and returns to the unfinished client', async () => {
    const host = await session.startHost();
    const page = await session.newPage();
    await page.goto(host.url);
    await page.getByRole('heading', { name: 'Hello. We would love to know more about you.' }).waitFor({ timeout: patience(30_000) });
    await page.getByRole('button', { name: 'Prefer a sample farm? Open the separate demo' }).click();
    await page.getByRole('heading', { name: 'Dashboard', level: 1 }).waitFor({ timeout: patience(30_000) });
    const header = page.getByTestId('page-header');
    expect(await header.locator('[data-guide-target="sample-demo-indicator"]').textContent()).toBe('Sample farm demo');
    expect(await header.getByTestId('header-company').textContent()).toMatch(/^Sample farm demo · \S/);
    await header.getByRole('button', { name: 'Return to client data' }).click();
    await page.getByRole('heading', { name: 'Hello. We would love to know more about you.' }).waitFor({ timeout: patience(30_000) });
  });
});
