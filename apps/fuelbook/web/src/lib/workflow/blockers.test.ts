import { describe, expect, it } from 'vitest';
import { capturePostFailureBlocker, capturePostingBlocker, type CapturePostingState } from './captureBlockers.ts';
import { finalExportBlocker } from './finalExportBlocker.ts';
import { WORKFLOW_HELP_TOPICS, helpTopic } from './helpTopics.ts';
import { signoffBlocker, type SignoffReviewLine } from './signoffBlocker.ts';
import { vat201Blocker, type Vat201ReportBlocker } from './vat201Blocker.ts';
import type { WorkflowBlocker } from './blocker.ts';

// What a screen shows of a blocker: everything but severity and topic, which the
// cases below check where they vary.
const shown = (b: WorkflowBlocker | null) =>
  b && { id: b.id, title: b.title, summary: b.summary, detail: b.detail, action: b.primaryAction };

const line = (status: string, bucket = 'fully_eligible'): SignoffReviewLine => ({ status, systemResult: { bucket } });
const NO_LINES = 'There are no issue rows in this period to sign off.';
const STALE = 'Stale item reviews must be reviewed again.';
const PENDING = 'Pending-information items are not final reviews.';
const CONSERVE = 'Issue allocations do not conserve exact millilitres.';
const UNREVIEWED = (n: number) => `Sign-off is blocked: ${n} ${n === 1 ? 'issue' : 'issues'} still need accountant attention.`;
const ATTENTION = { kind: 'focus', target: 'eligibility-attention' };

describe('signoffBlocker', () => {
  it.each([
    {
      name: 'a locked period is read-only whatever else stands',
      input: { periodLocked: true, signoffBlockers: [STALE], lines: [line('stale')] },
      want: {
        id: 'eligibility-signoff:locked',
        title: 'Period sign-off is read-only',
        summary: 'This claim period is locked.',
        detail: ['Unlock the period before recording a new eligibility sign-off.'],
        action: { label: 'Review locked period', target: { kind: 'navigate', page: 'exceptions' } },
      },
    },
    { name: 'no sign-off blockers give nothing', input: { periodLocked: false, signoffBlockers: [], lines: [line('current_final')] }, want: null },
    {
      name: 'one mixed-use line leads, in the singular',
      input: { periodLocked: false, signoffBlockers: [UNREVIEWED(2), STALE], lines: [line('unreviewed', 'mixed'), line('stale'), line('current_final', 'mixed')] },
      want: {
        id: 'eligibility-signoff:not-ready',
        title: 'Period sign-off is blocked',
        summary: 'Sign-off is blocked: 1 mixed-use issue still needs an eligible percentage and rationale.',
        detail: [UNREVIEWED(2), STALE],
        action: { label: 'Review attention items', target: ATTENTION },
      },
    },
    {
      name: 'two mixed-use lines, in the plural',
      input: { periodLocked: false, signoffBlockers: [UNREVIEWED(1), PENDING], lines: [line('unreviewed', 'mixed'), line('current_pending', 'mixed')] },
      want: {
        id: 'eligibility-signoff:not-ready',
        title: 'Period sign-off is blocked',
        summary: 'Sign-off is blocked: 2 mixed-use issues still need an eligible percentage and rationale.',
        detail: [UNREVIEWED(1), PENDING],
        action: { label: 'Review attention items', target: ATTENTION },
      },
    },
    {
      name: 'stale reviews lead when none is mixed; the only outstanding line labels the action',
      input: { periodLocked: false, signoffBlockers: [STALE], lines: [line('stale'), line('current_final')] },
      want: {
        id: 'eligibility-signoff:not-ready',
        title: 'Period sign-off is blocked',
        summary: 'Sign-off is blocked: 1 stale review must be replaced.',
        detail: [STALE],
        action: { label: 'Review the item', target: ATTENTION },
      },
    },
    {
      name: 'pending items in the plural',
      input: { periodLocked: false, signoffBlockers: [PENDING, CONSERVE], lines: [line('current_pending'), line('current_pending'), line('automatic_eligible')] },
      want: {
        id: 'eligibility-signoff:not-ready',
        title: 'Period sign-off is blocked',
        summary: 'Sign-off is blocked: 2 items still need information.',
        detail: [PENDING, CONSERVE],
        action: { label: 'Review attention items', target: ATTENTION },
      },
    },
    {
      name: 'one pending item in the singular',
      input: { periodLocked: false, signoffBlockers: [PENDING], lines: [line('current_pending')] },
      want: {
        id: 'eligibility-signoff:not-ready',
        title: 'Period sign-off is blocked',
        summary: 'Sign-off is blocked: 1 item still needs information.',
        detail: [PENDING],
        action: { label: 'Review the item', target: ATTENTION },
      },
    },
    {
      name: 'unreviewed lines keep the report’s first blocker as the summary and list the rest, at most three',
      input: {
        periodLocked: false,
        signoffBlockers: [UNREVIEWED(3), STALE, PENDING, CONSERVE, 'A fifth reason.'],
        lines: [line('unreviewed'), line('unreviewed'), line('unreviewed')],
      },
      want: {
        id: 'eligibility-signoff:not-ready',
        title: 'Period sign-off is blocked',
        summary: UNREVIEWED(3),
        detail: [STALE, PENDING, CONSERVE],
        action: { label: 'Review attention items', target: ATTENTION },
      },
    },
    {
      name: 'no issue lines at all send the user to the weekly sheets',
      input: { periodLocked: false, signoffBlockers: [NO_LINES], lines: [] },
      want: {
        id: 'eligibility-signoff:not-ready',
        title: 'Period sign-off is blocked',
        summary: NO_LINES,
        detail: [],
        action: { label: 'Open weekly sheets', target: { kind: 'navigate', page: 'sheets' } },
      },
    },
  ])('$name', ({ input, want }) => {
    const blocker = signoffBlocker(input);
    expect(shown(blocker)).toEqual(want);
    if (blocker) {
      expect(blocker.helpTopic).toBe('period_signoff');
      expect(blocker.severity).toBe(input.periodLocked ? 'warning' : 'error');
    }
  });
});

