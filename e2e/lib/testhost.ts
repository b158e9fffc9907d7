// Starts a program's test host on a free loopback port with its own data folder
// and parses its ready line: "listening http://127.0.0.1:PORT token=TOKEN".
import { spawn, type ChildProcess } from 'node:child_process';
import { rmSync } from 'node:fs';
import { createInterface } from 'node:readline';
import { freshDir, programPath } from './paths';
import { patience } from './patience';

export interface Testhost {
  url: string;
  port: number;
  token: string;
  dataDir: string;
  process: ChildProcess;
  // POST /invoke/<command>: the reply envelope {ok, value} or {ok, error}. A reply that
  // is bytes ({ok, bytes: token}) is fetched as the page's bridge fetches it, and its
  // value is a Uint8Array.
  invoke(command: string, args?: unknown): Promise<{ ok: boolean; value?: unknown; error?: unknown }>;
  // POST /test/dialogs: answers for the next dialogs (a path, or null to cancel).
  queueDialogAnswers(answers: unknown[]): Promise<void>;
  // GET /test/opened: what the opener and process start were asked to do.
  opened(): Promise<Array<Record<string, unknown>>>;
  stop(): Promise<void>;
}

export const READY_LINE = /^listening (http:\/\/127\.0\.0\.1:(\d+)) token=([0-9a-f]+)$/;

export interface StartOptions {
  // Run this copy of the executable instead of build/bin's (e.g. one laid in a
  // temporary folder beside stand-in programs).
  executable?: string;
  // A command that runs the executable (e.g. ['unshare', '-n'] for no network).
  wrap?: string[];
  // Start on this data folder (a restart on what an earlier host left); `stop` then
  // leaves it for the caller to remove.
  dataDir?: string;
}

export async function startTesthost(
  program: string,
  env: NodeJS.ProcessEnv = {},
  options: StartOptions = {},
): Promise<Testhost> {
  const dataDir = options.dataDir ?? freshDir(`${program}-data`);
  const argv = [...(options.wrap ?? []), options.executable ?? programPath(`${program}-testhost`), '--port', '0', '--data-dir', dataDir];
  const child = spawn(argv[0]!, argv.slice(1), {
    stdio: ['ignore', 'pipe', 'inherit'],
    env: { ...process.env, HOME: dataDir, XDG_DATA_HOME: dataDir, ...env },
  });
  const ready = await new Promise<RegExpMatchArray>((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`${program}-testhost did not report ready`)), patience(20_000));
    const lines = createInterface({ input: child.stdout! });
    lines.once('line', (line) => {
      clearTimeout(timer);
      const match = line.match(READY_LINE);
      if (match) resolve(match);
      else reject(new Error(`unexpected ready line: ${line}`));
    });
    child.once('exit', (code) => reject(new Error(`${program}-testhost exited with ${code}`)));
  });
  const [, url, port, token] = ready;
  const headers = { 'content-type': 'application/json', 'x-tolvar-token': token };
  return {
    url,
    port: Number(port),
    token,
    dataDir,
    process: child,
    async invoke(command, args = {}) {
      const response = await fetch(`${url}/invoke/${encodeURIComponent(command)}`, {
        method: 'POST',
        headers,
        body: JSON.stringify(args),
      });
      const reply = (await response.json()) as { ok: boolean; value?: unknown; error?: unknown; bytes?: unknown };
      if (!reply.ok || typeof reply.bytes !== 'string') return reply;
      const bytes = await fetch(`${url}/__tolvar/reply-bytes/${reply.bytes}`, { headers });
      if (!bytes.ok) throw new Error(`GET the bytes of ${command}: ${bytes.status}`);
      return { ok: true, value: new Uint8Array(await bytes.arrayBuffer()) };
    },
    async queueDialogAnswers(answers) {
      const response = await fetch(`${url}/test/dialogs`, { method: 'POST', headers, body: JSON.stringify({ answers }) });
      if (!response.ok) throw new Error(`POST /test/dialogs: ${response.status}`);
    },
    async opened() {
      return (await fetch(`${url}/test/opened`, { headers })).json();
    },
    async stop() {
      if (child.exitCode === null) {
        const exited = new Promise((resolve) => child.once('exit', resolve));
        child.kill('SIGTERM');
        await exited;
      }
      if (options.dataDir === undefined) rmSync(dataDir, { recursive: true, force: true });
    },
  };
}

// Points the page code of a unit test at a running test host: `window.__TOLVAR__`
// becomes a bridge whose calls go to `host` (its replies unwrapped as the window's
// bridge does), so the page's own command wrappers reach the real native side.
// `onCall` sees each command's name. `releaseTesthostBridge` takes it away again.
export function bridgeToTesthost(host: Testhost, onCall?: (command: string) => void): void {
  (globalThis as { window?: unknown }).window = {
    __TOLVAR__: {
      kind: 'testhost',
      async invoke(command: string, args: Record<string, unknown> = {}) {
        onCall?.(command);
        const reply = await host.invoke(command, args);
        if (reply.ok) return reply.value;
        throw reply.error;
      },
    },
  };
}

export function releaseTesthostBridge(): void {
  delete (globalThis as { window?: unknown }).window;
}
