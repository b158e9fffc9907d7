// Every command of every program's test host (as `--describe` lists them) sent
// requests that make no sense: wrong types, NUL and other control characters, relative
// and absolute paths, huge and deeply nested values, missing keys and bodies that are
// not objects. No host ends, every reply is an envelope, a path holding a control
// character is never taken, a value that is no register is never stored, and nothing
// appears outside the host's data folder (neither in a folder the absolute paths name
// nor in the host's working folder, where relative paths land).
import { mkdirSync, readdirSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { freshDir } from '../lib/paths';
import { startTesthost, type Testhost } from '../lib/testhost';
import { describeNative } from './compare';
import { patience } from '../lib/patience';

const PROGRAMS = ['toolhub', 'leasedesk', 'scrubber', 'assetdesk', 'vatdesk', 'taxdesk'];

// Keys that name a file or folder.
const PATH_KEYS = new Set(['path', 'filename', 'registerPath']);

// Commands whose job is to make the folder they are given, wherever it is: scrubber's
// page makes its project folders with it (inside a folder the user picked).
const MAKES_WHAT_IT_IS_GIVEN = new Set(['scrubber create_dir_all']);

type Envelope = { ok: boolean; value?: unknown; error?: unknown };

// A value nested `depth` lists deep, as JSON text (too deep for JSON.stringify).
const DEEP = '__deeply_nested__';
const deeplyNested = (depth: number) => '['.repeat(depth) + '"bottom"' + ']'.repeat(depth);

// The values every key is given in turn; `control` marks those a path must refuse.
function badValues(outside: string): Array<{ name: string; value?: unknown; control?: boolean }> {
  return [
    { name: 'missing' },
    { name: 'null', value: null },
    { name: 'number', value: 5 },
    { name: 'negative', value: -1.5 },
    { name: 'flag', value: true },
    { name: 'list', value: [] },
    { name: 'object', value: {} },
    { name: 'text', value: 'text' },
    { name: 'NUL', value: `${outside}/project.json\u0000.evil`, control: true },
    { name: 'newline', value: `${outside}/a\nb.json`, control: true },
    { name: 'escape', value: '\u001b[2J.json', control: true },
    { name: 'relative', value: 'rel/dir/file.json' },
    { name: 'absolute', value: `${outside}/abs.json` },
    { name: 'parent', value: '../../escape.json' },
    { name: 'huge', value: 'x'.repeat(2 * 1024 * 1024) },
    { name: 'deep', value: DEEP },
  ];
}

// Every file and folder below `dir`.
function tree(dir: string): string[] {
  return readdirSync(dir, { recursive: true, encoding: 'utf8' }).sort();
}

async function raw(host: Testhost, command: string, body: string): Promise<Envelope> {
  const response = await fetch(`${host.url}/invoke/${encodeURIComponent(command)}`, {
    method: 'POST',
    headers: { 'content-type': 'application/json', 'x-tolvar-token': host.token },
    body,
  });
  return response.json() as Promise<Envelope>;
}

describe.each(PROGRAMS)('%s', (program) => {
  it(
    'takes every bad request of every command without ending, a false success or a stray file',
    async () => {
      const outside = freshDir(`${program}-outside`);
      const cwd = freshDir(`${program}-cwd`);
      mkdirSync(join(outside, 'kept'));
      // The host runs in a working folder of its own, so a relative path lands there.
      const host = await startTesthost(program, { TOLVAR_SWEEP_CWD: cwd }, { wrap: ['sh', '-c', 'cd "$TOLVAR_SWEEP_CWD" && exec "$@"', 'sh'] });
      const problems: string[] = [];
      try {
        const { commands } = describeNative(program);
        expect(commands.length).toBeGreaterThan(0);
        for (const command of commands) {
          const plain: Record<string, unknown> = Object.fromEntries(command.keys.map((k) => [k, 'x']));
          const requests: Array<{ label: string; body: string; control: boolean; pathKey: string | null }> = [
            { label: 'no body', body: '', control: false, pathKey: null },
            { label: 'list body', body: '[]', control: false, pathKey: null },
            { label: 'text body', body: '"text"', control: false, pathKey: null },
            { label: 'broken body', body: '{"a":', control: false, pathKey: null },
          ];
          for (const key of command.keys) {
            for (const bad of badValues(outside)) {
              const args = { ...plain };
              if (bad.name === 'missing') delete args[key];
              else args[key] = bad.value;
              const body = JSON.stringify(args).replace(`"${DEEP}"`, deeplyNested(20_000));
              requests.push({ label: `${key}=${bad.name}`, body, control: bad.control === true, pathKey: PATH_KEYS.has(key) ? key : null });
            }
          }
          for (const request of requests) {
            const reply = await raw(host, command.name, request.body);
            const where = `${command.name} ${request.label}`;
            if (typeof reply?.ok !== 'boolean') problems.push(`${where}: no envelope`);
            // A path holding a control character is never taken (path_exists answers no).
            if (request.control && request.pathKey && reply.ok && reply.value !== false) {
              problems.push(`${where}: taken (${JSON.stringify(reply.value)?.slice(0, 80)})`);
            }
            if (host.process.exitCode !== null || host.process.signalCode !== null) {
              problems.push(`${where}: the host ended`);
              break;
            }
          }
          if (host.process.exitCode !== null) break;
          // Nothing appeared outside the host's data folder.
          const stray = [...tree(outside).filter((n) => n !== 'kept'), ...tree(cwd)];
          if (stray.length > 0 && !MAKES_WHAT_IT_IS_GIVEN.has(`${program} ${command.name}`)) {
            problems.push(`${command.name}: wrote ${stray.join(', ')}`);
          }
          for (const name of readdirSync(outside)) if (name !== 'kept') rmSync(join(outside, name), { recursive: true, force: true });
          for (const name of readdirSync(cwd)) rmSync(join(cwd, name), { recursive: true, force: true });
        }
        // The host still answers.
        const alive = await raw(host, commands[0]!.name, '{}');
        expect(typeof alive.ok).toBe('boolean');
      } finally {
        await host.stop();
        rmSync(outside, { recursive: true, force: true });
        rmSync(cwd, { recursive: true, force: true });
      }
      expect(problems).toEqual([]);
    },
    patience(600_000),
  );
});

// Values that are no register are refused, whatever the path.
describe('assetdesk', () => {
  it('never stores a value that is not a register', async () => {
    const host = await startTesthost('assetdesk');
    try {
      const created = await host.invoke('create_register', { companyName: 'Sweep Co' });
      expect(created.ok).toBe(true);
      const path = created.value as string;
      for (const data of [null, 5, 'text', [], [1, 2], true]) {
        const saved = await host.invoke('save_register', { path, data });
        const backed = await host.invoke('backup_active_register', { filename: 'Sweep Co.json', data });
        expect([JSON.stringify(data), saved.ok, backed.ok]).toEqual([JSON.stringify(data), false, false]);
      }
      const loaded = await host.invoke('load_register', { path });
      expect(loaded).toMatchObject({ ok: true, value: { status: 'ok' } });
    } finally {
      await host.stop();
    }
  });
});