const captureState = (over: Partial<CapturePostingState>): CapturePostingState => ({
  readOnly: false,
  posting: false,
  importing: false,
  importGate: { ok: true, message: '' },
  validationStatus: 'valid',
  validationIssues: [],
  ...over,
});
const GATE = { ok: false, message: 'Acknowledge the returned-PDF review before posting.' };
const POSTING_BLOCKED = 'Posting is blocked';
const VALIDATE = { label: 'Validate sheet', target: { kind: 'focus', target: 'validate-capture' } };

describe('capturePostingBlocker', () => {
  it.each([
    { name: 'a read-only sheet shows nothing', state: captureState({ readOnly: true, importGate: GATE }), want: null },
    { name: 'nothing while posting', state: captureState({ posting: true, validationStatus: 'errors' }), want: null },
    { name: 'nothing while importing', state: captureState({ importing: true, validationStatus: 'stale' }), want: null },
    {
      name: 'an unacknowledged import leads even over validation errors',
      state: captureState({ importGate: GATE, validationStatus: 'errors', validationIssues: [{ severity: 'error', message: 'Row 2 has no asset.' }] }),
      want: {
        id: 'capture-import-review',
        title: POSTING_BLOCKED,
        summary: GATE.message,
        detail: ['Review and acknowledge the returned-PDF draft before posting.'],
        action: { label: 'Review returned PDF', target: { kind: 'focus', target: 'returned-pdf-review' } },
      },
    },
    {
      name: 'once acknowledged, the first error-severity issue leads',
      state: captureState({
        validationStatus: 'errors',
        validationIssues: [
          { severity: 'warning', message: 'Row 1 meter went backwards.', rowId: 'r1', code: 'meter' },
          { severity: 'error', message: 'Row 2 has no asset.', rowId: 'r2', code: 'asset_required' },
        ],
      }),
      want: {
        id: 'capture-validation-errors',
        title: POSTING_BLOCKED,
        summary: 'Row 2 has no asset.',
        detail: ['After correcting the source row, validate the current draft again.'],
        action: { label: 'Go to first error', target: { kind: 'focus', target: 'capture-issue', rowId: 'r2', issueCode: 'asset_required' } },
      },
    },
    {
      name: 'without an error-severity issue the first issue leads',
      state: captureState({ validationStatus: 'errors', validationIssues: [{ severity: 'warning', message: 'Row 1 meter went backwards.', rowId: 'r1', code: 'meter' }] }),
      want: {
        id: 'capture-validation-errors',
        title: POSTING_BLOCKED,
        summary: 'Row 1 meter went backwards.',
        detail: ['After correcting the source row, validate the current draft again.'],
        action: { label: 'Go to first error', target: { kind: 'focus', target: 'capture-issue', rowId: 'r1', issueCode: 'meter' } },
      },
    },
    {
      name: 'errors without any issue ask for validation',
      state: captureState({ validationStatus: 'errors' }),
      want: {
        id: 'capture-validation-errors',
        title: POSTING_BLOCKED,
        summary: 'Correct the highlighted capture errors before posting.',
        detail: ['After correcting the source row, validate the current draft again.'],
        action: VALIDATE,
      },
    },
    {
      name: 'a stale validation',
      state: captureState({ validationStatus: 'stale' }),
      want: {
        id: 'capture-stale',
        title: 'Posting needs one more step',
        summary: 'The draft changed after its last validation.',
        detail: ['Validation checks the live rows; it never posts them.'],
        action: VALIDATE,
      },
    },
    {
      name: 'a draft never validated',
      state: captureState({ validationStatus: 'unvalidated' }),
      want: {
        id: 'capture-unvalidated',
        title: 'Posting needs one more step',
        summary: 'Validate the current draft before posting it.',
        detail: ['Validation checks the live rows; it never posts them.'],
        action: VALIDATE,
      },
    },
    { name: 'a valid draft shows nothing', state: captureState({}), want: null },
  ])('$name', ({ state, want }) => {
    const blocker = capturePostingBlocker(state);
    expect(shown(blocker)).toEqual(want);
    if (blocker) {
      expect(blocker.helpTopic).toBe('posting');
      expect(blocker.severity).toBe(blocker.id.startsWith('capture-') && blocker.title === POSTING_BLOCKED ? 'error' : 'warning');
    }
  });
});

