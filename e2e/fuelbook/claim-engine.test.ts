// The claim engine in the two other JavaScript engines the program meets: Chromium on
// the test host's page and the real window's web view under Xvfb. Both must write the
// canonical texts every stored review is compared through exactly as Node does; and a
// worked claim written to a company document through the test host must give the page
// the same claim summary, VAT201 review state and next action as Node gets from the
// file on disk.
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { build } from 'esbuild';
import { serveStoreFrame } from './support/storeFramePage';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { canonicalGoldens } from '../../apps/fuelbook/web/src/lib/claim/testing/canonicalGoldens';
import { claimDigest } from '../../apps/fuelbook/web/src/lib/claim/testing/claimProbe';
import { claimScenario } from '../../apps/fuelbook/web/src/lib/claim/testing/claimScenario';
import { launchChromium, type Browser } from '../lib/chromium';
import { freshDir } from '../lib/paths';
import { startTesthost } from '../lib/testhost';
import { startWindow } from '../lib/window';
import { patience } from '../lib/patience';

const NOW = '2026-04-03T08:00:00.000Z';
const GOLDEN = canonicalGoldens().map((g) => g.text);
let probe: string;
let browser: Browser;

beforeAll(async () => {
  const output = await build({
    entryPoints: [resolve(__dirname, '../../apps/fuelbook/web/src/lib/claim/testing/claimProbe.ts')],
    bundle: true, write: false, format: 'iife', globalName: 'fuelbookClaimProbe', target: 'es2022',
  });
  probe = output.outputFiles[0].text;
  browser = await launchChromium();
}, patience(120_000));
afterAll(async () => {
  await browser?.close();
});

describe('claim engine in Chromium', () => {
  it('writes the golden canonical texts, and computes the stored claim as Node does', async () => {
    const host = await startTesthost('fuelbook');
    const page = await browser.context.newPage();
    try {
      await serveStoreFrame(page);
      await page.goto(host.url);
      await page.getByLabel('Business name').waitFor();
      const workspace = (await host.invoke('load_diesel_workspace')).value as { workspace: { activeEntityId: string; revision: number } };
      const entityId = workspace.workspace.activeEntityId;
      const saved = await host.invoke('save_diesel_document', {
        entityId, expectedWorkspaceRevision: workspace.workspace.revision, allowUnregisteredEntity: false, document: claimScenario(),
      });
      expect(saved.ok).toBe(true);

      // Evaluated code keeps its own var scope: the probe is handed to the page's globals.
      await page.evaluate(`${probe}\nglobalThis.fuelbookClaimProbe = fuelbookClaimProbe;`);
      expect(await page.evaluate(() => (globalThis as any).fuelbookClaimProbe.goldenTexts())).toEqual(GOLDEN);
      const inPage = await page.evaluate(async ({ id, now }) => {
        const reply = await (window as any).__TOLVAR__.invoke('load_diesel_document', { entityId: id });
        return (globalThis as any).fuelbookClaimProbe.claimDigest(reply.document, now);
      }, { id: entityId, now: NOW });
      const file = join(host.dataDir, 'entities', entityId, 'document.json');
      const inNode = claimDigest(JSON.parse(readFileSync(file, 'utf8')), NOW);
      expect(inPage).toBe(inNode);
      const digest = JSON.parse(inNode);
      expect(digest.summary).toMatchObject({ eligibleLitres: 1294.567, refundRate: 0.3913, estimatedRefundAmount: 506.56, claimReadinessStatus: 'Ready' });
      expect(digest.vat201.status).toBe('reviewed_current');
      expect(digest.next.action.id).toBe('final-export');
    } finally {
      await page.close();
      await host.stop();
    }
  }, patience(120_000));
});

describe('claim engine in the window', () => {
  it('writes the golden canonical texts in the real web view', async () => {
    const dir = freshDir('fuelbook-claim-window');
    const script = join(dir, 'probe.js');
    writeFileSync(script, `${probe}\nalert(JSON.stringify(fuelbookClaimProbe.goldenTexts()));\n`);
    const record = join(dir, 'record.jsonl');
    const run = await startWindow('fuelbook', { dir, env: { TOLVAR_TEST_PAGE_SCRIPT: script, TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: '[]' } });
    try {
      const messages = () =>
        existsSync(record) ? readFileSync(record, 'utf8').trim().split('\n').filter(Boolean).map((l) => JSON.parse(l)).filter((e) => e.kind === 'message') : [];
      await expect.poll(() => messages().length, { timeout: patience(90_000) }).toBeGreaterThan(0);
      expect(JSON.parse(String(messages()[0].message))).toEqual(GOLDEN);
    } finally {
      await run.stop();
    }
  }, patience(180_000));
});
