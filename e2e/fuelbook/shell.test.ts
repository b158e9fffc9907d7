// fuelbook's working window in Chromium against the test host, over a company document
// written through the host: the dashboard shows the claim engine's figures, stages,
// attention items and recent records for that document (computed here in Node from the
// same document), the side menu marks the engine's next page and counts the open audit
// issues, "Copy message" copies the client note, and the guide's visit parks on a live
// page, comes back to the same slide and closes to the page it was opened from.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { buildAuditIssues, countOpenAuditIssues } from '../../apps/fuelbook/web/src/lib/claim/auditIssues';
import { computeNextAction } from '../../apps/fuelbook/web/src/lib/claim/nextAction';
import { claimFixture, TANK_ACCOUNT, weekSheet, withIssue } from '../../apps/fuelbook/web/src/lib/claim/testing/claimFixture';
import type { DieselDocument, WeeklySheet } from '../../apps/fuelbook/web/src/lib/model/document';
import { reconcileTankWeek } from '../../apps/fuelbook/web/src/lib/model/tankWeeks';
import { formatLitres, formatLitresPrecise, formatRand } from '../../apps/fuelbook/web/src/lib/model/units';
import { buildClientRequest } from '../../apps/fuelbook/web/src/features/dashboard/clientRequest';
import { browserSession } from '../lib/session';
import { patience } from '../lib/patience';

const session = browserSession('fuelbook', { hostPerTest: true });

// March 2026: a purchase, a tractor's posted issue on the main tank's week, that week
// closed 50 L short, and two further sheets waiting for signatures (a second tank's and
// the main tank's next week), stored out of order.
function fixture(): DieselDocument {
  let doc = withIssue(claimFixture(), { id: 'mv-tractor', litresMl: 1_234_567, rowNumber: 1, meterReading: 1200 });
  doc = {
    ...doc,
    tankWeeks: doc.tankWeeks.map((w) => {
      const closingMl = reconcileTankWeek(doc, w).expectedClosingMl - 50_000;
      return { ...w, physicalClosingMl: closingMl, acceptedClosingMl: closingMl, acceptedAt: '2026-03-09T08:00:00.000Z', acceptedBy: 'AB' };
    }),
  };
  const unsigned = (sheet: WeeklySheet, created: string, change: Partial<WeeklySheet> = {}): WeeklySheet => ({
    ...sheet, ...change, createdAt: created, closeBlock: { ...sheet.closeBlock, foremanSignaturePresent: false, physicalClosingLitres: 900 },
  });
  return {
    ...doc,
    business: { ...doc.business, contactName: 'Pieter van Wyk' },
    tanks: [...doc.tanks, { id: 'tank-2', code: 'TA2', name: 'South', location: '', capacityLitres: 2000, accountId: 'acc-tank-2', active: true }],
    accounts: [...doc.accounts, { id: 'acc-tank-2', kind: 'tank', label: 'South', entityId: 'tank-2', active: true }],
    sheets: [
      unsigned(weekSheet('sheet-w11', '2026-W11', '2026-03-09', '2026-03-15', 'Printed'), '2026-03-09T06:00:00.000Z'),
      unsigned(weekSheet('sheet-south-w10', '2026-W10', '2026-03-02', '2026-03-08', 'Printed'), '2026-03-02T09:00:00.000Z', {
        tankEntityId: 'tank-2', tankAccountId: 'acc-tank-2',
      }),
      unsigned(doc.sheets[0]!, '2026-03-02T08:00:00.000Z'),
    ],
  };
}

async function openCompany(doc: DieselDocument): Promise<Page> {
  const host = await session.startHost();
  const loaded = (await host.invoke('load_diesel_workspace')).value as { workspace: { activeEntityId: string; revision: number } };
  const saved = await host.invoke('save_diesel_document', {
    entityId: loaded.workspace.activeEntityId, expectedWorkspaceRevision: loaded.workspace.revision, allowUnregisteredEntity: false, document: doc,
  });
  expect(saved.ok).toBe(true);
  const page = await session.newPage();
  await page.setViewportSize({ width: 1366, height: 900 });
  await page.goto(host.url);
  await page.getByRole('heading', { name: 'Dashboard', level: 1 }).waitFor({ timeout: patience(30_000) });
  return page;
}

const texts = (page: Page, selector: string) => page.locator(selector).allInnerTexts();

