// The small "ready" mark beside a program's title, one of fourteen drawings, a new one at
// each start of the program (pickLoaderVariant); the drawings are in loadingDrawings.tsx.
// They and their animation library (a third of a small program's entry script) load
// apart from the entry, so the first screen is drawn without waiting for them; until they
// are in, an empty box of the mark's height holds its place.
import { Suspense, useState, type CSSProperties } from 'react';
import { laterComponent } from './laterComponent.ts';
import { pickLoaderVariant } from './loaderVariant.ts';

export interface LoadingIndicatorProps {
  variant?: string;
  size?: number;
  speed?: number;
  label?: string;
  className?: string;
}

const drawings = laterComponent(() => import('./loadingDrawings.tsx').then((module) => module.LoadingDrawing));

/** Fetches the drawings ahead: a mark drawn after this has resolved shows its drawing at once. */
export const loadLoadingDrawings = drawings.load;

export function LoadingIndicator({ variant = 'spinner', size = 32, speed = 1, label = 'Loading', className }: LoadingIndicatorProps) {
  return (
    <span
      role="status"
      aria-label={label}
      data-variant={variant}
      className={['inline-flex items-center justify-center text-current', className].filter(Boolean).join(' ')}
    >
      <Suspense fallback={<span aria-hidden="true" style={{ display: 'block', width: size, height: size }} />}>
        <drawings.Component variant={variant} size={size} speed={speed} />
      </Suspense>
      <span style={visuallyHidden}>{label}</span>
    </span>
  );
}

// The variant of this start for a storage key, picked once when the component mounts.
export function useLoaderVariant(key: string): string {
  const [variant] = useState(() => pickLoaderVariant(key));
  return variant;
}

const visuallyHidden: CSSProperties = {
  position: 'absolute',
  width: 1,
  height: 1,
  padding: 0,
  margin: -1,
  overflow: 'hidden',
  clip: 'rect(0, 0, 0, 0)',
  whiteSpace: 'nowrap',
  border: 0,
};
