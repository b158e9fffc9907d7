// One exact figure of a review: a small label, the value in a monospaced face, an
// optional detail, and the value in red when it needs attention.
import type { ReactNode } from 'react';

export interface FigureTileProps {
  label: string;
  value: ReactNode;
  detail?: ReactNode;
  flagged?: boolean;
  guideTarget?: string;
}

export function FigureTile({ label, value, detail, flagged = false, guideTarget }: FigureTileProps) {
  return (
    <div className="border border-solid border-line bg-surface p-3" data-guide-target={guideTarget} data-figure={label}>
      <p className="text-xs text-muted">{label}</p>
      <p className={`mt-1 font-mono text-base ${flagged ? 'text-red-700' : 'text-ink'}`}>{value}</p>
      {detail ? <p className="mt-1 text-xs text-muted">{detail}</p> : null}
    </div>
  );
}
