// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { barcodeSvg } from './codes.ts';

describe('the page barcode', () => {
  it('draws the token as CODE128 bars without text, on white, 28 high', () => {
    const holder = document.createElement('div');
    holder.innerHTML = barcodeSvg('KARO-TA1-2026-W15-p01');
    const svg = holder.querySelector('svg')!;
    expect(svg.getAttribute('height')).toBe('28px');
    expect(svg.getAttribute('viewBox')).toMatch(/^0 0 [\d.]+ 28$/);
    expect(svg.querySelector('text')).toBeNull();
    const bars = svg.querySelectorAll('g rect');
    expect(bars.length).toBeGreaterThan(20);
    // Every bar is a whole number of 1.1-unit modules.
    for (const bar of bars) expect(Number(bar.getAttribute('width')) / 1.1 % 1).toBeCloseTo(0, 6);
    expect(svg.outerHTML).toMatch(/<rect [^>]*(fill:#ffffff|fill="#ffffff")/);
  });
});
