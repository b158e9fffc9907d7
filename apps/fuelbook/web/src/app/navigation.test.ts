import { describe, expect, it } from 'vitest';
import type { StageStatus, WorkflowStage } from '../lib/claim/nextAction.ts';
import { createEmptyDocument, type DieselDocument } from '../lib/model/document.ts';
import { claimFixture } from '../lib/claim/testing/claimFixture.ts';
import { NO_SELECTIONS, PAGE_IDS } from '../lib/pages.ts';
import { applyNavigateOptions, computeNavigationState, NAV_GROUPS } from './navigation.ts';

const STAGE_IDS = [
  'setup', 'purchases', 'weekly_sheets', 'capture_dips', 'tank_reconciliation', 'eligibility_review', 'period_signoff', 'vat201_review', 'evidence_workbook',
];

function workflow(statuses: Partial<Record<string, StageStatus>>, actionPage: string, options?: Record<string, string>) {
  const stages: WorkflowStage[] = STAGE_IDS.map((id) => ({ id, label: id, status: statuses[id] ?? 'not_started', fact: '', page: 'dashboard' }));
  return { stages, action: { page: actionPage, options } as never };
}

function newCompany(): DieselDocument {
  const doc = createEmptyDocument('2026-07-01T08:00:00.000Z');
  return {
    ...doc,
    onboardingComplete: true,
    business: { ...doc.business, name: 'Mokoena Boerdery', vatNumber: '4123456789', dieselRefundRegistered: true },
    tanks: [{ id: 't1', code: 'TA1', name: 'Main', location: '', capacityLitres: 5000, accountId: 'acc-t1', active: true }],
  };
}

const marks = (doc: DieselDocument, flow: ReturnType<typeof workflow>) => {
  const state = computeNavigationState(doc, flow);
  return {
    done: state.items.filter((i) => i.done).map((i) => i.page),
    next: state.items.filter((i) => i.next).map((i) => i.page),
  };
};

describe('the side menu marks', () => {
  it('lists every page once, in its groups', () => {
    expect(NAV_GROUPS.flatMap((g) => g.pages).sort()).toEqual([...PAGE_IDS].sort());
  });

  it.each([
    ['a new company just after onboarding', newCompany(), workflow({}, 'assets'), { done: ['welcome', 'company', 'tanks'], next: ['assets'] }],
    [
      'a company still unregistered: company not done',
      { ...newCompany(), business: { ...newCompany().business, dieselRefundRegistered: false } },
      workflow({}, 'company'),
      { done: ['welcome', 'tanks'], next: ['company'] },
    ],
    [
      'every stage complete with no period: period pages stay open, stage pages without a period are done',
      newCompany(),
      workflow(Object.fromEntries(STAGE_IDS.map((id) => [id, 'complete'])), 'client'),
      { done: ['welcome', 'company', 'setup', 'tanks', 'sheets', 'capture', 'exports'], next: ['client'] },
    ],
    [
      'weekly sheets needing attention still count as done, and a not-applicable stage as complete',
      newCompany(),
      workflow({ weekly_sheets: 'needs_attention', capture_dips: 'not_applicable', purchases: 'stale' }, 'setup'),
      { done: ['welcome', 'company', 'tanks', 'sheets', 'capture'], next: ['setup'] },
    ],
  ])('%s', (_why, doc, flow, expected) => {
    expect(marks(doc, flow)).toEqual(expected);
  });

  it('never marks the dashboard or the audit log done, whatever the stages', () => {
    const fixture = claimFixture();
    const all = workflow(Object.fromEntries(STAGE_IDS.map((id) => [id, 'complete'])), 'dashboard');
    const state = computeNavigationState({ ...fixture, onboardingComplete: true }, all);
    const byPage = new Map(state.items.map((i) => [i.page, i]));
    expect(byPage.get('dashboard')!.done).toBe(false);
    expect(byPage.get('audit')!.done).toBe(false);
    expect(byPage.get('eligibility')!.done).toBe(true);
    expect(byPage.get('vat201')!.done).toBe(true);
  });

  it('hands on the action\'s options with the next page', () => {
    const state = computeNavigationState(newCompany(), workflow({}, 'capture', { sheetId: 's1' }));
    expect(state.nextPage).toBe('capture');
    expect(state.nextOptions).toEqual({ sheetId: 's1' });
  });

  it('refuses a workflow without one of its stages, naming it', () => {
    const flow = workflow({}, 'dashboard');
    flow.stages = flow.stages.filter((s) => s.id !== 'capture_dips');
    expect(() => computeNavigationState(newCompany(), flow)).toThrow('Workflow stage capture_dips is missing.');
  });
});

describe('navigate options', () => {
  const doc = claimFixture();
  const sheet = doc.sheets[0]!.id;
  const asset = doc.assets[0]!.id;
  it.each([
    ['a known sheet is selected', { sheetId: sheet }, { ...NO_SELECTIONS, sheetId: sheet, assetId: 'kept' }],
    ['a sheet that no longer exists selects nothing', { sheetId: 'sheet-gone' }, { ...NO_SELECTIONS, assetId: 'kept' }],
    ['an absent key leaves its selection alone; a present null clears it', { assetId: null, movementId: 'm-gone' }, { ...NO_SELECTIONS }],
    ['a known asset replaces the kept one', { assetId: asset }, { ...NO_SELECTIONS, assetId: asset }],
    ['no options change nothing', undefined, { ...NO_SELECTIONS, assetId: 'kept' }],
  ])('%s', (_why, options, expected) => {
    expect(applyNavigateOptions(doc, { ...NO_SELECTIONS, assetId: 'kept' }, options)).toEqual(expected);
  });
});
