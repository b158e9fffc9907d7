import { describe, expect, it } from 'vitest';
import { createDemoWorkbook } from '../model/demo.ts';
import type { StoredTaxWorkbook, TaxWorkbook } from '../engine/workbook.ts';
import type { TaxWorkbookFile } from '../records.ts';
import { applyPatch, applySaveReply, initialStoreState, openReply, resetKeepingSetup } from './workbookState.ts';

const reply = (workbook: StoredTaxWorkbook | TaxWorkbook): TaxWorkbookFile => ({
  id: 'tax-17',
  entityName: 'Acme',
  yearOfAssessment: '2026-02-28',
  schemaVersion: 'v0.1.1',
  createdAt: '2026-12-15T08:00:00.000Z',
  updatedAt: '2026-12-15T08:05:00.000Z',
  workbook,
});

describe('a save reply', () => {
  const saved = { ...createDemoWorkbook(), companyName: 'Acme', setupComplete: true };

  it('is opened when nothing changed while the save was under way', () => {
    const before = applyPatch(initialStoreState(), { companyName: 'Acme', setupComplete: true });
    const after = applySaveReply({ ...before, isSaving: true }, reply(saved), false);
    expect(after).toMatchObject({ currentWorkbookId: 'tax-17', lastSavedAt: '2026-12-15T08:05:00.000Z', unsavedChanges: false, needsRecompile: false });
    expect(after.currentWorkbook.companyName).toBe('Acme');
    expect(after.compiledOutput.currentTax).toEqual(openReply(before, reply(saved)).compiledOutput.currentTax);
  });

  it('keeps edits made while the save was under way, with their figures, as unsaved', () => {
    const edited = applyPatch(initialStoreState(), { companyName: 'Acme', setupComplete: false });
    const after = applySaveReply(edited, reply(saved), true);
    expect(after.currentWorkbook).toBe(edited.currentWorkbook);
    expect(after.compiledOutput).toBe(edited.compiledOutput);
    expect(after).toMatchObject({ currentWorkbookId: 'tax-17', lastSavedAt: '2026-12-15T08:05:00.000Z', unsavedChanges: true, needsRecompile: true });
  });
});

describe('a reset', () => {
  it('keeps the setup details and clears every tax entry', () => {
    const demo = { ...createDemoWorkbook(), companyName: 'Acme', responsiblePerson: 'N. Dlamini', taxRate: 28, setupComplete: true, disclaimerAccepted: true };
    const reset = resetKeepingSetup(demo);
    expect(reset).toMatchObject({ companyName: 'Acme', responsiblePerson: 'N. Dlamini', financialYearEnd: demo.financialYearEnd, taxRate: 28, setupComplete: true, disclaimerAccepted: true });
    expect(reset.currentTax?.accountingProfit).toBe(0);
    expect(demo.currentTax?.accountingProfit).not.toBe(0);
  });
});

describe('an edit that changes nothing', () => {
  it('leaves the workbook saved and its figures current', () => {
    const opened = openReply(initialStoreState(), reply(createDemoWorkbook()));
    const profit = opened.currentWorkbook.currentTax!.accountingProfit;
    const after = applyPatch(opened, { currentTax: { accountingProfit: profit } });
    expect(after).toBe(opened);
    expect([after.unsavedChanges, after.needsRecompile]).toEqual([false, false]);
    const changed = applyPatch(opened, { currentTax: { accountingProfit: 1 } });
    expect([changed.unsavedChanges, changed.needsRecompile]).toEqual([true, true]);
  });
});
