// The shell fixture's test host: the same page in Chromium, the HTTP contract
// (token, Host check, reply envelopes), and the test seams for dialogs and the opener.
import { spawnSync } from 'node:child_process';
import { request } from 'node:http';
import { connect } from 'node:net';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { freshDir, programPath } from '../lib/paths';
import { READY_LINE, startTesthost, type Testhost } from '../lib/testhost';
import { patience } from '../lib/patience';

type Check = { name: string; ok: boolean; detail: string };

let host: Testhost;
let browser: Browser;
beforeAll(async () => {
  [host, browser] = await Promise.all([startTesthost('shell-fixture'), launchChromium()]);
});
afterAll(async () => {
  await Promise.all([host?.stop(), browser?.close()]);
});

// A raw request, so the Host header can be anything.
function raw(method: string, path: string, headers: Record<string, string>, body = ''): Promise<{ status: number; body: string }> {
  return new Promise((resolve, reject) => {
    const req = request({ host: '127.0.0.1', port: host.port, method, path, headers }, (res) => {
      let text = '';
      res.on('data', (d) => (text += d));
      res.on('end', () => resolve({ status: res.statusCode ?? 0, body: text }));
    });
    req.on('error', reject);
    req.end(body);
  });
}

describe('shell test host', () => {
  it('runs the same page unchanged in Chromium', async () => {
    const saved = join(host.dataDir, 'saved.txt');
    await host.queueDialogAnswers([saved, null]);
    const page = await browser.context.newPage();
    await page.goto(host.url + '/');
    await page.waitForSelector('body[data-done]', { timeout: patience(30_000) });
    const checks = (await page.evaluate(() => window.__fixtureResults)) as Check[];
    expect(checks.filter((c) => !c.ok)).toEqual([]);
    expect(checks.length).toBeGreaterThanOrEqual(19);
    expect(readFileSync(saved, 'utf8')).toBe('saved by the fixture');
    // The report command wrote into the --data-dir folder.
    const report: Check[] = JSON.parse(readFileSync(join(host.dataDir, 'report.json'), 'utf8'));
    expect(report.map((c) => c.name)).toEqual(checks.map((c) => c.name));
    await page.close();
  });

  it('refuses requests without the token or with a foreign Host', async () => {
    const body = JSON.stringify({ text: 'x' });
    const hostHeader = `127.0.0.1:${host.port}`;
    const cases: Array<[string, Record<string, string>, number]> = [
      ['no token', { Host: hostHeader }, 403],
      ['wrong token', { Host: hostHeader, 'x-tolvar-token': host.token.replace(/.$/, (c) => (c === '0' ? '1' : '0')) }, 403],
      ['foreign host', { Host: `evil.example:${host.port}`, 'x-tolvar-token': host.token }, 403],
      ['foreign port', { Host: `127.0.0.1:1`, 'x-tolvar-token': host.token }, 403],
      ['localhost', { Host: `localhost:${host.port}`, 'x-tolvar-token': host.token }, 200],
      ['both right', { Host: hostHeader, 'x-tolvar-token': host.token }, 200],
    ];
    for (const [name, headers, status] of cases) {
      const reply = await raw('POST', '/invoke/echo', { ...headers, 'content-type': 'application/json' }, body);
      expect([name, reply.status]).toEqual([name, status]);
    }
    expect((await raw('GET', '/', { Host: `evil.example:${host.port}` })).status).toBe(403);
    expect((await raw('GET', '/test/opened', { Host: hostHeader })).status).toBe(403);
  });

  it('refuses a request without the token or with a foreign Host from its head, before any of a declared body', async () => {
    // The head alone is sent: a host that waited for (and held) the body would never answer.
    const headOnly = (head: string) =>
      new Promise<string>((resolve, reject) => {
        const socket = connect(host.port, '127.0.0.1', () => socket.write(head));
        let text = '';
        socket.on('data', (d) => (text += d.toString('utf8')));
        socket.on('end', () => resolve(text));
        socket.on('error', (e) => (text ? resolve(text) : reject(e)));
      });
    const hostHeader = `127.0.0.1:${host.port}`;
    const cases: Array<[string, string, string]> = [
      ['no token', `Host: ${hostHeader}\r\n`, 'Refused: missing or wrong token.'],
      ['wrong token', `Host: ${hostHeader}\r\nx-tolvar-token: ${'0'.repeat(host.token.length)}\r\n`, 'Refused: missing or wrong token.'],
      ['foreign host', `Host: evil.example:${host.port}\r\nx-tolvar-token: ${host.token}\r\n`, 'Refused: unexpected Host header.'],
    ];
    const replies = await Promise.all(
      cases.flatMap(([, headers]) =>
        [0, 1].map(() => headOnly(`POST /invoke/echo HTTP/1.1\r\n${headers}Content-Length: 60000000\r\n\r\n`)),
      ),
    );
    replies.forEach((reply, i) => {
      const [name, , sentence] = cases[Math.floor(i / 2)]!;
      expect([name, reply.split('\r\n')[0], reply.slice(reply.indexOf('\r\n\r\n') + 4)]).toEqual([
        name,
        'HTTP/1.1 403 Forbidden',
        sentence,
      ]);
    });
    expect(await host.invoke('echo', { text: 'still here' })).toEqual({ ok: true, value: { text: 'still here' } });
  });

  it('answers /invoke with exactly the envelope the page receives', async () => {
    expect(await host.invoke('echo', { text: 'é' })).toEqual({ ok: true, value: { text: 'é' } });
    expect(await host.invoke('fail_sentence')).toEqual({ ok: false, error: 'The fixture refused this on purpose.' });
    expect(await host.invoke('fail_object')).toEqual({
      ok: false,
      error: { code: 'fixtureRefused', message: 'The fixture refused this with an object.' },
    });
    expect(await host.invoke('forbidden')).toEqual({
      ok: false,
      error: "Command forbidden is not allowed by this program's permissions.",
    });
    expect(await host.invoke('add', { a: 1, b: 'two' })).toEqual({
      ok: false,
      error: "Invalid argument 'b' for command add: expected an integer from -9223372036854775808 to 9223372036854775807.",
    });
  });

  it('answers every call of bursts of hundreds at once, and keeps running', async () => {
    const burst = await startTesthost('shell-fixture');
    try {
      for (let round = 0; round < 5; round++) {
        const texts = Array.from({ length: 300 }, (_, i) => `call ${round}.${i}`);
        const replies = await Promise.allSettled(texts.map((text) => burst.invoke('echo', { text })));
        const refused = replies.flatMap((r) => (r.status === 'rejected' ? [String(r.reason?.cause?.code ?? r.reason)] : []));
        expect(refused).toEqual([]);
        expect(replies.map((r) => (r.status === 'fulfilled' ? r.value : null))).toEqual(texts.map((text) => ({ ok: true, value: { text } })));
      }
      expect(burst.process.exitCode).toBeNull();
      expect(burst.process.signalCode).toBeNull();
    } finally {
      await burst.stop();
    }
  });

  it("gives the page a reply's characters as UTF-8 decoding gives them, wherever its chunks break", async () => {
    const page = await browser.context.newPage();
    await page.goto(host.url + '/');
    // The page runs its own checks, dialogs among them; they end before this test goes
    // on, so none of them takes a dialog answer queued by a later test.
    await page.waitForSelector('body[data-done]', { timeout: patience(30_000) });
    // Several megabytes of one-, two-, three- and four-byte characters, in runs of
    // different lengths, so the reply's chunks break inside characters and runs.
    const pieces = ['plain ', 'é', '—', '–', '😀', 'R 1 234,56 ', 'ĉ€𝄞', '"quoted" \\ back'];
    let text = '';
    for (let i = 0; text.length < 1_000_000; i++) text += pieces[i % pieces.length]!.repeat(1 + (i % 7));
    const echoed = await page.evaluate((t) => (window as any).__TOLVAR__.invoke('echo', { text: t }), text);
    expect((echoed as { text: string }).text === text).toBe(true);

    // Bytes no UTF-8 writer gives: a stray continuation byte, sequences cut short by
    // ASCII or at the end of a string, and forms UTF-8 forbids, read as the browser's
    // own decoder of the whole text reads them (U+FFFD).
    const body = Buffer.concat([
      Buffer.from('{"ok":true,"value":{"a":"x'),
      Buffer.from([0x80]),
      Buffer.from('y","b":"'),
      Buffer.from([0xe2, 0x80]),
      Buffer.from('z","d":"'),
      // An encoded surrogate, an overlong slash and a point above U+10FFFF.
      Buffer.from([0xed, 0xa0, 0x80, 0x20, 0xc0, 0xaf, 0x20, 0xf4, 0x90, 0x80, 0x80]),
      Buffer.from('","c":"'),
      Buffer.from('—'.repeat(100_000)),
      Buffer.from([0xf0, 0x9f]),
      Buffer.from('"}}'),
    ]);
    await page.route('**/invoke/echo', (route) => route.fulfill({ status: 200, contentType: 'application/json', body }));
    const value = await page.evaluate(() => (window as any).__TOLVAR__.invoke('echo', { text: '' }));
    expect(value).toEqual(JSON.parse(new TextDecoder().decode(body)).value);
    expect((value as { a: string }).a).toBe('x\ufffdy');
    await page.close();
  });

  it('hands a bytes reply over once, by its token, to the page and to scripted callers alike', async () => {
    const MIB = 1048576;
    // pattern_bytes sends byte i as (i * 31 + (i >> 8)) mod 256.
    const pattern = (size: number) => Uint8Array.from({ length: size }, (_, i) => (i * 31 + Math.floor(i / 256)) & 255);
    const page = await browser.context.newPage();
    await page.goto(host.url + '/');
    await page.waitForSelector('body[data-done]', { timeout: patience(30_000) });
    const inPage = await page.evaluate(async (sizes) => {
      const out: Array<{ size: number; kind: string; differsAt: number }> = [];
      for (const size of sizes) {
        const bytes = (await (window as any).__TOLVAR__.invoke('pattern_bytes', { size })) as Uint8Array;
        let differsAt = bytes.length === size ? -1 : 0;
        for (let i = 0; i < size && differsAt < 0; i++) if (bytes[i] !== ((i * 31 + Math.floor(i / 256)) & 255)) differsAt = i;
        out.push({ size, kind: Object.prototype.toString.call(bytes), differsAt });
      }
      return out;
    }, [0, 1, 40 * MIB + 7]);
    expect(inPage).toEqual([0, 1, 40 * MIB + 7].map((size) => ({ size, kind: '[object Uint8Array]', differsAt: -1 })));
    await page.close();

    const scripted = await host.invoke('pattern_bytes', { size: 300_001 });
    expect(scripted.ok).toBe(true);
    expect(Buffer.from(scripted.value as Uint8Array).equals(Buffer.from(pattern(300_001)))).toBe(true);

    // The wire: the envelope names a token; its bytes need the host's token and are
    // served once; an unknown token finds nothing.
    const headers = { 'content-type': 'application/json', 'x-tolvar-token': host.token };
    const envelope = await (await fetch(`${host.url}/invoke/pattern_bytes`, { method: 'POST', headers, body: '{"size":1000}' })).json();
    expect(Object.keys(envelope)).toEqual(['ok', 'bytes', 'size']);
    expect(envelope.size).toBe(1000);
    const at = `/__tolvar/reply-bytes/${envelope.bytes as string}`;
    const hostHeader = `127.0.0.1:${host.port}`;
    expect((await raw('GET', at, { Host: hostHeader })).status).toBe(403);
    const first = await fetch(host.url + at, { headers });
    expect([first.status, first.headers.get('content-type')]).toEqual([200, 'application/octet-stream']);
    expect(Buffer.from(await first.arrayBuffer()).equals(Buffer.from(pattern(1000)))).toBe(true);
    for (const path of [at, `/__tolvar/reply-bytes/${'0'.repeat(64)}`, '/__tolvar/reply-bytes/']) {
      expect((await fetch(host.url + path, { headers })).status, path).toBe(404);
    }
  }, patience(120_000));

  it('gives queued dialog answers to async commands; null and an empty queue cancel', async () => {
    const target = join(host.dataDir, 'chosen.txt');
    await host.queueDialogAnswers([target, null, host.dataDir]);
    expect(await host.invoke('save_text', { contents: 'one', suggestedName: 'a.txt' })).toEqual({ ok: true, value: target });
    expect(readFileSync(target, 'utf8')).toBe('one');
    expect(await host.invoke('save_text', { contents: 'two', suggestedName: 'a.txt' })).toEqual({ ok: true, value: null });
    expect(await host.invoke('pick_folder')).toEqual({ ok: true, value: host.dataDir });
    expect(await host.invoke('save_text', { contents: 'three', suggestedName: 'a.txt' })).toEqual({ ok: true, value: null });
    expect(readFileSync(target, 'utf8')).toBe('one');
  });

  it('offers the declared dialogs and the opener to the page as commands', async () => {
    const csv = join(host.dataDir, 'out.csv');
    await host.queueDialogAnswers([csv, [csv, join(host.dataDir, 'b.csv')], false]);
    const options = { title: 'Save', defaultPath: 'out.csv', filters: [{ name: 'CSV', extensions: ['csv'] }] };
    expect(await host.invoke('dialog:save', { options })).toEqual({ ok: true, value: csv });
    expect(await host.invoke('dialog:open', { options: { multiple: true } })).toEqual({
      ok: true,
      value: [csv, join(host.dataDir, 'b.csv')],
    });
    expect(await host.invoke('dialog:confirm', { options: { message: 'Remove?' } })).toEqual({ ok: true, value: false });
    expect(await host.invoke('dialog:message', { options: { message: 'Saved.', kind: 'info' } })).toEqual({
      ok: true,
      value: null,
    });
    expect(await host.invoke('dialog:save', { options: { filters: 'csv' } })).toEqual({
      ok: false,
      error: "Invalid argument 'options' for command dialog:save: filters must be an array.",
    });
    expect(await host.invoke('opener:open', { url: 'https://example.org/help' })).toEqual({ ok: true, value: null });
    expect(await host.invoke('dialog:print', {})).toEqual({ ok: false, error: 'Command dialog:print not found.' });
    const opened = await host.opened();
    expect(opened).toEqual(
      expect.arrayContaining([
        expect.objectContaining({ kind: 'message', message: 'Saved.' }),
        { kind: 'open_url', url: 'https://example.org/help' },
      ]),
    );
  });

  it('lists what the opener and process start were asked to do, and refuses other addresses', async () => {
    const file = join(host.dataDir, 'shown.txt');
    writeFileSync(file, 'x');
    expect((await host.invoke('open_link', { url: 'mailto:desk@example.org' })).ok).toBe(true);
    expect((await host.invoke('reveal', { path: file })).ok).toBe(true);
    expect((await host.invoke('start_process', { program: '/usr/bin/true', args: ['a b'], workingDir: '/tmp' })).ok).toBe(true);
    for (const url of ['file:///etc/passwd', 'javascript:alert(1)', 'app://localhost/index.html', 'https:']) {
      expect(await host.invoke('open_link', { url })).toEqual({
        ok: false,
        error: 'Only http, https, mailto and tel addresses can be opened.',
      });
    }
    const opened = await host.opened();
    const acts = opened
      .filter((e) => ['open_url', 'show_in_folder', 'start_process'].includes(String(e.kind)))
      .filter((e) => e.url !== 'https://example.org/help');
    expect(acts).toEqual([
      { kind: 'open_url', url: 'mailto:desk@example.org' },
      { kind: 'show_in_folder', path: file },
      { kind: 'start_process', program: '/usr/bin/true', args: ['a b'], workingDir: '/tmp' },
    ]);
  });

  it('serves embedded files with their type and policy; unknown paths are not found', async () => {
    const page = await fetch(host.url + '/index.html');
    expect(page.headers.get('content-type')).toBe('text/html; charset=utf-8');
    const csp = page.headers.get('content-security-policy') ?? '';
    expect(csp).toContain("script-src 'self' 'wasm-unsafe-eval' 'sha256-");
    expect(csp).toContain("connect-src 'self'");
    expect(await page.text()).toContain(`'${host.token}'`);
    const wasm = await fetch(host.url + '/add.wasm');
    expect(wasm.headers.get('content-type')).toBe('application/wasm');
    expect(new Uint8Array(await wasm.arrayBuffer()).slice(0, 4)).toEqual(new Uint8Array([0, 0x61, 0x73, 0x6d]));
    for (const path of ['/unknown', '/INDEX.html', '/assets/', '/index.html.bak']) {
      expect([path, (await fetch(host.url + path)).status]).toEqual([path, 404]);
    }
  });

  it('ends with status 101 and the fixed text when the start-up hook fails', () => {
    const dir = freshDir('shell-start-up');
    const run = spawnSync(programPath('shell-fixture-testhost'), ['--port', '0', '--data-dir', dir], {
      env: { ...process.env, TOLVAR_FIXTURE_FAIL_START_UP: 'Cannot create backups directory: Permission denied' },
      encoding: 'utf8',
      timeout: patience(20_000),
    });
    expect(run.status).toBe(101);
    expect(run.stderr).toBe('start-up failed: Cannot create backups directory: Permission denied\n');
    expect(run.stdout).not.toMatch(READY_LINE);
  });
});