// A screenshot to look at, where TOLVAR_SCREENSHOTS names a folder.
async function shot(page: Page, name: string) {
  const folder = process.env.TOLVAR_SCREENSHOTS;
  if (folder) await page.screenshot({ path: `${folder}/fuelbook-${name}.png` });
}

describe('the dashboard of a claim period', () => {
  it("shows the claim engine's position, stages, attention and recent records, and copies the client note", async () => {
    const doc = fixture();
    const page = await openCompany(doc);
    const model = computeNextAction(doc);
    const s = model.summary;
    await shot(page, 'dashboard-period');
    expect(s.unexplainedShortageLitres).toBeGreaterThan(0);

    const tiles = await page.getByTestId('dashboard-claim-position').locator('.stat-tile').evaluateAll((nodes) =>
      nodes.map((n) => [n.children[0]!.textContent, n.children[1]!.textContent]),
    );
    expect(tiles).toEqual([
      ['Classified eligible litres', formatLitresPrecise(s.eligibleIssueLitres)],
      ['Total non-eligible litres', formatLitresPrecise(s.nonEligibleLitres)],
      ['Unresolved / stale litres', formatLitresPrecise(s.unresolvedIssueLitres)],
      ['Estimated refund', formatRand(s.estimatedRefundAmount)],
      ['Purchased litres', formatLitres(s.totalPurchasedLitres)],
      ['Allocated issue litres', formatLitres(s.allocatedIssueLitres)],
      ['Unexplained shortage', formatLitres(s.unexplainedShortageLitres)],
      ['Controlled-tank outflow', formatLitres(s.totalControlledTankOutflowLitres)],
    ]);

    const stages = await page.locator('[data-stage]').evaluateAll((nodes) =>
      nodes.map((n) => [n.getAttribute('data-stage'), n.querySelector('[data-stage-status]')!.getAttribute('data-stage-status'), n.lastElementChild!.textContent]),
    );
    expect(stages).toEqual(model.stages.map((st) => [st.id, st.status, st.fact]));

    expect(await page.getByTestId('dashboard-next-action').getByRole('heading').textContent()).toBe(model.action.title);
    expect(model.attention.length).toBeGreaterThan(0);
    const attention = await page.locator('[data-attention]').evaluateAll((nodes) => nodes.map((n) => [n.getAttribute('data-attention'), n.children[1]!.textContent, n.children[2]!.textContent]));
    expect(attention).toEqual(model.attention.map((a) => [a.id, a.title, a.detail]));
    expect(model.recentActivity.length).toBeGreaterThan(0);
    const recent = await page.locator('[data-activity]').evaluateAll((nodes) => nodes.map((n) => [n.getAttribute('data-activity'), n.children[0]!.textContent, n.children[1]!.textContent]));
    expect(recent).toEqual(model.recentActivity.map((a) => [a.id, a.title, a.detail]));

    // The side menu: the engine's next page, and the period's open audit issues on the audit row.
    expect(await texts(page, '[data-mark="next"]')).toEqual([model.action.page === 'dashboard' ? 'Current' : 'Next']);
    expect(await page.locator(`[data-page="${model.action.page}"] [data-mark="next"]`).count()).toBe(1);
    const open = countOpenAuditIssues(buildAuditIssues(doc, {
      periodStart: '2026-03-01', periodEnd: '2026-03-31', periodLabel: '2026-03', periodId: 'period-2026-03', overrides: doc.auditOverrides, summary: s,
    }));
    expect(open).toBeGreaterThan(0);
    expect(await texts(page, '[data-page="audit"] [data-mark="audit-count"]')).toEqual([String(open)]);
    expect(await page.locator('[data-page="dashboard"] [data-mark="done"], [data-page="audit"] [data-mark="done"]').count()).toBe(0);

    // The client note lists the unsigned sheets by week, then by creation within a week.
    const note = buildClientRequest(doc, s);
    expect(note.message).toContain('Foreman signatures on the weekly sheets for 2-8 Mar (Main tank), 2-8 Mar (South), and 9-15 Mar (Main tank)');
    expect(await page.getByTestId('client-message').textContent()).toBe(note.message);
    const origin = new URL(page.url()).origin;
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin });
    await page.getByRole('button', { name: 'Copy message' }).click();
    await page.getByRole('button', { name: 'Copied' }).waitFor();
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(note.message);
    // Back to its label once the moment has passed.
    await page.getByRole('button', { name: 'Copy message' }).waitFor({ timeout: patience(10_000) });
  });

  it('has no audit count once every audit issue of the period is resolved or accepted', async () => {
    const base = fixture();
    const period = { periodStart: '2026-03-01', periodEnd: '2026-03-31', periodLabel: '2026-03', periodId: 'period-2026-03' };
    const issues = buildAuditIssues(base, { ...period, summary: computeNextAction(base).summary });
    expect(issues.length).toBeGreaterThan(1);
    const doc: DieselDocument = {
      ...base,
      auditOverrides: issues.map((issue, i) => ({
        issueId: issue.id, status: i % 2 === 0 ? 'Resolved' : 'AcceptedRisk', reviewerNote: 'Checked with the client.', updatedAt: '2026-04-01T08:00:00.000Z',
      })),
    };
    expect(countOpenAuditIssues(buildAuditIssues(doc, { ...period, overrides: doc.auditOverrides }))).toBe(0);
    const page = await openCompany(doc);
    await page.getByTestId('fuel-sidebar').getByRole('button', { name: 'Audit log' }).waitFor();
    expect(await page.locator('[data-page="audit"] [data-mark="audit-count"]').count()).toBe(0);
  });

  it('shows a company without a period the blocker panel and no client note', async () => {
    const page = await openCompany({ ...fixture(), periods: [], selectedPeriodId: '' });
    expect(await page.getByTestId('dashboard-period').textContent()).toBe('No claim period selected');
    expect(await page.getByTestId('ask-the-client').count()).toBe(0);
    expect(await page.getByTestId('dashboard-claim-position').count()).toBe(0);
    const blocker = page.locator('[data-blocker-id="dashboard:no-period"]');
    await blocker.getByRole('button', { name: 'Manage periods' }).click();
    await page.getByRole('heading', { name: 'Claim periods', level: 1 }).waitFor();
    await page.getByTestId('fuel-sidebar').getByRole('button', { name: 'Dashboard' }).click();
    await page.getByRole('heading', { name: 'Dashboard', level: 1 }).waitFor();
    await shot(page, 'dashboard-no-period');
  });
});

