// Replies that are bytes through the real window's bridge (Xvfb): kept natively under
// a one-time token, fetched by the page from the window's own scheme, and arriving as
// the same bytes; a token serves once, an unknown one nothing, and what a page left
// unfetched is gone once it reloads. The page's side runs in fixtures/reply-bytes.js
// and reports through an alert, which the window records.
import { join, resolve } from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { alertReport } from '../lib/pageReport';
import { freshDir } from '../lib/paths';
import { patience } from '../lib/patience';
import { startWindow, type WindowRun } from '../lib/window';

interface Report {
  error?: string;
  sizes: Array<{ size: number; ms: number; check: string }>;
  together: string[];
  envelope: { keys: string[]; ok: boolean; size: number; token: boolean };
  first: { status: number; check: string };
  again: number | string;
  unknown: number | string;
  refusal: unknown;
  texts: Array<{ keys: string[]; size: number | null; fetched: { status: number; same: boolean; again: number | string } | null; same: boolean }>;
  leftAfterReload: number | string;
  leftTextAfterReload: number | string;
  afterReload: string;
}

let run: WindowRun | undefined;
afterEach(async () => {
  await run?.stop();
  run = undefined;
});

const reportOf = (record: string) => alertReport<Report>(record, 'reply-bytes');

describe('bytes replies through the window', () => {
  it('arrive byte for byte, once per token, long reply texts too, and nothing outlives its page', async () => {
    const dir = freshDir('shell-reply-bytes');
    const record = join(dir, 'record.jsonl');
    run = await startWindow('shell-fixture', {
      dir,
      env: { TOLVAR_TEST_PAGE_SCRIPT: resolve(__dirname, 'fixtures/reply-bytes.js'), TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: '[]' },
    });
    await run.waitForFile(run.readyFile);
    await expect.poll(() => reportOf(record), { timeout: patience(180_000), interval: 500 }).toBeDefined();
    const report = reportOf(record)!;
    expect(report.error).toBeUndefined();

    // Empty, tiny and 40 MiB replies, alone and several at once, are the bytes sent.
    expect(report.sizes.map(({ size, check }) => [size, check])).toEqual([
      [0, 'identical'], [1, 'identical'], [255, 'identical'], [40 * 1048576 + 7, 'identical'],
    ]);
    expect(report.together).toEqual(['identical', 'identical', 'identical']);

    // The page is told only a token and the size; the token serves the bytes once.
    expect(report.envelope).toEqual({ keys: ['ok', 'bytes', 'size'], ok: true, size: 1000, token: true });
    expect(report.first).toEqual({ status: 200, check: 'identical' });
    expect(report.again).toBe(404);
    expect(report.unknown).toBe(404);
    // A refusal is an error as ever.
    expect(report.refusal).toBe('At most 256 MiB.');

    // A reply text of 1 MiB or more waits the same way, as the envelope's bytes, and
    // arrives as the same text; a shorter one comes in the answer.
    const [short, long] = report.texts;
    expect(short).toEqual({ keys: ['ok', 'value'], size: null, fetched: null, same: true });
    expect(long!.keys).toEqual(['ok', 'text', 'size']);
    expect(long!.size).toBeGreaterThan(3 * 1048576);
    expect(long!.fetched).toEqual({ status: 200, same: true, again: 404 });
    expect(long!.same).toBe(true);

    // Bytes the page never fetched are dropped when it reloads; the next page's calls work.
    expect(report.leftAfterReload).toBe(404);
    expect(report.leftTextAfterReload).toBe(404);
    expect(report.afterReload).toBe('identical');
  }, patience(240_000));
});
