// The boxed hint of the screens: an information icon, an optional title and the text.
import type { ReactNode } from 'react';
import { InfoIcon } from './icons.tsx';

export function HelperPanel({ title, children }: { title?: ReactNode; children?: ReactNode }) {
  return (
    <div className="helper-panel flex gap-3">
      <span className="mt-0.5 shrink-0 text-signal-deep">
        <InfoIcon />
      </span>
      <div className="min-w-0">
        {title ? <p className="font-semibold text-ink">{title}</p> : null}
        {children}
      </div>
    </div>
  );
}
