import { describe, expect, it } from 'vitest';
import { afterFirstFrame } from './afterFirstFrame';

const wait = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

describe('afterFirstFrame', () => {
  it('runs the work once, though both the frame and the ceiling come', async () => {
    let runs = 0;
    afterFirstFrame(() => runs++);
    expect(runs).toBe(0);
    await wait(250);
    expect(runs).toBe(1);
  });

  it('runs nothing once cancelled, and cancelling after the run changes nothing', async () => {
    let runs = 0;
    afterFirstFrame(() => runs++)();
    await wait(250);
    expect(runs).toBe(0);

    const cancel = afterFirstFrame(() => runs++);
    await wait(250);
    cancel();
    expect(runs).toBe(1);
  });
});
