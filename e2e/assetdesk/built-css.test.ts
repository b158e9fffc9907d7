import { describe, expect, it } from 'vitest';
import { sharedClassesMissing } from '../lib/builtStyles';

describe("assetdesk's built style sheet", () => {
  it('holds every class of the shared components the page uses', async () => {
    expect(await sharedClassesMissing('assetdesk')).toEqual([]);
  });
});
