// fuelbook's application: the open company's document store around the shell. The shell
// (onboarding, dashboard, menus and the claim checks they show) is a script of its own,
// fetched with the store's scripts once the opening status is drawn, so the first paint
// waits only for that status; should the document be in first, the status stays until
// the shell's script is in too.
import { Suspense, useEffect } from 'react';
import { afterFirstFrame } from '@tolvar/web/afterFirstFrame.ts';
import { laterComponent } from '@tolvar/web/laterComponent.ts';
import { DocumentProvider, OPENING } from '../providers/DocumentProvider.tsx';

const shell = laterComponent(() => import('./AppShell.tsx').then((m) => m.AppShell));

/** Fetches the shell's script after the frame that draws the opening status. */
function useShellAhead() {
  useEffect(() => afterFirstFrame(() => void shell.load().catch(() => undefined)), []);
}

export function FuelbookApp() {
  useShellAhead();
  return (
    <DocumentProvider>
      <Suspense fallback={<p className="fuel-frame__status">{OPENING}</p>}>
        <shell.Component />
      </Suspense>
    </DocumentProvider>
  );
}
