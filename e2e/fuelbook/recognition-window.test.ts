// The shipped handwriting model in fuelbook's real window (WebKitGTK under Xvfb, one
// WebAssembly thread): a probe in the program's own page hands printed crops to the
// recognition worker of the program's build, which fetches, checks and loads the model
// over the app scheme and reads each crop exactly.
import { readdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { build as bundle } from 'esbuild';
import { describe, expect, it } from 'vitest';
import { freshDir } from '../lib/paths';
import { patience } from '../lib/patience';
import { probeReports } from '../lib/window';
import { startWindow } from '../lib/window';
import { servedUrls } from './support/servedUrls';

const root = resolve(__dirname, '../..');

async function probeScript(workerUrl: string): Promise<string> {
  const script = (
    await bundle({
      entryPoints: [join(__dirname, 'support/printedCropsWindowProbe.ts')], bundle: true, write: false, format: 'iife',
      globalName: 'printedCrops', target: 'es2022', alias: { '@tolvar/web': join(root, 'shared/web/src') }, logLevel: 'error',
      plugins: [servedUrls],
    })
  ).outputFiles[0]!.text;
  const crops = [
    { key: '1:1:date', text: '2026', charClass: 'numeric' },
    { key: '1:1:assetCode', text: 'TR01', charClass: 'code' },
    { key: '1:1:litres', text: '450', charClass: 'numeric' },
  ];
  return `${script}
printedCrops.readPrinted(${JSON.stringify(workerUrl)}, ${JSON.stringify(crops)}).then(
  (texts) => alert(JSON.stringify({ stage: 'read', texts })),
  (error) => alert(JSON.stringify({ stage: 'failed', error: String((error && error.stack) || error) })));
`;
}

describe('the shipped model in the window', () => {
  it('reads printed "2026", "TR01" and "450" exactly', async () => {
    const worker = readdirSync(join(root, 'apps/fuelbook/web/dist/assets')).find((f) => /^recognitionWorker-.*\.js$/.test(f));
    expect(worker, 'the page build has its recognition worker').toBeDefined();
    const dir = freshDir('fuelbook-recognition-window');
    const probe = join(dir, 'probe.js');
    writeFileSync(probe, await probeScript(`/assets/${worker}`));
    const record = join(dir, 'record.jsonl');
    const run = await startWindow('fuelbook', { env: { TOLVAR_TEST_PAGE_SCRIPT: probe, TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: '[]' } });
    try {
      await run.waitForFile(run.readyFile, 90_000);
      const until = Date.now() + patience(240_000);
      let report = probeReports(record)[0];
      while (!report && Date.now() < until) {
        await new Promise((r) => setTimeout(r, 250));
        report = probeReports(record)[0];
      }
      expect(report, 'the probe reported').toBeDefined();
      expect(report).toEqual({ stage: 'read', texts: ['2026', 'TR01', '450'] });
    } finally {
      await run.stop();
    }
  }, patience(360_000));
});
