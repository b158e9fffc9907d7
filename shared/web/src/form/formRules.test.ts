import { describe, expect, it } from 'vitest';
import { truncateText } from './formRules.ts';

describe('truncateText', () => {
  it('keeps the first characters up to the limit, 300 by default', () => {
    expect(truncateText('x'.repeat(120), 100)).toHaveLength(100);
    expect(truncateText('y'.repeat(301))).toHaveLength(300);
    expect(truncateText('short', 100)).toBe('short');
  });
});
