// The session marker of the open register and the console diagnostics of a close or
// of a reload that lost an open register. The page always starts at the picker after
// a reload; the marker only feeds these diagnostics.
import type { ShellSession } from '../store/shellSession.ts';

export const SESSION_KEY = 'tolvar.adk.session.openRegisterPath.v1';
const STYLE = 'font-size:13px;font-weight:bold;color:#fff;background:#7f1d1d;padding:2px 6px';
const OWN_LINES = /sessionMarker|logRegisterClose|callerLines/;

type SessionStorageLike = Pick<Storage, 'getItem' | 'setItem' | 'removeItem'>;

function sessionStore(): SessionStorageLike | null {
  try {
    return typeof window === 'undefined' ? null : window.sessionStorage;
  } catch {
    return null;
  }
}

export function rememberOpenRegisterPath(path: string, storage = sessionStore()): void {
  if (!storage || !path) return;
  try {
    storage.setItem(SESSION_KEY, path);
  } catch {
    // Storage errors are ignored.
  }
}

export function forgetOpenRegisterPath(storage = sessionStore()): void {
  try {
    storage?.removeItem(SESSION_KEY);
  } catch {
    // Storage errors are ignored.
  }
}

export function openRegisterPathOfSession(storage = sessionStore()): string | null {
  try {
    const value = storage?.getItem(SESSION_KEY);
    return value && value.trim() ? value : null;
  } catch {
    return null;
  }
}

export function callerLines(stack: string | undefined): string[] {
  return (stack ?? '')
    .split('\n')
    .slice(1)
    .map((line) => line.trim())
    .filter((line) => line && !OWN_LINES.test(line))
    .slice(0, 4);
}

export function logRegisterClose(path: string | null, storage = sessionStore()) {
  const callers = callerLines(new Error().stack);
  forgetOpenRegisterPath(storage);
  console.warn('%c[ADK][register-close] closeRegister() CALLED — this is an in-app close, not a reload', STYLE);
  console.warn('[ADK][register-close] register path:', path ?? '(none)');
  console.warn('[ADK][register-close] called from:', callers.length ? callers.join('\n') : '(no stack available)');
  return { cause: 'close_register_called' as const, path, callers };
}

function navigationType(): string {
  try {
    const entry = performance.getEntriesByType('navigation')[0] as PerformanceNavigationTiming | undefined;
    return entry?.type ?? 'unknown';
  } catch {
    return 'unknown';
  }
}

export function detectReloadWithOpenRegister(storage = sessionStore()) {
  const path = openRegisterPathOfSession(storage);
  if (!path) return null;
  const navigation = navigationType();
  console.warn('%c[ADK][register-close] PAGE RELOADED with a register open — the register was lost, nothing closed it', STYLE);
  console.warn('[ADK][register-close] register path that was open:', path);
  console.warn(`[ADK][register-close] navigation type: ${navigation}; in a packaged build this cause cannot occur.`);
  return { cause: 'page_reload' as const, path, navigation };
}

/** After a reload the program always starts at the register picker. */
export function reopenAfterReload() {
  return { restore: false as const, reason: 'not_dev' as const };
}

export const SHELL_SESSION: ShellSession = {
  rememberOpenRegisterPath: (path) => rememberOpenRegisterPath(path),
  logRegisterClose: (path) => void logRegisterClose(path),
  detectReloadWithOpenRegister: () => void detectReloadWithOpenRegister(),
};
