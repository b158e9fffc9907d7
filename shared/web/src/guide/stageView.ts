// Zoom and pan arithmetic of the screenshot stage.

export const MIN_ZOOM = 1;
export const MAX_ZOOM = 3;
export const ZOOM_STEP = 0.25;
export const PAN_STEP = 64;

export interface Pan {
  x: number;
  y: number;
}

export function stepZoom(zoom: number, direction: 1 | -1): number {
  const next = Math.round((zoom + direction * ZOOM_STEP) * 100) / 100;
  return Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, next));
}

export function clampPan(pan: Pan, zoom: number, frame: { width: number; height: number }): Pan {
  const limitX = (frame.width * (zoom - 1)) / 2;
  const limitY = (frame.height * (zoom - 1)) / 2;
  const clamp = (v: number, limit: number) => Math.min(limit, Math.max(-limit, v)) || 0;
  return { x: clamp(pan.x, limitX), y: clamp(pan.y, limitY) };
}

/** The pan after a zoom change: back to the centre at 100%, else kept within the new bounds. */
export function panAfterZoom(pan: Pan, zoom: number, frame: { width: number; height: number }): Pan {
  return zoom <= MIN_ZOOM ? { x: 0, y: 0 } : clampPan(pan, zoom, frame);
}

/** The pan an arrow key asks for, or null for keys that do not pan. */
export function panForKey(key: string, pan: Pan): Pan | null {
  switch (key) {
    case 'ArrowLeft':
      return { x: pan.x + PAN_STEP, y: pan.y };
    case 'ArrowRight':
      return { x: pan.x - PAN_STEP, y: pan.y };
    case 'ArrowUp':
      return { x: pan.x, y: pan.y + PAN_STEP };
    case 'ArrowDown':
      return { x: pan.x, y: pan.y - PAN_STEP };
    default:
      return null;
  }
}

/** Where a target rectangle sits in the frame at the given zoom, as percentages plus the pan in px. */
export function regionStyle(t: { x: number; y: number; width: number; height: number }, zoom: number, pan: Pan) {
  return {
    left: `calc(${(0.5 + (t.x - 0.5) * zoom) * 100}% + ${pan.x}px)`,
    top: `calc(${(0.5 + (t.y - 0.5) * zoom) * 100}% + ${pan.y}px)`,
    width: `${t.width * zoom * 100}%`,
    height: `${t.height * zoom * 100}%`,
  };
}
