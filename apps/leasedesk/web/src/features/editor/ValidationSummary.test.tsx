// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { compileFailureIssue } from './errorGuidance';
import { leaseInput } from '../../test-support/leaseFixtures';
import { focusIssue, ValidationSummary } from './ValidationSummary';
import { validateLeaseDraft } from './validation';

afterEach(cleanup);

const emptyDraft = leaseInput({ contract: { leaseNumber: '', provider: '' } });

describe('ValidationSummary', () => {
  it('shows nothing without blocking issues', () => {
    const { container } = render(<ValidationSummary issues={[]} onFocusIssue={() => undefined} />);
    expect(container.innerHTML).toBe('');
  });

  it('counts the blocking items, starts with the first remedy and focuses an issue on click', () => {
    const issues = validateLeaseDraft(emptyDraft);
    const onFocusIssue = vi.fn();
    render(<ValidationSummary issues={issues} onFocusIssue={onFocusIssue} />);
    const alert = screen.getByRole('alert');
    expect(alert.getAttribute('data-guide-target')).toBe('lease-validation-summary');
    expect(alert.getAttribute('aria-live')).toBe('assertive');
    expect(alert.textContent).toContain('This lease needs attention');
    expect(alert.textContent).toContain(
      '2 blocking items. Start with: Use the reference that identifies this lease in the local register.',
    );
    fireEvent.click(screen.getByRole('button', { name: 'Enter a provider / lessor.' }));
    expect(onFocusIssue).toHaveBeenCalledWith(issues[1]);
  });

  it('says "blocking item" for one and shows an issue without a field as plain text', () => {
    const general = compileFailureIssue('Decimal overflow in the lease calculation.', emptyDraft);
    render(<ValidationSummary issues={[general]} onFocusIssue={() => undefined} />);
    expect(screen.getByRole('alert').textContent).toContain('1 blocking item. Start with:');
    expect(screen.queryByRole('button')).toBeNull();
    expect(screen.getByText('Tolvar could not calculate this lease from the current inputs.')).toBeTruthy();
  });
});

describe('focusIssue', () => {
  it('focuses the named field on the next frame and ignores an issue without a target', async () => {
    render(
      <div>
        <input id="provider" />
        <input id="lease-number" />
      </div>,
    );
    const [, providerIssue] = validateLeaseDraft(emptyDraft);
    focusIssue(providerIssue);
    await waitFor(() => expect(document.activeElement?.id).toBe('provider'));
    focusIssue(compileFailureIssue('anything', emptyDraft));
    await new Promise((resolve) => requestAnimationFrame(resolve));
    expect(document.activeElement?.id).toBe('provider');
  });
});