describe("the guide's visit", () => {
  it('parks on a live page, returns to the same slide and closes to where it was opened', async () => {
    const page = await openCompany(fixture());
    const guideButton = page.locator('[data-guide-target="header-guide"]');
    await guideButton.focus();
    await page.keyboard.press('Enter');
    await page.getByRole('heading', { name: 'Guide Centre' }).waitFor({ timeout: patience(30_000) });
    expect(await page.getByTestId('fuel-shell').isVisible()).toBe(false);
    await page.getByRole('button', { name: /Quick Tour/ }).click();
    await page.getByRole('heading', { name: 'The workflow from setup to final evidence' }).waitFor();
    for (let n = 0; n < 3; n++) await page.getByRole('button', { name: 'Next', exact: true }).click();
    await page.getByRole('heading', { name: 'Record the opening dip' }).waitFor();
    await shot(page, 'guide-slide');
    await page.getByRole('button', { name: 'Open this page in the app' }).first().click();

    await page.getByRole('heading', { name: 'Diesel tanks', level: 1 }).waitFor();
    const bar = page.locator('[data-guide-target="guide-return"]');
    expect(await bar.getByText('Guide paused while you inspect this working page.').count()).toBe(1);
    await shot(page, 'guide-parked');
    await page.getByTestId('fuel-sidebar').getByRole('button', { name: 'Purchases' }).click();
    await page.getByRole('heading', { name: 'Purchases', level: 1 }).waitFor();
    await page.getByTestId('fuel-sidebar').getByRole('button', { name: 'Tanks' }).click();
    await page.getByRole('heading', { name: 'Diesel tanks', level: 1 }).waitFor();

    await bar.getByRole('button', { name: 'Back to guide' }).click();
    await page.getByRole('heading', { name: 'Record the opening dip' }).waitFor();
    expect(await page.evaluate(() => localStorage.getItem('tolvar.diesel.guide.state.v2'))).toBe('{"view":"quick-tour","lastSlideId":"tank-opening"}');
    await page.getByRole('button', { name: 'Close guide' }).click();
    await page.getByRole('heading', { name: 'Dashboard', level: 1 }).waitFor();
    await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('data-guide-target'))).toBe('header-guide');

    // Parked again, the header's Guide opens the guide's home view, and closing from there
    // still returns to the page the visit began on.
    await page.getByTestId('fuel-sidebar').getByRole('button', { name: 'Purchases' }).click();
    await page.getByRole('heading', { name: 'Purchases', level: 1 }).waitFor();
    await guideButton.click();
    await page.getByRole('button', { name: /Quick Tour/ }).click();
    await page.getByRole('heading', { name: 'The workflow from setup to final evidence' }).waitFor();
    await page.getByRole('button', { name: 'Open this page in the app' }).first().click();
    await page.getByRole('heading', { name: 'Dashboard', level: 1 }).waitFor();
    await page.getByTestId('fuel-sidebar').getByRole('button', { name: 'Tanks' }).click();
    await page.getByRole('heading', { name: 'Diesel tanks', level: 1 }).waitFor();
    await guideButton.focus();
    await page.keyboard.press('Enter');
    await page.getByRole('heading', { name: 'Guide Centre' }).waitFor();
    expect(await page.getByRole('heading', { name: 'The workflow from setup to final evidence' }).count()).toBe(0);
    await page.getByRole('button', { name: 'Return to your work' }).click();
    await page.getByRole('heading', { name: 'Purchases', level: 1 }).waitFor();
    await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('data-guide-target'))).toBe('header-guide');
    expect(await bar.count()).toBe(0);

    // A fresh open starts on the guide's home view, still holding the remembered slide.
    await page.getByTestId('fuel-sidebar').getByRole('button', { name: 'How it works' }).click();
    await page.getByRole('heading', { name: 'Guide Centre' }).waitFor();
    expect(await page.getByRole('heading', { name: 'Record the opening dip' }).count()).toBe(0);
  });

  it("opens the welcome page from the walkthrough, whose Guide Centre button comes back to the guide's home", async () => {
    const page = await openCompany(fixture());
    await page.locator('[data-guide-target="header-guide"]').click();
    await page.getByRole('button', { name: /Complete Walkthrough/ }).click();
    await page.getByRole('heading', { name: 'Welcome to the Guide Centre' }).first().waitFor();
    await page.getByRole('button', { name: 'Open this page in the app' }).first().click();
    await page.getByRole('heading', { name: 'How the diesel refund claim works', level: 1 }).waitFor();
    const welcome = page.getByTestId('welcome-page');
    expect(await welcome.getByRole('heading', { name: 'How diesel refunds work' }).count()).toBe(1);
    expect(await welcome.getByText('Selected claim period: 2026-03-01 to 2026-03-31.', { exact: false }).count()).toBe(1);
    await shot(page, 'welcome');
    await welcome.getByRole('button', { name: 'Open Guide Centre' }).click();
    await page.getByRole('heading', { name: 'Guide Centre' }).waitFor();
    await page.getByRole('button', { name: 'Return to your work' }).click();
    await page.getByRole('heading', { name: 'Dashboard', level: 1 }).waitFor();
  });
});

