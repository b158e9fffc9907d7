// assetdesk's test host driven with curl as a script in the page would drive it: the
// export write succeeds only to a path the save dialog answered, and only once; the
// register reader stays inside the clients folder.
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { freshDir } from '../lib/paths';
import { startTesthost, type Testhost } from '../lib/testhost';

let host: Testhost;
let outside: string;

// One POST with curl; answers the parsed reply envelope.
function curl(path: string, body: unknown): { ok: boolean; value?: unknown; error?: unknown } {
  const out = execFileSync('curl', [
    '--silent', '--show-error', '--max-time', '20',
    '-H', 'content-type: application/json', '-H', `x-tolvar-token: ${host.token}`,
    '--data-binary', JSON.stringify(body), `${host.url}${path}`,
  ], { encoding: 'utf8' });
  return out ? JSON.parse(out) : { ok: true };
}

const REFUSED = 'Cannot write file: the path was not chosen in a save dialog.';

beforeAll(async () => {
  host = await startTesthost('assetdesk');
  outside = freshDir('assetdesk-exports');
});

afterAll(async () => {
  await host?.stop();
  rmSync(outside, { recursive: true, force: true });
});

describe('assetdesk test host', () => {
  it('writes an export once, to the path the save dialog answered', () => {
    const chosen = join(outside, 'Fixed assets.xlsx');
    const other = join(outside, 'other.xlsx');
    const bytes = [80, 75, 3, 4, 20, 0];

    expect(curl('/invoke/write_binary_file', { path: chosen, bytes })).toEqual({ ok: false, error: REFUSED });
    expect(existsSync(chosen)).toBe(false);

    curl('/test/dialogs', { answers: [chosen] });
    expect(curl('/invoke/dialog:save', { options: { title: 'Export register', defaultPath: 'Fixed assets.xlsx' } })).toEqual({ ok: true, value: chosen });

    expect(curl('/invoke/write_binary_file', { path: other, bytes })).toEqual({ ok: false, error: REFUSED });
    expect(existsSync(other)).toBe(false);
    expect(curl('/invoke/write_binary_file', { path: chosen, bytes })).toEqual({ ok: true, value: null });
    expect([...readFileSync(chosen)]).toEqual(bytes);

    writeFileSync(chosen, 'kept');
    expect(curl('/invoke/write_binary_file', { path: chosen, bytes })).toEqual({ ok: false, error: REFUSED });
    expect(readFileSync(chosen, 'utf8')).toBe('kept');
  });

  it('reads registers only inside the clients folder', () => {
    const saved = curl('/invoke/save_app_config', { config: { theme: 'light', totalRegistersCreated: 0 } });
    expect(saved.ok).toBe(true);
    const config = join(host.dataDir, 'app_config.json');
    expect(existsSync(config)).toBe(true);
    expect(curl('/invoke/load_register', { path: config })).toEqual({ ok: false, error: 'Register path is outside the clients directory.' });

    const created = curl('/invoke/create_register', { companyName: 'Karoo Farms' });
    expect(created.ok).toBe(true);
    const loaded = curl('/invoke/load_register', { path: created.value });
    expect(loaded).toMatchObject({ ok: true, value: { status: 'ok', backupAvailable: false, backupPath: null } });
    expect(curl('/invoke/load_register', { path: join(host.dataDir, 'clients', 'gone.json') })).toEqual({
      ok: true,
      value: { status: 'corrupted', data: null, backupAvailable: false, backupPath: null },
    });
  });
});
