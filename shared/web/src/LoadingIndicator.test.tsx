import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { LoadingIndicator } from './LoadingIndicator.tsx';
import { loaderVariants } from './loaderVariant.ts';

afterEach(cleanup);

describe('LoadingIndicator', () => {
  it.each([...loaderVariants])('draws %s as a status named by its label, in the current colour', (variant) => {
    render(<LoadingIndicator variant={variant} label="Lease register ready" className="shrink-0" />);
    const status = screen.getByRole('status', { name: 'Lease register ready' });
    expect(status.className).toBe('inline-flex items-center justify-center text-current shrink-0');
    expect(status.childElementCount).toBe(2); // the drawing and the hidden label
    expect(status.textContent).toContain('Lease register ready');
  });

  it('draws nothing but the hidden label for an unknown variant', () => {
    render(<LoadingIndicator variant="sparkles" />);
    const status = screen.getByRole('status', { name: 'Loading' });
    expect(status.childElementCount).toBe(1);
    expect(status.textContent).toBe('Loading');
  });

  it('shows the first frame of a text variant', () => {
    render(<LoadingIndicator variant="ascii-line" />);
    expect(screen.getByRole('status').textContent).toBe('|Loading');
  });
});
