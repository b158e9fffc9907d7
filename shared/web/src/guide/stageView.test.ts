import { describe, expect, it } from 'vitest';
import { clampPan, panAfterZoom, panForKey, stepZoom } from './stageView.ts';

const frame = { width: 800, height: 450 };

describe('stage zoom and pan', () => {
  it('stops zooming in at 300% and out at 100%', () => {
    let z = 1;
    for (let i = 0; i < 8; i++) z = stepZoom(z, 1);
    expect(z).toBe(3);
    expect(stepZoom(1, -1)).toBe(1);
  });

  it('recentres the image when zooming out to 100%', () => {
    expect(panAfterZoom({ x: 50, y: -20 }, stepZoom(1.25, -1), frame)).toEqual({ x: 0, y: 0 });
  });

  it.each([
    ['keeps a pan within bounds', { x: 50, y: -20 }, 1.5, { x: 50, y: -20 }],
    ['clamps a pan past the right bound', { x: 500, y: 0 }, 1.5, { x: 200, y: 0 }],
    ['clamps a pan past the bottom bound', { x: 0, y: -400 }, 2, { x: 0, y: -225 }],
  ])('%s', (_name, pan, zoom, expected) => {
    expect(clampPan(pan, zoom, frame)).toEqual(expected);
  });

  it.each([
    ['ArrowLeft', { x: 64, y: 0 }],
    ['ArrowRight', { x: -64, y: 0 }],
    ['ArrowUp', { x: 0, y: 64 }],
    ['ArrowDown', { x: 0, y: -64 }],
    ['Enter', null],
  ])('%s pans by %j', (key, expected) => {
    expect(panForKey(key, { x: 0, y: 0 })).toEqual(expected);
  });
});
