// assetdesk's page in Chromium against its test host: a first start on an empty data
// folder, a stored dark theme turned back to light (on screen and on disk), the
// configuration asked for before the page's script has loaded, and the content security
// policy refusing a fetch to a network address.
import { createServer, type Server } from 'node:http';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { holdEntryUntilAsked } from '../lib/laterScripts';
import { patience } from '../lib/patience';
import { browserSession } from '../lib/session';

const session = browserSession('assetdesk', { hostPerTest: true });

async function open(): Promise<Page> {
  const page = await session.newPage();
  await page.setViewportSize({ width: 1200, height: 800 });
  await page.goto(session.host.url + '/');
  return page;
}

describe('assetdesk page', () => {
  it('opens on an empty data folder', async () => {
    const host = await session.startHost();
    const p = await open();
    // No configuration yet: the terms come first.
    await p.getByRole('heading', { level: 1, name: 'ASSETDESK — TERMS OF USE' }).waitFor();
    // The first start reads the default theme "system" and turns it to "light", which
    // is the configuration's first write.
    await expect.poll(() => JSON.parse(readFileSync(join(session.host.dataDir, 'app_config.json'), 'utf8')).theme).toBe('light');
    const fontFamily = await p.evaluate(() => getComputedStyle(document.querySelector('h1')!).fontFamily);
    expect(fontFamily).toMatch(/^Outfit/);
    await p.screenshot({ path: process.env.ASSETDESK_SHOTS ? join(process.env.ASSETDESK_SHOTS, 'empty.png') : join(host.dataDir, 'empty.png') });
  });

  it('paints light with a stored dark theme and stores light', async () => {
    const host = await session.startHost();
    writeFileSync(join(host.dataDir, 'app_config.json'), JSON.stringify({ theme: 'dark', totalRegistersCreated: 2, eulaAccepted: true }));
    const p = await open();
    // Accepted, but not this version of the terms: the terms show again.
    await p.getByRole('heading', { name: 'ASSETDESK — TERMS OF USE' }).waitFor();
    await expect.poll(() => JSON.parse(readFileSync(join(session.host.dataDir, 'app_config.json'), 'utf8')).theme).toBe('light');
    const root = await p.evaluate(() => ({
      dark: document.documentElement.classList.contains('dark'),
      theme: document.documentElement.dataset.theme,
      stored: localStorage.getItem('tolvar-theme'),
      background: getComputedStyle(document.body).backgroundColor,
    }));
    expect(root).toEqual({ dark: false, theme: 'light', stored: 'light', background: 'rgb(244, 243, 236)' });
    const stored = JSON.parse(readFileSync(join(host.dataDir, 'app_config.json'), 'utf8'));
    expect(stored).toEqual({
      defaultCurrency: 'ZAR',
      eulaAccepted: true,
      eulaVersionAccepted: null,
      storageDirectory: null,
      theme: 'light',
      totalRegistersCreated: 2,
    });
    await p.screenshot({ path: process.env.ASSETDESK_SHOTS ? join(process.env.ASSETDESK_SHOTS, 'light.png') : join(host.dataDir, 'light.png') });
  });

  it('paints light before the page script runs, from a script file the policy allows', async () => {
    const host = await session.startHost();
    const page = await session.newPage();
    // The web view remembers dark: the start script turns it back before React draws.
    await page.addInitScript(() => {
      localStorage.setItem('tolvar-theme', 'dark');
      // What the start script left, seen as the page's own script begins to run.
      document.addEventListener('readystatechange', () => {
        if (document.readyState === 'interactive') (window as unknown as { __atStart: string }).__atStart = `${document.documentElement.dataset.theme}:${localStorage.getItem('tolvar-theme')}`;
      });
    });
    const response = await page.goto(host.url + '/');
    // The test host adds one hash, for the bridge script it injects itself; the page
    // needs none, so without it the policy is the program's 113 characters.
    const policy = response!.headers()['content-security-policy']!;
    expect(policy.match(/'sha256-[^']+'/g)).toHaveLength(1);
    const own = policy.replace(/ 'sha256-[^']+'/, '');
    expect(own).toBe("default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; connect-src 'self'");
    expect(own).toHaveLength(113);
    const html = readFileSync(join(__dirname, '../../apps/assetdesk/web/dist/index.html'), 'utf8');
    expect(html).toMatch(/<script src="\.\/start-light\.js"><\/script>[\s\S]*<script type="module"/);
    await page.getByRole('heading', { name: 'ASSETDESK — TERMS OF USE' }).waitFor();
    const state = await page.evaluate(() => ({
      dark: document.documentElement.classList.contains('dark'),
      theme: document.documentElement.dataset.theme,
      stored: localStorage.getItem('tolvar-theme'),
      atStart: (window as unknown as { __atStart: string }).__atStart,
      background: getComputedStyle(document.body).backgroundColor,
    }));
    expect(state).toEqual({ dark: false, theme: 'light', stored: 'light', atStart: 'light:light', background: 'rgb(244, 243, 236)' });
  });

  it('asks for the configuration before the page script has loaded, and once', async () => {
    await session.startHost();
    // The entry script is held back until the configuration has been asked for: only
    // the call the start-up script sends before the page's script runs can get it going.
    const page = await session.newPage();
    const held = await holdEntryUntilAsked(page, 'get_app_config', patience(20_000));
    await page.goto(session.host.url + '/');
    await page.getByRole('heading', { name: 'ASSETDESK — TERMS OF USE' }).waitFor();
    expect(held.releasedBy()).toBe('the get_app_config request');
    expect(held.asked[0]).toBe('get_app_config');
    // The register list and the clients folder follow the configuration, as before.
    await expect.poll(() => held.asked.includes('get_clients_dir')).toBe(true);
    expect(held.asked.filter((c) => c === 'get_app_config')).toHaveLength(1);
    expect(held.asked.indexOf('list_registers')).toBeGreaterThan(0);
  });

  it('refuses a fetch to a network address', async () => {
    let requests = 0;
    const server: Server = createServer((_, res) => {
      requests++;
      res.end('reached');
    });
    await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
    try {
      const host = await session.startHost();
      const p = await open();
      await p.getByRole('heading', { name: 'ASSETDESK — TERMS OF USE' }).waitFor();
      const port = (server.address() as { port: number }).port;
      const outcome = await p.evaluate(async (target) => {
        try {
          await fetch(target);
          return 'fetched';
        } catch (error) {
          return String(error);
        }
      }, `http://127.0.0.1:${port}/`);
      expect(outcome).toMatch(/TypeError/);
      expect(requests).toBe(0);
    } finally {
      server.close();
    }
  });
});
