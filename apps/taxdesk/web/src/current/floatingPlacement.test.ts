import { describe, expect, it } from 'vitest';
import { placeFloatingPanel } from './floatingPlacement.ts';

const win = { width: 1000, height: 800 };

describe('floating panel placement', () => {
  it.each([
    // anchor top/bottom/left, panel width/content height, preferred → placement, max height, left, top/bottom
    ['room below', { top: 100, bottom: 130, left: 50 }, { width: 300, contentHeight: 200 }, 320, { placement: 'below', maxHeight: 320, left: 50, top: 134 }],
    ['short content fits below', { top: 660, bottom: 690, left: 50 }, { width: 300, contentHeight: 90 }, 320, { placement: 'below', maxHeight: 120, left: 50, top: 694 }],
    ['too little room below, more above', { top: 700, bottom: 730, left: 50 }, { width: 300, contentHeight: 200 }, 320, { placement: 'above', maxHeight: 320, left: 50, bottom: 104 }],
    ['no room anywhere keeps the minimum height', { top: 60, bottom: 740, left: 50 }, { width: 300, contentHeight: 200 }, 320, { placement: 'below', maxHeight: 120, left: 50, top: 744 }],
    ['kept 8 px from the right edge', { top: 100, bottom: 130, left: 900 }, { width: 300, contentHeight: 100 }, 260, { placement: 'below', maxHeight: 260, left: 692, top: 134 }],
    ['kept 8 px from the left edge', { top: 100, bottom: 130, left: -40 }, { width: 300, contentHeight: 100 }, 260, { placement: 'below', maxHeight: 260, left: 8, top: 134 }],
    ['wider than the window still starts 8 px in', { top: 100, bottom: 130, left: 200 }, { width: 1200, contentHeight: 100 }, 260, { placement: 'below', maxHeight: 260, left: 8, top: 134 }],
  ] as const)('%s', (_name, anchor, panel, preferred, expected) => {
    expect(placeFloatingPanel(anchor, win, panel, preferred)).toEqual(expected);
  });
});
