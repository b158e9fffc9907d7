// Mounting a program's page inside the crash screen: every program's entry calls
// mountProgram with its crash screen's texts and its application element; the boundary
// is the first element inside the root. No program passes reloadApplication.
import { StrictMode, type ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { CrashBoundary, type CrashBoundaryProps } from './CrashBoundary.tsx';

/** A program's crash screen: the name it reports and its secondary button, if any. */
export interface CrashMount {
  toolName: string;
  /** Label of the secondary button, when the program has one. */
  secondaryLabel?: string;
}

/** The CrashBoundary properties of a program; `onSecondarySelect` only where the program gives a handler. */
export function crashBoundaryProps(mount: CrashMount, onSecondarySelect?: () => void): Omit<CrashBoundaryProps, 'children'> {
  if (mount.secondaryLabel === undefined) return { toolName: mount.toolName };
  return {
    toolName: mount.toolName,
    secondaryAction: onSecondarySelect
      ? { label: mount.secondaryLabel, onSelect: onSecondarySelect }
      : { label: mount.secondaryLabel },
  };
}

export interface MountOptions {
  /** The element to draw into; by default the element with the id "root". */
  container?: Element;
  onSecondarySelect?: () => void;
}

/** Test seam of the browser and window tests: when the page's global
 * `__TOLVAR_CRASH_PROBE__` holds a text before the page draws (set by a test's init
 * script), a component inside the boundary throws an Error with that message while
 * rendering, so the real crash screen can be checked in a real program. Nothing in the
 * programs sets it. */
export const CRASH_PROBE_GLOBAL = '__TOLVAR_CRASH_PROBE__';

function CrashProbe(): null {
  const probe = (globalThis as Record<string, unknown>)[CRASH_PROBE_GLOBAL];
  if (typeof probe === 'string') throw new Error(probe);
  return null;
}

/** Asks for the embedded face the page's body is set in, before anything is drawn. The
 * web view holds a page's first paint while a face its layout has just asked for still
 * loads (when the screen has little text, as a status line), and a face asked for only
 * at that layout comes in after it; asked for here, it has usually come in by then. */
export function loadBodyFace(): void {
  const fonts = document.fonts as FontFaceSet | undefined;
  if (typeof fonts?.load !== 'function') return;
  const body = getComputedStyle(document.body);
  fonts.load(`${body.fontStyle} ${body.fontWeight} 16px ${body.fontFamily}`).catch(() => undefined);
}

/** Draws a program's page inside its crash boundary and returns the React root. */
export function mountProgram(mount: CrashMount, app: ReactNode, options: MountOptions = {}): Root {
  const container = options.container ?? document.getElementById('root');
  if (!container) throw new Error('The page has no root element.');
  loadBodyFace();
  const root = createRoot(container);
  root.render(
    <StrictMode>
      <CrashBoundary {...crashBoundaryProps(mount, options.onSecondarySelect)}>
        <CrashProbe />
        {app}
      </CrashBoundary>
    </StrictMode>,
  );
  return root;
}
