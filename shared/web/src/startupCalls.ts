// The calls a page sends at the very start of a run, each handed to its first taker. The
// page's index.html may send them while the page's script still loads (an inline script
// that keeps each reply under `window[key][command]`), so the native reads overlap the
// loading; where it could not, they leave as soon as `send` runs, before the first render.
// A later call of the same command asks again.
import { isDesktopShell } from './bridge.ts';

export interface StartupCalls<C extends string> {
  /** Sends the calls once, inside the desktop program only, or takes those index.html sent. */
  send(): void;
  /** The reply of the call sent at the start, the first time it is asked for; a new call after that, or when none was sent. */
  take(command: C): Promise<unknown>;
}

export function startupCalls<C extends string>(key: string, commands: readonly C[], call: (command: C) => Promise<unknown>): StartupCalls<C> {
  const sent = new Map<C, Promise<unknown>>();
  let started = false;
  const early = () => (window as unknown as Record<string, Partial<Record<C, Promise<unknown>>> | undefined>);
  return {
    send() {
      if (!isDesktopShell() || started) return;
      started = true;
      const fromPage = early()[key];
      early()[key] = undefined;
      for (const command of commands) {
        const reply = fromPage?.[command] ?? call(command);
        // A failure is its taker's to show; until taken it is no unhandled rejection.
        reply.catch(() => undefined);
        sent.set(command, reply);
      }
    },
    take(command) {
      const reply = sent.get(command);
      if (!reply) return call(command);
      sent.delete(command);
      return reply;
    },
  };
}

/** The commands an index.html inline script sends under `key`, in its order; null when it sends none. */
export function commandsSentBy(html: string, key: string): string[] | null {
  const script = [...html.matchAll(/<script>([\s\S]*?)<\/script>/g)].map((m) => m[1]!).find((s) => s.includes(key));
  const list = script?.match(/\[((?:'[a-z_0-9]+',?)+)\]/)?.[1];
  return list ? list.split(',').map((c) => c.slice(1, -1)) : null;
}
