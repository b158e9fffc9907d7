// What one long text costs the page's renderers on its way through the test host's
// bridge: the text of 200,000 warnings as the detailed report writes them (about 58
// million characters), built in the page and then kept ("none"), written by one
// `write_text_file` ("whole"), or written in pieces of 8 million characters to as many
// files ("pieces"). Each in a fresh browser; the renderers' peak resident memory from
// /proc, beside the reading before the step and the machine's load.
// Usage: npx vite-node bench/scrubber-export/bridgeText.ts   (after ./tolvar build)
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchChromium } from '../../e2e/lib/chromium.ts';
import { startTesthost } from '../../e2e/lib/testhost.ts';
import { gib, withPeakMemory } from '../scrubber-scan/pageMemory.ts';

const PIECE = 8_000_000;
const host = await startTesthost('scrubber');
const root = mkdtempSync(join(tmpdir(), 'scrubber-bridge-text-'));
// Inside a project's private folder: the only place the write command takes such a file.
const folder = join(root, '.tolvar-sanitizer', 'runs');
mkdirSync(folder, { recursive: true });
try {
  for (const mode of ['none', 'whole', 'pieces'] as const) {
    const browser = await launchChromium();
    try {
      const page = await browser.context.newPage();
      await page.goto(host.url + '/');
      const measured = await withPeakMemory(() =>
        page.evaluate(
          async ({ path, mode, piece }) => {
            const warnings = Array.from({ length: 200_000 }, (_, i) => ({
              code: 'numeric-cell-replaced',
              fileName: 'ledger.xlsx',
              sheet: 'Ledger',
              cell: `H${i}`,
              message: `Numeric cell Ledger!H${i} was replaced with BankAccount-0002. Formulas that referenced this number will no longer calculate from it.`,
            }));
            const text = JSON.stringify({ warnings }, null, 2);
            const bridge = (window as unknown as { __TOLVAR__: { invoke(c: string, a: object): Promise<unknown> } }).__TOLVAR__;
            const started = performance.now();
            if (mode === 'whole') await bridge.invoke('write_text_file', { path, contents: text, overwrite: false });
            if (mode === 'pieces') {
              for (let at = 0, n = 0; at < text.length; at += piece, n++) {
                await bridge.invoke('write_text_file', { path: `${path}.${n}`, contents: text.slice(at, at + piece), overwrite: false });
              }
            }
            return { chars: text.length, seconds: (performance.now() - started) / 1000 };
          },
          { path: join(folder, `${mode}.json`), mode, piece: PIECE },
        ),
      );
      const { chars, seconds } = measured.result;
      console.log(
        `${mode.padEnd(7)} ${chars.toLocaleString('en-ZA')} characters, sent in ${seconds.toFixed(1)} s: renderers ${gib(measured.samples[0]!.bytes)} before, peak ${gib(measured.peakBytes)}`,
      );
    } finally {
      await browser.close();
    }
  }
  console.log(`machine: ${execFileSync('uptime').toString().trim()}`);
} finally {
  await host.stop();
  rmSync(root, { recursive: true, force: true });
}
