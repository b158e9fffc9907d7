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

/** Asks for every face the page's styles declare, before anything is drawn. At a first
 * layout that finds a face still loading, the web view looks up each fallback the font
 * stack names on the machine, one lookup per face and size, tens of milliseconds in
 * all, and it holds the first paint of a screen with little text (a status line) until
 * the face is in. Asked for here, the faces (a few small embedded files) are in by then. */
export function loadPageFaces(): void {
  const fonts = document.fonts as FontFaceSet | undefined;
  if (typeof fonts?.forEach !== 'function') return;
  fonts.forEach((face) => void face.load().catch(() => undefined));
}

/** Draws a program's page inside its crash boundary and returns the React root. */
export function mountProgram(mount: CrashMount, app: ReactNode, options: MountOptions = {}): Root {
  const container = options.container ?? document.getElementById('root');
  if (!container) throw new Error('The page has no root element.');
  loadPageFaces();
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