describe('capturePostFailureBlocker', () => {
  it.each([
    {
      insufficient: true,
      want: {
        id: 'capture-insufficient-stock',
        title: 'The sheet was not posted',
        summary: 'Tank TA1 holds 120 L; the sheet issues 300 L.',
        detail: ['Record the missing purchase or correct the opening tank evidence.'],
        action: { label: 'Review purchases', target: { kind: 'navigate', page: 'setup' } },
      },
    },
    {
      insufficient: false,
      want: {
        id: 'capture-post-failed',
        title: 'The sheet was not posted',
        summary: 'Tank TA1 holds 120 L; the sheet issues 300 L.',
        detail: ['The draft remains unchanged and no partial success is claimed.'],
        action: { label: 'Review capture rows', target: { kind: 'focus', target: 'capture-grid' } },
      },
    },
  ])('insufficient stock $insufficient', ({ insufficient, want }) => {
    const blocker = capturePostFailureBlocker('Tank TA1 holds 120 L; the sheet issues 300 L.', insufficient);
    expect(shown(blocker)).toEqual(want);
    expect([blocker.severity, blocker.helpTopic]).toEqual(['error', 'posting']);
  });
});

const b = (id: string, message = `${id} message.`): Vat201ReportBlocker => ({ id, message });
const PERIOD_SUMMARY = 'VAT201 review is blocked: select a valid claim period first.';
const TO_PERIODS = { label: 'Manage claim periods', target: { kind: 'navigate', page: 'client' } };
const TO_ELIGIBILITY = { label: 'Go to eligibility review', target: { kind: 'navigate', page: 'eligibility' } };

