// @vitest-environment jsdom
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { ResultStatusStrip } from './ResultStatusStrip';

afterEach(cleanup);

describe('ResultStatusStrip', () => {
  it('shows nothing without a readiness or a preview', () => {
    const { container } = render(<ResultStatusStrip savedReadiness={null} hasUnsavedPreview={false} />);
    expect(container.innerHTML).toBe('');
  });

  it('shows the label, the blocking explanation with the page action, and the preview', () => {
    render(
      <ResultStatusStrip
        savedReadiness={{ code: 'contextChanged', severity: 'warning', blocking: true, explanation: 'The company framework changed.', correctiveAction: 'ignored' }}
        hasUnsavedPreview
      />,
    );
    const label = screen.getByLabelText('Saved result readiness: Saved calculation is out of date');
    expect(label.textContent).toBe('Saved result: Saved calculation is out of date');
    expect(label.className).toContain('amber');
    expect(screen.getByText('The company framework changed. Recalculate and save before using accounting exports.')).toBeTruthy();
    expect(screen.getByLabelText('Displayed result state: Unsaved preview').textContent).toBe('Displayed output: Unsaved preview');
  });
});
