// A boxed message in a tone: information, warning, error or success.
import type { ReactNode } from 'react';

export type NoticeTone = 'info' | 'warning' | 'error' | 'success';

export function Notice({ tone, children, testId }: { tone: NoticeTone; children: ReactNode; testId?: string }) {
  return (
    <div className={`sc-notice sc-notice--${tone}`} role={tone === 'error' ? 'alert' : undefined} data-testid={testId}>
      {children}
    </div>
  );
}
