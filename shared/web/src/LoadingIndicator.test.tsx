import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { LoadingIndicator, loadLoadingDrawings } from './LoadingIndicator.tsx';
import { loaderVariants } from './loaderVariant.ts';

afterEach(cleanup);

describe('LoadingIndicator', () => {
  it('holds the place of its size while the drawings load, then draws without unmounting the status', async () => {
    vi.resetModules();
    const fresh = await import('./LoadingIndicator.tsx');
    render(<fresh.LoadingIndicator variant="ascii-line" size={20} label="Register ready" />);
    const status = screen.getByRole('status', { name: 'Register ready' });
    const box = status.firstElementChild as HTMLElement;
    expect(box.getAttribute('aria-hidden')).toBe('true');
    expect([box.style.width, box.style.height, box.textContent]).toEqual(['20px', '20px', '']);
    await vi.waitFor(() => expect(status.textContent).toBe('|Register ready'));
    expect(screen.getByRole('status', { name: 'Register ready' })).toBe(status);
  });

  describe('with the drawings in', () => {
    beforeAll(() => loadLoadingDrawings());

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
});