describe('moving between pages by keyboard', () => {
  it("puts the keyboard on the opened page's title, so the next Tab goes into that page", async () => {
    const page = await openCompany({ ...fixture(), periods: [], selectedPeriodId: '' });
    const focused = () => page.evaluate(() => {
      const el = document.activeElement as HTMLElement | null;
      return { tag: el?.tagName ?? '', text: (el?.textContent ?? '').trim(), inMain: el?.closest('main') !== null, inMenu: el?.closest('[data-testid="fuel-sidebar"]') !== null };
    });
    // From the menu, by Enter: the title of Claim periods, then on past the header into the page.
    const menuEntry = page.getByTestId('fuel-sidebar').getByRole('button', { name: /^Claim periods/ });
    await menuEntry.focus();
    await page.keyboard.press('Enter');
    await expect.poll(focused, { timeout: patience(10_000) }).toMatchObject({ tag: 'H1', text: 'Claim periods' });
    for (let n = 0; n < 10 && !(await focused()).inMain; n++) await page.keyboard.press('Tab');
    expect(await focused()).toMatchObject({ inMain: true, inMenu: false });

    // From a page's own action: the blocker's "Manage periods" on the dashboard.
    await page.getByTestId('fuel-sidebar').getByRole('button', { name: 'Dashboard' }).press('Enter');
    await expect.poll(focused, { timeout: patience(10_000) }).toMatchObject({ tag: 'H1', text: 'Dashboard' });
    await page.locator('[data-blocker-id="dashboard:no-period"]').getByRole('button', { name: 'Manage periods' }).press('Enter');
    await expect.poll(focused, { timeout: patience(10_000) }).toMatchObject({ tag: 'H1', text: 'Claim periods' });
  });
});
