// A small rounded label in one of the palette's tones.
import type { ReactNode } from 'react';

export type Tone = 'green' | 'amber' | 'red' | 'grey' | 'navy';

export function Badge({ tone, children }: { tone: Tone; children: ReactNode }) {
  return <span className={`sc-badge sc-badge--${tone}`}>{children}</span>;
}
