// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { WorkflowBlockerPanel, WorkflowHelpButton } from './WorkflowBlockerPanel.tsx';
import { finalExportBlocker } from '../lib/workflow/finalExportBlocker.ts';
import { capturePostingBlocker } from '../lib/workflow/captureBlockers.ts';
import type { BlockerTarget } from '../lib/workflow/blocker.ts';

afterEach(() => {
  cleanup();
  document.body.innerHTML = '';
});

const exportBlocked = finalExportBlocker(['No current VAT201 review.', 'Sign-off is stale.'], { id: 'p1' })!;
const staleDraft = capturePostingBlocker({
  readOnly: false,
  posting: false,
  importing: false,
  importGate: { ok: true, message: '' },
  validationStatus: 'stale',
  validationIssues: [],
})!;

const headings = (dialog: HTMLElement) => within(dialog).getAllByRole('heading').map((h) => h.textContent);

describe('WorkflowBlockerPanel', () => {
  it('draws nothing without a blocker', () => {
    const { container } = render(<WorkflowBlockerPanel blocker={null} onAction={() => undefined} />);
    expect(container.innerHTML).toBe('');
  });

  it.each([
    { name: 'an error is an alert', blocker: exportBlocked, role: 'alert' },
    { name: 'a warning is a status', blocker: staleDraft, role: 'status' },
  ])('$name showing title, summary, detail and action', ({ blocker, role }) => {
    const targets: BlockerTarget[] = [];
    render(<WorkflowBlockerPanel blocker={blocker} onAction={(t) => targets.push(t)} guideTarget="g-panel" actionGuideTarget="g-action" />);
    const panel = screen.getByRole(role);
    expect(panel.getAttribute('data-guide-target')).toBe('g-panel');
    expect(within(panel).getByText(blocker.title)).toBeTruthy();
    expect(within(panel).getByText(blocker.summary)).toBeTruthy();
    expect(within(panel).queryAllByRole('listitem').map((li) => li.textContent)).toEqual(blocker.detail);
    const action = within(panel).getByRole('button', { name: blocker.primaryAction.label });
    expect(action.getAttribute('data-guide-target')).toBe('g-action');
    fireEvent.click(action);
    expect(targets).toEqual([blocker.primaryAction.target]);
  });

  it('disables the action when the screen gives no handler', () => {
    render(<WorkflowBlockerPanel blocker={exportBlocked} />);
    expect((screen.getByRole('button', { name: 'Go to VAT201' }) as HTMLButtonElement).disabled).toBe(true);
  });
});

describe('workflow help dialog', () => {
  function openFromPanel() {
    const outside = document.createElement('div');
    outside.id = 'already-hidden';
    outside.setAttribute('aria-hidden', 'true');
    document.body.appendChild(outside);
    render(<WorkflowBlockerPanel blocker={exportBlocked} onAction={() => undefined} />);
    const why = screen.getByRole('button', { name: 'Why?' });
    why.focus();
    fireEvent.click(why);
    return { why, outside, dialog: screen.getByRole('dialog', { name: 'Final accountant evidence workbook' }) };
  }

  it('explains the blocker under its topic, in order', () => {
    const { dialog } = openFromPanel();
    expect(dialog.getAttribute('aria-modal')).toBe('true');
    expect(headings(dialog)).toEqual([
      'Final accountant evidence workbook',
      'Why this is blocked',
      'Already complete',
      'Still required',
      'What to do',
      'Why the control matters',
    ]);
    expect(dialog.textContent).toContain('Complete the current VAT201 review first.');
    expect(dialog.textContent).toContain('Sign-off is stale.');
    expect(within(dialog).getByText('Workflow help')).toBeTruthy();
    expect(document.activeElement).toBe(within(dialog).getByRole('button', { name: 'Close' }));
  });

  it('shuts the page behind it and restores it exactly on Escape', () => {
    const { why, outside, dialog } = openFromPanel();
    const appRoot = why.closest('body > div')!;
    expect(appRoot.hasAttribute('inert')).toBe(true);
    expect(appRoot.getAttribute('aria-hidden')).toBe('true');
    expect(document.body.style.overflow).toBe('hidden');
    expect(dialog.closest('[inert]')).toBeNull();
    fireEvent.keyDown(document.activeElement!, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(appRoot.hasAttribute('inert')).toBe(false);
    expect(appRoot.hasAttribute('aria-hidden')).toBe(false);
    expect(outside.getAttribute('aria-hidden')).toBe('true');
    expect(outside.hasAttribute('inert')).toBe(false);
    expect(document.body.style.overflow).toBe('');
    expect(document.activeElement).toBe(why);
  });

  it('closes on a press on the backdrop, not on the box', () => {
    const { why, dialog } = openFromPanel();
    fireEvent.pointerDown(dialog);
    fireEvent.click(dialog);
    expect(screen.queryByRole('dialog')).not.toBeNull();
    const backdrop = dialog.parentElement!;
    fireEvent.pointerDown(backdrop);
    fireEvent.click(backdrop);
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(document.activeElement).toBe(why);
  });

  it('keeps Tab inside the box and closes with Close', () => {
    const { why, dialog } = openFromPanel();
    const close = within(dialog).getByRole('button', { name: 'Close' });
    expect(fireEvent.keyDown(close, { key: 'Tab' })).toBe(false);
    expect(document.activeElement).toBe(close);
    expect(fireEvent.keyDown(close, { key: 'Tab', shiftKey: true })).toBe(false);
    expect(document.activeElement).toBe(close);
    fireEvent.click(close);
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(document.activeElement).toBe(why);
  });

  it('a help button explains a topic alone', () => {
    render(<WorkflowHelpButton topicId="mixed_use" label="About mixed use" />);
    fireEvent.click(screen.getByRole('button', { name: 'About mixed use' }));
    const dialog = screen.getByRole('dialog', { name: 'Mixed-use evidence' });
    expect(headings(dialog)).toEqual(['Mixed-use evidence', 'Why this matters', 'Already complete', 'Still required', 'What to do', 'Data and control safety']);
    expect(within(dialog).getAllByRole('listitem').map((li) => li.textContent)).toEqual([
      'The original issue litres remain unchanged.',
      'Record the supported percentage and reviewer rationale.',
      'Review the asset, activity, and source evidence.',
      'Enter the supported percentage.',
      'Explain the basis and save final review.',
    ]);
  });
});
