import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { chromium } from 'playwright-core';
import { largeWorkbook } from '../bench/tax-compile/largeWorkbook.ts';
const root = resolve(__dirname, '..');
const testhost = join(root, 'build', 'bin', 'taxdesk-testhost');
const company = 'Large Typing Farms (Pty) Ltd';
const workbook = { ...largeWorkbook(), companyName: company, setupComplete: true };
const dataDir = mkdtempSync(join(tmpdir(), 'tax-mut-'));
mkdirSync(join(dataDir, 'Workbooks'));
writeFileSync(join(dataDir, 'Workbooks', 'tax-1765000000000.taxworkbook.json'), JSON.stringify({ createdAt: '2026-01-01T00:00:00Z', entityName: company, id: 'tax-1765000000000', schemaVersion: 'v0.1.1', updatedAt: '2026-01-01T00:00:00Z', workbook, yearOfAssessment: '2026-02-28' }));
const child = spawn(testhost, ['--port', '0', '--data-dir', dataDir], { stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, HOME: dataDir, XDG_DATA_HOME: dataDir } });
const line = await new Promise<string>((ok) => createInterface({ input: child.stdout! }).once('line', ok));
const url = line.match(/^listening (\S+) token=(\S+)$/)![1]!;
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu'] });
const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
await page.addInitScript(() => window.localStorage.setItem('tolvar-taxdesk.disclaimerAccepted.v1', 'true'));
await page.goto(url + '/');
await page.getByRole('button', { name: `Open ${company}` }).click();
await page.getByRole('navigation', { name: 'Tax workpapers' }).getByRole('button', { name: 'Deferred Tax' }).click();
const description = page.getByLabel('Deferred tax row description').first();
await description.focus();
await page.waitForTimeout(1000);
await page.evaluate(() => {
  const seen: string[] = [];
  (window as any).__seen = seen;
  new MutationObserver((records) => {
    for (const r of records) {
      const t = r.target as Element;
      const el = t.nodeType === 1 ? t : t.parentElement!;
      const d = (n: Node) => n.nodeType === 1 ? `${(n as Element).tagName}.${((n as Element).className||'').toString().slice(0,30)}[${(n as Element).getAttribute('data-index') ?? ''}]` : `#${n.nodeType}`;
      if (r.type === 'childList') seen.push(`${el.tagName}.${(el.className||'').toString().slice(0,30)} +${[...r.addedNodes].map(d).join(',')} -${[...r.removedNodes].map(d).join(',')}`); else if (r.type==='attributes' && el.tagName==='TR') seen.push(`TR style ${(el as HTMLElement).style.height}`);
    }
  }).observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });
});
for (const ch of 'abcde') { await page.keyboard.type(ch); await page.waitForTimeout(300); }
const seen: string[] = await page.evaluate(() => (window as any).__seen);
const counts = new Map<string, number>();
for (const s of seen) counts.set(s, (counts.get(s) ?? 0) + 1);
console.log('mutations', seen.length);
for (const [k, v] of [...counts].sort((a, b) => b[1] - a[1]).slice(0, 40)) console.log(v, k);
await browser.close();
child.kill();
