// scrubber's test host: the page in Chromium under the program's policy, and the
// vault commands on the task pool (a costly vault is refused at once; an open does
// not hold the other commands up).
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { outputOf } from '../lib/childOutput';
import { startTesthost, type Testhost } from '../lib/testhost';
import { patience } from '../lib/patience';

const POLICY =
  "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; connect-src 'self'";
const INTEROP = resolve(__dirname, '../../apps/scrubber/tests/vault/vault_interop.py');

let host: Testhost;
beforeAll(async () => {
  host = await startTesthost('scrubber');
});
afterAll(async () => {
  await host?.stop();
});

describe('scrubber page', () => {
  let browser: Browser;
  beforeAll(async () => {
    browser = await launchChromium();
  });
  afterAll(async () => {
    await browser?.close();
  });

  it('is titled Tolvar Scrubber, served under its policy, and runs its script', async () => {
    const page = await browser.context.newPage();
    const violations: string[] = [];
    page.on('console', (message) => {
      if (/Content Security Policy/i.test(message.text())) violations.push(message.text());
    });
    const response = await page.goto(host.url + '/');
    // The shell adds the hash of each inline script it serves (the test host's bridge).
    const served = response?.headers()['content-security-policy'] ?? '';
    expect(served.replace(/ 'sha256-[A-Za-z0-9+/=]+'/g, '')).toBe(POLICY);
    await expect(page.title()).resolves.toBe('Tolvar Scrubber');
    await expect(page.getByRole('heading', { level: 1 }).textContent()).resolves.toBe('Tolvar Scrubber');
    // An inline script is refused by the policy.
    const ran = await page.evaluate(() => {
      const script = document.createElement('script');
      script.textContent = 'window.__inlineRan = true';
      document.head.appendChild(script);
      return (window as unknown as { __inlineRan?: boolean }).__inlineRan === true;
    });
    expect(ran).toBe(false);
    expect(violations.length).toBeGreaterThan(0);
    await page.close();
  });
});

describe('vault commands', () => {
  it('refuses a vault asking 4,294,967,295 KiB within a second', async () => {
    const sealed = await host.invoke('vault_seal', { passphrase: 'pw', plaintext: '{}' });
    expect(sealed.ok).toBe(true);
    const costly = JSON.stringify({ ...JSON.parse(sealed.value as string), m_cost_kib: 4294967295 }, null, 2);
    const started = performance.now();
    const opened = await host.invoke('vault_open', { passphrase: 'pw', vaultJson: costly });
    const took = performance.now() - started;
    expect(opened).toEqual({
      ok: false,
      error: 'KDF params: Memory cost is too large (4294967295 KiB; at most 1048576 KiB)',
    });
    // Refused from the parameters alone, before any key derivation starts.
    expect(took).toBeLessThan(patience(1000));
  });

  it('seals a vault text past 64 MiB and writes the sealed text (the places of a million-cell ledger)', async () => {
    const place = '{"file":"Debtors ledger.xlsx","sheet":"Ledger","cell":"B100000","kind":"cell"},';
    const plaintext = `{"vaultVersion":1,"locations":[${place.repeat(Math.ceil((66 * 2 ** 20) / place.length))}null]}`;
    expect(plaintext.length).toBeGreaterThan(64 * 2 ** 20);
    const sealed = await host.invoke('vault_seal', { passphrase: 'pw', plaintext });
    expect(sealed.ok, String(sealed.error)).toBe(true);
    expect((sealed.value as string).length).toBeGreaterThan(64 * 2 ** 20);
    const root = mkdtempSync(join(tmpdir(), 'scrubber-large-vault-'));
    try {
      mkdirSync(join(root, '.tolvar-sanitizer'));
      const path = join(root, '.tolvar-sanitizer', 'vault.enc.json');
      expect(await host.invoke('write_text_file', { path, contents: sealed.value, overwrite: false })).toEqual({ ok: true, value: null });
      expect(readFileSync(path, 'utf8') === sealed.value).toBe(true);
    } finally {
      rmSync(root, { recursive: true, force: true });
    }
  }, patience(240_000));

  it('keeps answering app_version while a vault opens', async () => {
    // A vault costlier than the program's own (128 MiB, 3 passes) from the independent
    // writer, so the open lasts a while.
    const plaintext = '{"vaultVersion":1}';
    const vaultJson = await outputOf('python3', [INTEROP, 'seal', 'pass phrase', '131072', '3', '1', '16'], { input: plaintext });
    let opening = true;
    const started = performance.now();
    let openTook = 0;
    const open = host.invoke('vault_open', { passphrase: 'pass phrase', vaultJson }).finally(() => {
      opening = false;
      openTook = performance.now() - started;
    });
    const gaps: number[] = [];
    let last = performance.now();
    while (opening) {
      const reply = await host.invoke('app_version');
      expect(reply).toEqual({ ok: true, value: '0.2.1' });
      const now = performance.now();
      if (opening) gaps.push(now - last);
      last = now;
    }
    await expect(open).resolves.toEqual({ ok: true, value: plaintext });
    // An open that held the commands up would show as one gap as long as the key
    // derivation itself, and few answers. How short each gap is belongs to the
    // machine's load (bench/scrubber-vault prints the figures): the test asks only
    // that answers keep coming and no gap comes near the open's own length. Half of it
    // leaves room for one pause of a machine busy elsewhere (148 ms during a 490 ms open
    // on two loaded cores), which a quarter did not.
    gaps.sort((a, b) => a - b);
    const longest = gaps[gaps.length - 1]!;
    expect(gaps.length).toBeGreaterThan(20);
    expect(longest, JSON.stringify({ longest, openTook, answers: gaps.length })).toBeLessThan(openTook / 2);
  }, patience(60_000));
});
