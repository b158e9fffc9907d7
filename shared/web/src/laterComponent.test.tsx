import { act, cleanup, render, screen } from '@testing-library/react';
import { Suspense, useState } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { laterComponent } from './laterComponent.ts';

afterEach(cleanup);

function Counter({ label }: { label: string }) {
  const [count, setCount] = useState(0);
  return (
    <button type="button" onClick={() => setCount(count + 1)}>
      {label} {count}
    </button>
  );
}

/** A fetch the test releases by hand, counting how often it was asked for. */
function heldFetch() {
  let release!: () => void;
  let fail!: (reason: Error) => void;
  let calls = 0;
  const fetchComponent = () => {
    calls += 1;
    return new Promise<typeof Counter>((resolve, reject) => {
      release = () => resolve(Counter);
      fail = reject;
    });
  };
  return { fetchComponent, release: () => release(), fail: (reason: Error) => fail(reason), calls: () => calls };
}

const drawn = (ui: React.ReactNode) => render(<Suspense fallback={<p>Loading…</p>}>{ui}</Suspense>);

describe('laterComponent', () => {
  it('draws a screen fetched ahead in its first render, never its fallback', async () => {
    const held = heldFetch();
    const later = laterComponent(held.fetchComponent);
    const loading = later.load();
    held.release();
    await loading;
    const { container } = drawn(<later.Component label="Project" />);
    // No await between render and the check: the screen is there in the same commit.
    expect(container.textContent).toBe('Project 0');
    expect(held.calls()).toBe(1);
  });

  it('shows the fallback until a screen asked for first is fetched, then keeps its state across redraws', async () => {
    const held = heldFetch();
    const later = laterComponent(held.fetchComponent);
    const { rerender } = drawn(<later.Component label="Review" />);
    expect(screen.getByText('Loading…')).toBeTruthy();
    await act(async () => held.release());
    const button = await screen.findByRole('button', { name: 'Review 0' });
    await act(async () => button.click());
    rerender(
      <Suspense fallback={<p>Loading…</p>}>
        <later.Component label="Review" />
      </Suspense>,
    );
    // Still the same mounted screen: a remount would have started again at 0.
    expect(screen.getByRole('button').textContent).toBe('Review 1');
    expect(held.calls()).toBe(1);
  });

  it('fetches again after a failed fetch', async () => {
    const held = heldFetch();
    const later = laterComponent(held.fetchComponent);
    const first = later.load();
    held.fail(new Error('offline'));
    await expect(first).rejects.toThrow('offline');
    const second = later.load();
    held.release();
    await second;
    expect(held.calls()).toBe(2);
    drawn(<later.Component label="Export" />);
    expect(screen.getByRole('button').textContent).toBe('Export 0');
  });
});
