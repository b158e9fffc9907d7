import { describe, expect, it } from 'vitest';
import { PAGE_IDS } from '../../lib/pages.ts';
import { fuelGuideContent, fuelGuideEntrySlide } from './fuelGuideContent.ts';

describe("fuelbook's guide content", () => {
  it.each(PAGE_IDS.map((page) => [page]))('starts the guide opened from the %s page on a slide', (page) => {
    const slide = fuelGuideEntrySlide(page);
    expect([page, 'dashboard']).toContain(slide.page);
  });

  it('points every slide at a page of the window', () => {
    for (const slide of fuelGuideContent.slides) expect(PAGE_IDS).toContain(slide.page);
  });
});
