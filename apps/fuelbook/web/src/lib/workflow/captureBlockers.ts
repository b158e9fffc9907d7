// Why a weekly sheet's capture draft cannot be posted, and what a failed posting says.
import { focusOn, type WorkflowBlocker } from './blocker.ts';

export interface CaptureValidationIssue {
  severity: 'error' | 'warning' | string;
  message: string;
  rowId?: string;
  code?: string;
}

export type CaptureValidationStatus = 'unvalidated' | 'stale' | 'errors' | 'valid' | string;

export interface CapturePostingState {
  readOnly: boolean;
  posting: boolean;
  importing: boolean;
  importGate: { ok: boolean; message: string };
  validationStatus: CaptureValidationStatus;
  validationIssues: readonly CaptureValidationIssue[];
}

const POSTING_BLOCKED = 'Posting is blocked';

export function capturePostingBlocker(state: CapturePostingState): WorkflowBlocker | null {
  if (state.readOnly || state.posting || state.importing) return null;
  if (!state.importGate.ok) {
    return {
      id: 'capture-import-review',
      severity: 'error',
      title: POSTING_BLOCKED,
      summary: state.importGate.message,
      detail: ['Review and acknowledge the returned-PDF draft before posting.'],
      primaryAction: { label: 'Review returned PDF', target: focusOn('returned-pdf-review') },
      helpTopic: 'posting',
    };
  }
  if (state.validationStatus === 'errors') {
    const issue = state.validationIssues.find((i) => i.severity === 'error') ?? state.validationIssues[0];
    return {
      id: 'capture-validation-errors',
      severity: 'error',
      title: POSTING_BLOCKED,
      summary: issue?.message || 'Correct the highlighted capture errors before posting.',
      detail: ['After correcting the source row, validate the current draft again.'],
      primaryAction: issue
        ? { label: 'Go to first error', target: { kind: 'focus', target: 'capture-issue', rowId: issue.rowId, issueCode: issue.code } }
        : { label: 'Validate sheet', target: focusOn('validate-capture') },
      helpTopic: 'posting',
    };
  }
  if (state.validationStatus === 'unvalidated' || state.validationStatus === 'stale') {
    return {
      id: `capture-${state.validationStatus}`,
      severity: 'warning',
      title: 'Posting needs one more step',
      summary: state.validationStatus === 'stale' ? 'The draft changed after its last validation.' : 'Validate the current draft before posting it.',
      detail: ['Validation checks the live rows; it never posts them.'],
      primaryAction: { label: 'Validate sheet', target: focusOn('validate-capture') },
      helpTopic: 'posting',
    };
  }
  return null;
}

export function capturePostFailureBlocker(message: string, insufficientStock: boolean): WorkflowBlocker {
  return {
    id: insufficientStock ? 'capture-insufficient-stock' : 'capture-post-failed',
    severity: 'error',
    title: 'The sheet was not posted',
    summary: message,
    detail: [
      insufficientStock
        ? 'Record the missing purchase or correct the opening tank evidence.'
        : 'The draft remains unchanged and no partial success is claimed.',
    ],
    primaryAction: insufficientStock
      ? { label: 'Review purchases', target: { kind: 'navigate', page: 'setup' } }
      : { label: 'Review capture rows', target: focusOn('capture-grid') },
    helpTopic: 'posting',
  };
}
