// vatdesk's real window under Xvfb on a saved year of six returns with books for one
// period: the overview, a monthly period with its imported values, the annual paper and
// the SARS Account page, first in the default 1200 × 800 window, then in one resized to
// 1600 × 1000. The page moves on at a key (the probe clicks the page's own buttons); the
// test waits for each page to be drawn and settled and keeps its screenshot (in
// VATDESK_SHOTS when that names a folder).
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { createEmptyVat201Values, createVatClient, generateVatPeriods } from '../../apps/vatdesk/web/src/store/factories';
import { freshDir } from '../lib/paths';
import { startWindow, windowArea, xdotool, type WindowRun } from '../lib/window';
import { patience } from '../lib/patience';

// F6 opens the first period, F7 the annual paper, F8 the SARS Account page, F9 the
// overview again; each scrolls to the top first.
const PROBE = `
(() => {
  const button = (name) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim().startsWith(name));
  const back = () => button('← Back to Vatdesk overview')?.click();
  const later = (fn) => setTimeout(fn, 50);
  document.addEventListener('keydown', (event) => {
    const go = { F6: () => button('Open monthly working paper')?.click(), F7: () => button('Open annual reconciliation')?.click(), F8: () => button('Open SARS Account')?.click(), F9: () => {} }[event.key];
    if (!go) return;
    event.preventDefault();
    back();
    later(() => { go(); later(() => window.scrollTo(0, 0)); });
  });
})();
`;

/** Six imported returns of a two-monthly year; books for April only, R 515,00 apart from its Box 20. */
function savedYear(): string {
  const periods = generateVatPeriods(2026, 2, 'bi-monthly').map((period, index) => {
    const values = createEmptyVat201Values();
    Object.assign(values, {
      taxPeriod: period.periodCode, vatNumber: '4123456789', tradingName: 'Karoo Fresh Produce', standardRateSuppliesBox1: 100000,
      standardRateOutputTaxBox4: 15000, totalOutputTaxBox13: 15000, capitalGoodsInputBox14: 2000, otherGoodsInputBox15: 4000,
      totalInputTaxBox19: 6000, vatPayableRefundableBox20: 9000, totalPayableRefundableBox38: 9000,
    });
    const books = index === 0 ? { ...period.books, booksOutputVat: 15000, booksInputVat: 6515 } : period.books;
    return { ...period, vat201: values, vat201Imported: true, vat201SourceFileName: `vat201-${period.periodCode}.pdf`, books };
  });
  const client = createVatClient({ id: 'karoo', clientName: 'Karoo Fresh Produce (Pty) Ltd', vatNumber: '4123456789', financialYear: 2026, financialYearEndMonth: 2, periodType: 'bi-monthly', periods });
  return JSON.stringify({ version: 2, clients: [client], activeClientId: client.id, updatedAt: '2026-03-01T08:00:00.000Z' }, null, 2);
}

let run: WindowRun | undefined;
afterEach(async () => {
  await run?.stop();
  run = undefined;
});

/** The window's own area of a screenshot, once two screenshots in a row agree and differ from `before`. */
async function settledShot(name: string, before: string | null): Promise<string> {
  const area = await windowArea(run!.display, 'Tolvar Vatdesk');
  const crop = (file: string) => {
    const out = file.replace(/\.png$/, '-window.png');
    execFileSync('convert', [file, '-crop', `${area.width}x${area.height}+${area.x}+${area.y}`, '+repage', out]);
    return out;
  };
  // Pixels that differ between two shots; the header's ready indicator keeps moving, so a
  // settled page still differs in a few hundred pixels, a new page in many thousands.
  const differing = (a: string, b: string): number => {
    try {
      execFileSync('compare', ['-metric', 'AE', a, b, 'null:'], { stdio: ['ignore', 'ignore', 'pipe'] });
      return 0;
    } catch (error) {
      return Number(String((error as { stderr?: Buffer }).stderr ?? '').trim().split(/\s/)[0]);
    }
  };
  let last = crop(run!.screenshot(`${name}-a`));
  for (let attempt = 0; attempt < 120; attempt += 1) {
    await new Promise((resolve) => setTimeout(resolve, 250));
    const next = crop(run!.screenshot(`${name}-${attempt % 2 === 0 ? 'b' : 'a'}`));
    const settled = differing(last, next) < 600 && (before === null || differing(next, before) > 5000);
    if (settled) {
      const kept = join(run!.dir, `${name}.png`);
      copyFileSync(next, kept);
      if (process.env.VATDESK_SHOTS) copyFileSync(next, join(process.env.VATDESK_SHOTS, `${name}.png`));
      return kept;
    }
    last = next;
  }
  throw new Error(`the window did not settle on ${name}`);
}

describe('vatdesk window on a saved year', () => {
  it('shows the overview, a monthly period, the annual paper and the SARS Account page at 1200 × 800 and 1600 × 1000', async () => {
    const dir = freshDir('vatdesk-year-window');
    const probe = join(dir, 'probe.js');
    writeFileSync(probe, PROBE);
    mkdirSync(join(dir, 'data', 'com.tolvar.vatdesk'), { recursive: true });
    writeFileSync(join(dir, 'data', 'com.tolvar.vatdesk', 'vatdesk-workbook.json'), savedYear());
    run = await startWindow('vatdesk', { dir, screen: { width: 1700, height: 1100 }, env: { TOLVAR_TEST_PAGE_SCRIPT: probe } });
    await run.waitForFile(run.readyFile, 60_000);
    const area = await windowArea(run.display, 'Tolvar Vatdesk');
    expect([area.width, area.height]).toEqual([1200, 800]);

    for (const size of [{ width: 1200, height: 800 }, { width: 1600, height: 1000 }]) {
      if (size.width !== 1200) {
        const id = xdotool(run.display, 'search', '--name', '^Tolvar Vatdesk$').trim().split('\n')[0]!;
        xdotool(run.display, 'windowmove', id, '0', '0');
        xdotool(run.display, 'windowsize', id, String(size.width), String(size.height));
        await expect.poll(async () => Object.values(await windowArea(run!.display, 'Tolvar Vatdesk')), { timeout: patience(10_000) }).toEqual([0, 0, size.width, size.height]);
      }
      const now = await windowArea(run.display, 'Tolvar Vatdesk');
      // No window manager: a click on the page's empty lower edge gives the window the keyboard.
      xdotool(run.display, 'mousemove', String(now.x + now.width - 20), String(now.y + now.height - 20), 'click', '1');
      const suffix = `${size.width}x${size.height}`;
      let before: string | null = null;
      for (const [key, page] of [['F9', 'overview'], ['F6', 'monthly'], ['F7', 'annual'], ['F8', 'sars']] as const) {
        xdotool(run.display, 'key', key);
        before = await settledShot(`window-${page}-${suffix}`, page === 'overview' ? null : before);
      }
    }
  }, patience(300_000));
});
