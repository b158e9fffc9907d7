// The workbook store's state and the pure steps that change it. The provider holds
// one of these and applies the steps; every step returns a new record.
import { compileTaxWorkbook, type CompiledOutput } from '../engine/compile.ts';
import type { TaxWorkbook } from '../engine/workbook.ts';
import { mergeWorkbookPatch, type PatchOf } from '../lib/mergeWorkbookPatch.ts';
import { createDefaultWorkbook } from '../model/defaults.ts';
import { normaliseWorkbook } from '../model/normalise.ts';
import type { TaxWorkbookFile, TaxWorkbookListing, TaxWorkbookSummary, UnreadableTaxWorkbook } from '../records.ts';

export interface WorkbookStoreState {
  currentWorkbook: TaxWorkbook;
  currentWorkbookId: string | undefined;
  workbookList: TaxWorkbookSummary[];
  skippedWorkbookCount: number;
  unreadableWorkbooks: UnreadableTaxWorkbook[];
  /** Set when the open workbook was restored from its backup; cleared by the next open. */
  recoveryNotice: string | undefined;
  compiledOutput: CompiledOutput;
  unsavedChanges: boolean;
  needsRecompile: boolean;
  isLoading: boolean;
  isSaving: boolean;
  lastSavedAt: string | undefined;
}

export type WorkbookPatch = PatchOf<TaxWorkbook> | ((workbook: TaxWorkbook) => TaxWorkbook);

export function initialStoreState(): WorkbookStoreState {
  const workbook = createDefaultWorkbook();
  return {
    currentWorkbook: workbook,
    currentWorkbookId: undefined,
    workbookList: [],
    skippedWorkbookCount: 0,
    unreadableWorkbooks: [],
    recoveryNotice: undefined,
    compiledOutput: compileTaxWorkbook(workbook),
    unsavedChanges: false,
    needsRecompile: false,
    isLoading: false,
    isSaving: false,
    lastSavedAt: undefined,
  };
}

/** A create, save or load reply becomes the open workbook, compiled, with no pending change. */
export function openReply(state: WorkbookStoreState, reply: TaxWorkbookFile): WorkbookStoreState {
  const workbook = normaliseWorkbook(reply.workbook);
  return {
    ...state,
    currentWorkbook: workbook,
    currentWorkbookId: reply.id,
    compiledOutput: compileTaxWorkbook(workbook),
    lastSavedAt: reply.updatedAt,
    unsavedChanges: false,
    needsRecompile: false,
    recoveryNotice: typeof reply.recoveryNotice === 'string' && reply.recoveryNotice !== '' ? reply.recoveryNotice : undefined,
  };
}

/**
 * A save's reply. When the workbook was edited while the save was under way, the
 * reply names the file and its time but the edits stay in memory, unsaved, with their
 * figures; otherwise the reply is opened.
 */
export function applySaveReply(state: WorkbookStoreState, reply: TaxWorkbookFile, editedDuringSave: boolean): WorkbookStoreState {
  // A save keeps the notice of a restore on screen until it is dismissed.
  if (!editedDuringSave) return { ...openReply(state, reply), recoveryNotice: state.recoveryNotice };
  return { ...state, currentWorkbookId: reply.id, lastSavedAt: reply.updatedAt, unsavedChanges: true };
}

/** A whole workbook without a file: compiled at once. */
export function replaceWithoutFile(state: WorkbookStoreState, workbook: TaxWorkbook, unsavedChanges: boolean): WorkbookStoreState {
  return {
    ...state,
    currentWorkbook: workbook,
    currentWorkbookId: undefined,
    lastSavedAt: undefined,
    recoveryNotice: undefined,
    compiledOutput: compileTaxWorkbook(workbook),
    unsavedChanges,
    needsRecompile: false,
  };
}

export function applyPatch(state: WorkbookStoreState, patch: WorkbookPatch): WorkbookStoreState {
  const workbook = typeof patch === 'function' ? patch(state.currentWorkbook) : mergeWorkbookPatch(state.currentWorkbook, patch);
  if (workbook === state.currentWorkbook) return state;
  return { ...state, currentWorkbook: workbook, unsavedChanges: true, needsRecompile: true };
}

export function applyListing(state: WorkbookStoreState, listing: TaxWorkbookListing): WorkbookStoreState {
  return {
    ...state,
    workbookList: listing.workbooks,
    skippedWorkbookCount: listing.skippedCount,
    unreadableWorkbooks: Array.isArray(listing.unreadable) ? listing.unreadable : [],
  };
}

/** A fresh default workbook that keeps the setup details of `workbook`. */
export function resetKeepingSetup(workbook: TaxWorkbook): TaxWorkbook {
  const { companyName, responsiblePerson, financialYearEnd, taxRate, disclaimerAccepted, setupComplete } = workbook;
  return { ...createDefaultWorkbook(), companyName, responsiblePerson, financialYearEnd, taxRate, disclaimerAccepted, setupComplete };
}
