// Places the numbered callout markers along the rails beside a screenshot so that they
// keep a readable gap and stay inside the rail, as near their targets as that allows.

export type MarkerPlacement = 'top-rail' | 'side-rail';

export const TOP_RAIL_TARGETS = new Set([
  'sample-demo-indicator',
  'sample-demo-return',
  'header-guide',
  'period-selector',
  'guide-close',
]);

/** Where a callout without an explicit placement stands: on the top rail when its target is
 *  one of the program's top-rail targets (the common set unless a program names its own). */
export function defaultMarkerPlacement(targetId: string, topRailTargets: ReadonlySet<string> = TOP_RAIL_TARGETS): MarkerPlacement {
  return topRailTargets.has(targetId) ? 'top-rail' : 'side-rail';
}

export interface MarkerRequest {
  key: string;
  placement: MarkerPlacement;
  /** The target's rectangle as fractions of the image, or null when the screenshot lacks it. */
  target: { x: number; y: number; width: number; height: number } | null;
}

const LOW = 0.06;
const HIGH = 0.94;
const GAP: Record<MarkerPlacement, number> = { 'top-rail': 0.08, 'side-rail': 0.12 };

function layoutRail(desired: number[], gap: number): number[] {
  const pos = desired.map((d, i) => Math.min(HIGH, Math.max(d, i === 0 ? LOW : desired[i - 1] + gap)));
  for (let i = 1; i < pos.length; i++) pos[i] = Math.max(pos[i], pos[i - 1] + gap);
  const last = pos.length - 1;
  if (last >= 0 && pos[last] > HIGH) {
    pos[last] = HIGH;
    for (let i = last - 1; i >= 0; i--) pos[i] = Math.min(pos[i], pos[i + 1] - gap);
  }
  if (pos.length > 0 && pos[0] < LOW) {
    const shift = LOW - pos[0];
    for (let i = 0; i < pos.length; i++) pos[i] += shift;
  }
  return pos;
}

/** Returns each marker's position along its rail (a fraction of the rail's length), by key. */
export function layoutCalloutMarkers(markers: MarkerRequest[]): Map<string, number> {
  const out = new Map<string, number>();
  for (const placement of ['top-rail', 'side-rail'] as const) {
    const rail = markers
      .filter((m) => m.placement === placement)
      .map((m) => {
        const t = m.target;
        const centre = !t ? 0.5 : placement === 'top-rail' ? t.x + t.width / 2 : t.y + t.height / 2;
        return { key: m.key, centre };
      })
      .sort((a, b) => a.centre - b.centre);
    const positions = layoutRail(
      rail.map((r) => r.centre),
      GAP[placement],
    );
    rail.forEach((r, i) => out.set(r.key, positions[i]));
  }
  return out;
}
