// Where a floating panel goes beside its anchor: below unless there is too little room
// there and more above; kept 8 pixels inside the window.
export const PANEL_GAP = 4;
export const PANEL_EDGE = 8;
export const PANEL_MIN_HEIGHT = 120;

export interface AnchorBox {
  top: number;
  bottom: number;
  left: number;
}

export interface PanelPlacement {
  placement: 'above' | 'below';
  maxHeight: number;
  left: number;
  /** The panel's top edge when below, its bottom edge (from the window's top) when above. */
  top?: number;
  bottom?: number;
}

export function placeFloatingPanel(
  anchor: AnchorBox,
  window: { width: number; height: number },
  panel: { width: number; contentHeight: number },
  preferredMaxHeight: number,
): PanelPlacement {
  const below = window.height - anchor.bottom - 12;
  const above = anchor.top - 12;
  const wanted = Math.min(preferredMaxHeight, panel.contentHeight);
  const placement = below < Math.min(wanted, PANEL_MIN_HEIGHT) && above > below ? 'above' : 'below';
  const space = placement === 'above' ? above : below;
  const maxHeight = Math.max(PANEL_MIN_HEIGHT, Math.min(preferredMaxHeight, space));
  const rightmost = window.width - PANEL_EDGE - panel.width;
  const left = Math.max(PANEL_EDGE, Math.min(anchor.left, rightmost));
  return placement === 'below'
    ? { placement, maxHeight, left, top: anchor.bottom + PANEL_GAP }
    : { placement, maxHeight, left, bottom: window.height - (anchor.top - PANEL_GAP) };
}
