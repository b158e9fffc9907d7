// Long argument texts through the real window's bridge (Xvfb): they cross the message
// handler in pieces and every command receives the text it would receive in one piece,
// in its place among the page's calls; a call left half sent by a reload leaves
// nothing behind. The page's side runs in fixtures/long-arguments.js and reports
// through an alert, which the window records.
import { join, resolve } from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { alertReport } from '../lib/pageReport';
import { freshDir } from '../lib/paths';
import { patience } from '../lib/patience';
import { startWindow, type WindowRun } from '../lib/window';

type Digest = { bytes: number; sha256: string };
interface Report {
  error?: string;
  ten: { want: Digest; worker: Digest; mainLoop: Digest };
  astral: Array<{ want: Digest; got: Digest }>;
  interleaved: { want: Digest[]; got: Digest[] };
  notesBeforeReload: string[];
  tooLong: unknown;
  halfSent: string[];
  staleRest: unknown;
  notesAfterReload: string[];
}

let run: WindowRun | undefined;
afterEach(async () => {
  await run?.stop();
  run = undefined;
});

const reportOf = (record: string) => alertReport<Report>(record, 'long-arguments');

describe('long arguments through the window', () => {
  it('arrive whole, in their place, within the limit, and a reload mid-call leaves nothing behind', async () => {
    const dir = freshDir('shell-long-arguments');
    const record = join(dir, 'record.jsonl');
    run = await startWindow('shell-fixture', {
      dir,
      env: { TOLVAR_TEST_PAGE_SCRIPT: resolve(__dirname, 'fixtures/long-arguments.js'), TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: '[]' },
    });
    await run.waitForFile(run.readyFile);
    await expect.poll(() => reportOf(record), { timeout: patience(240_000), interval: 500 }).toBeDefined();
    const report = reportOf(record)!;
    expect(report.error).toBeUndefined();

    // About 10 MB of mixed characters, byte for byte, on a worker and on the main loop.
    expect(report.ten.want.bytes).toBeGreaterThanOrEqual(10e6);
    expect(report.ten.worker).toEqual(report.ten.want);
    expect(report.ten.mainLoop).toEqual(report.ten.want);
    // Four-byte characters across the cuts, at both alignments.
    expect(report.astral).toHaveLength(2);
    for (const { want, got } of report.astral) expect(got).toEqual(want);

    // Long calls keep the place of their first piece among short ones.
    expect(report.interleaved.got).toEqual([report.interleaved.want[0], report.interleaved.want[1], report.interleaved.want[0]]);
    expect(report.notesBeforeReload).toEqual(['ten', 'A', 'b', 'C', 'd', 'e']);

    // The limit and its sentence are those of a text in one piece.
    const tooLong = 64 * 1024 * 1024 + JSON.stringify({ tag: 'huge', text: '' }).length;
    expect(report.tooLong).toBe(`Invalid arguments for command digest: ${tooLong} bytes, more than the 64 MiB a command accepts.`);

    // Two pieces taken, then the page reloaded: the call never ran, its last piece finds
    // no call, and a later main-loop call is not held behind it.
    expect(report.halfSent).toEqual(['', '']);
    expect(report.staleRest).toEqual({ ok: false, error: 'Invalid call: expected a command and its arguments.' });
    expect(report.notesAfterReload).toEqual(['ten', 'A', 'b', 'C', 'd', 'e', 'after reload']);
  }, patience(300_000));
});