describe('vat201Blocker', () => {
  it.each([
    { name: 'a current review shows nothing', report: { blockers: [b('refund-rate')], currentReview: { id: 'v1' } }, want: null },
    { name: 'a report without blockers shows nothing', report: { blockers: [], currentReview: null }, want: null },
    {
      name: 'no report stands in for a missing period',
      report: null,
      want: { id: 'vat201:selected-period', summary: PERIOD_SUMMARY, detail: [], action: TO_PERIODS },
    },
    ...['selected-period', 'selected-period-changed', 'period-summary-mismatch'].map((id) => ({
      name: `${id} leads with the period message`,
      report: { blockers: [b('refund-rate'), b(id)], currentReview: null },
      want: { id: `vat201:${id}`, summary: PERIOD_SUMMARY, detail: ['refund-rate message.'], action: TO_PERIODS },
    })),
    {
      name: 'a missing eligibility sign-off',
      report: { blockers: [b('audit:x'), b('eligibility-signoff')], currentReview: null },
      want: {
        id: 'vat201:eligibility-signoff',
        summary: "VAT201 review is blocked: sign off the selected period's eligibility review first.",
        detail: ['audit:x message.'],
        action: TO_ELIGIBILITY,
      },
    },
    ...['unreviewed-eligibility', 'unresolved-eligibility', 'eligibility-conservation'].map((id) => ({
      name: `${id} keeps its own message`,
      report: { blockers: [b(id), b('readiness:tank')], currentReview: null },
      want: { id: `vat201:${id}`, summary: `${id} message.`, detail: ['readiness:tank message.'], action: TO_ELIGIBILITY },
    })),
    {
      name: 'stale eligibility leads over the refund rate, whose message is listed',
      report: { blockers: [b('refund-rate'), b('stale-eligibility')], currentReview: null },
      want: { id: 'vat201:stale-eligibility', summary: 'stale-eligibility message.', detail: ['refund-rate message.'], action: TO_ELIGIBILITY },
    },
    {
      name: 'the refund rate focuses its field',
      report: { blockers: [b('period-locked'), b('refund-rate')], currentReview: null },
      want: {
        id: 'vat201:refund-rate',
        summary: 'refund-rate message.',
        detail: ['period-locked message.'],
        action: { label: 'Enter refund rate', target: { kind: 'focus', target: 'refund-rate' } },
      },
    },
    {
      name: 'a locked period',
      report: { blockers: [b('audit:a'), b('period-locked')], currentReview: null },
      want: {
        id: 'vat201:period-locked',
        summary: 'period-locked message.',
        detail: ['audit:a message.'],
        action: { label: 'Review locked period', target: { kind: 'navigate', page: 'exceptions' } },
      },
    },
    {
      name: 'a readiness blocker leads when no listed id stands',
      report: { blockers: [b('readiness:tank-variance'), b('audit:a')], currentReview: null },
      want: {
        id: 'vat201:readiness:tank-variance',
        summary: 'readiness:tank-variance message.',
        detail: ['audit:a message.'],
        action: { label: 'Review reconciliation', target: { kind: 'navigate', page: 'exceptions' } },
      },
    },
    {
      name: 'an audit blocker leads only when no listed id stands, and lists at most three others',
      report: { blockers: [b('audit:a'), b('audit:b'), b('readiness:c'), b('audit:d'), b('audit:e')], currentReview: null },
      want: {
        id: 'vat201:audit:a',
        summary: 'audit:a message.',
        detail: ['audit:b message.', 'readiness:c message.', 'audit:d message.'],
        action: { label: 'Review audit controls', target: { kind: 'navigate', page: 'audit' } },
      },
    },
  ])('$name', ({ report, want }) => {
    const blocker = vat201Blocker(report);
    expect(blocker && { id: blocker.id, summary: blocker.summary, detail: blocker.detail, action: blocker.primaryAction }).toEqual(want);
    if (blocker) expect([blocker.title, blocker.severity, blocker.helpTopic]).toEqual(['VAT201 review is blocked', 'error', 'vat201']);
  });
});

describe('finalExportBlocker', () => {
  const reasons = ['No current VAT201 review.', 'Sign-off is stale.', 'Refund rate missing.', 'A fourth reason.'];
  it.each([
    { name: 'no blockers give nothing', blockers: [], period: { id: 'p1' }, want: null },
    {
      name: 'with a period the VAT201 review is missing',
      blockers: reasons,
      period: { id: 'p1' },
      want: {
        id: 'export:vat201',
        title: 'Final accountant workbook is blocked',
        summary: 'Complete the current VAT201 review first.',
        detail: reasons.slice(0, 3),
        action: { label: 'Go to VAT201', target: { kind: 'navigate', page: 'vat201' } },
      },
    },
    {
      name: 'without a period one must be chosen',
      blockers: reasons.slice(0, 1),
      period: null,
      want: {
        id: 'export:no-period',
        title: 'Final accountant workbook is blocked',
        summary: 'Select a claim period before exporting final claim support.',
        detail: reasons.slice(0, 1),
        action: { label: 'Manage claim periods', target: { kind: 'navigate', page: 'client' } },
      },
    },
  ])('$name', ({ blockers, period, want }) => {
    const blocker = finalExportBlocker(blockers, period);
    expect(shown(blocker)).toEqual(want);
    if (blocker) expect([blocker.severity, blocker.helpTopic]).toEqual(['error', 'final_export']);
  });
});

describe('help topics', () => {
  it('holds the nine topics once each, every list filled', () => {
    const ids = WORKFLOW_HELP_TOPICS.map((t) => t.id);
    expect(ids).toEqual(['posting', 'item_pending', 'period_signoff', 'vat201', 'final_export', 'mixed_use', 'automatic_classification', 'demo_safety', 'claim_period']);
    for (const topic of WORKFLOW_HELP_TOPICS) {
      expect(helpTopic(topic.id)).toBe(topic);
      expect([topic.title, topic.why, topic.dataRisk].every((text) => text.length > 0)).toBe(true);
      expect(topic.completed.length * topic.remaining.length * topic.steps.length).toBeGreaterThan(0);
    }
    expect(helpTopic('final_export').steps).toEqual([
      'Open VAT201 from the blocker action.',
      'Resolve its live controls.',
      'Generate the final workbook only after the gate turns ready.',
    ]);
  });
});
