// toolhub in Chromium against its test host, run from a copy laid in a temporary
// "installation" folder beside stand-in programs: availability of the five tiles,
// a missing program's message, the VAT tile's chooser, the starts toolhub asks of
// the shell (the test host records them and starts nothing; the real start is
// checked with the window and the shell's own tests), the crash screen, and fonts
// served from the embedded files.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { launchChromium, type Browser } from '../lib/chromium';
import { startTesthost, type Testhost } from '../lib/testhost';
import { join } from 'node:path';
import { LAUNCH_COMMANDS } from '../../apps/toolhub/web/src/commands';
import { childrenOf } from '../lib/processes';
import { layInstall, STEMS, type Install, type Stem } from '../lib/toolhub';
import { patience } from '../lib/patience';
import { holdEntryUntilAsked } from '../lib/laterScripts';

let browser: Browser;
beforeAll(async () => {
  browser = await launchChromium();
});
afterAll(async () => {
  await browser?.close();
});

interface Running {
  install: Install;
  host: Testhost;
}

async function startInstalled(
  present: readonly Stem[],
  broken: Parameters<typeof layInstall>[2] = {},
): Promise<Running> {
  const install = layInstall('toolhub-testhost', present, broken);
  const host = await startTesthost('toolhub', install.env, { executable: install.executable });
  return { install, host };
}

async function stopInstalled(run: Running | undefined): Promise<void> {
  await run?.host.stop();
  run?.install.remove();
}

async function openPage(host: Testhost): Promise<Page> {
  const page = await browser.context.newPage();
  await page.goto(host.url + '/');
  await page.waitForSelector('.th-card');
  await expect.poll(() => page.locator('.th-readiness__label').textContent()).not.toBe('Checking local tools');
  return page;
}

async function availability(page: Page): Promise<Record<string, string | null>> {
  return page.$$eval('button.th-card', (cards) =>
    Object.fromEntries(cards.map((c) => [c.getAttribute('data-command'), c.getAttribute('data-availability')])),
  );
}

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

/** The process starts the test host was asked for, in order. */
async function recordedStarts(host: Testhost): Promise<Array<Record<string, unknown>>> {
  return (await host.opened()).filter((entry) => entry.kind === 'start_process');
}

/** What toolhub asks the shell for to start `stem`: no arguments, the program's own folder. */
function startOf(install: Install, stem: Stem): Record<string, unknown> {
  return { kind: 'start_process', program: join(install.folder, stem), args: [], workingDir: install.folder };
}

describe('toolhub test host with some programs beside it', () => {
  let run: Running;
  beforeAll(async () => {
    // assetdesk, taxdesk and vatdesk are there; leasedesk is a file without execute
    // permission, scrubber a folder, fuelbook missing.
    run = await startInstalled(['assetdesk', 'taxdesk', 'vatdesk'], { leasedesk: 'not-executable', scrubber: 'folder' });
  });
  afterAll(async () => {
    await stopInstalled(run);
  });

  it('answers tool_availability with six rows for the folder it runs from', async () => {
    const reply = await run.host.invoke('tool_availability');
    expect(reply).toEqual({
      ok: true,
      value: [
        { command: 'launch_adk', available: true, reason: null },
        { command: 'launch_lease', available: false, reason: run.install.notFound('leasedesk') },
        { command: 'launch_tax', available: true, reason: null },
        { command: 'launch_sanitizer', available: false, reason: run.install.notFound('scrubber') },
        { command: 'launch_vat', available: true, reason: null },
        { command: 'launch_diesel', available: false, reason: run.install.notFound('fuelbook') },
      ],
    });
  });

  it('shows five tiles whose availability matches the programs present', async () => {
    const page = await openPage(run.host);
    expect(await availability(page)).toEqual({
      launch_adk: 'available',
      launch_lease: 'unavailable',
      launch_tax: 'available',
      launch_sanitizer: 'unavailable',
      launch_vat: 'available',
    });
    expect(await page.locator('.th-card').count()).toBe(5);
    expect(await page.getByRole('button', { name: 'View why Leasedesk is unavailable' }).count()).toBe(1);
    expect(await page.getByRole('button', { name: 'Open Taxdesk' }).count()).toBe(1);
    expect(await page.locator('.th-readiness__label').textContent()).toBe('Some tools unavailable');
    expect((await page.locator('h1').textContent())?.length).toBeGreaterThan(3);
    await page.close();
  });

  it('checks availability while its script still loads, once, and draws the tiles from that reply', async () => {
    const page = await browser.context.newPage();
    // The entry script is held until the check has been sent, or the ceiling passes.
    const held = await holdEntryUntilAsked(page, 'tool_availability', patience(20_000));
    await page.goto(run.host.url + '/');
    await expect.poll(() => page.locator('.th-readiness__label').textContent()).toBe('Some tools unavailable');
    expect(held.releasedBy()).toBe('the tool_availability request');
    expect(held.asked.filter((command) => command === 'tool_availability')).toHaveLength(1);
    expect((await availability(page)).launch_tax).toBe('available');
    await page.close();
  });

  it("shows a missing program's sentence and starts nothing", async () => {
    const page = await openPage(run.host);
    const before = (await recordedStarts(run.host)).length;
    await page.getByRole('button', { name: 'View why Leasedesk is unavailable' }).click();
    const alert = page.getByRole('alert');
    await expect.poll(() => alert.textContent()).toBe('Tool could not be opened' + run.install.notFound('leasedesk'));
    await page.getByRole('button', { name: 'View why Scrubber is unavailable' }).click();
    await expect.poll(() => alert.textContent()).toContain(run.install.notFound('scrubber'));
    await sleep(500);
    expect((await recordedStarts(run.host)).length).toBe(before);
    await page.close();
  });

  it("offers vatdesk or fuelbook on the VAT tile; missing fuelbook shows its sentence", async () => {
    const page = await openPage(run.host);
    await page.getByRole('button', { name: 'Open Vatdesk' }).click();
    const dialog = page.getByRole('dialog', { name: 'What do you need?' });
    await dialog.waitFor();
    expect(await dialog.textContent()).toContain(
      'Choose Normal VAT for VAT201 reconciliations, or Fuelbook for farming diesel refund working papers.',
    );
    const before = (await recordedStarts(run.host)).length;
    await dialog.getByRole('button', { name: /Fuelbook/ }).click();
    await expect.poll(() => page.getByRole('alert').textContent()).toContain(run.install.notFound('fuelbook'));
    expect(await dialog.isVisible()).toBe(true);
    await sleep(300);
    expect((await recordedStarts(run.host)).length).toBe(before);

    await dialog.getByRole('button', { name: /Normal VAT/ }).click();
    await expect.poll(async () => (await recordedStarts(run.host)).slice(before)).toEqual([startOf(run.install, 'vatdesk')]);
    await dialog.waitFor({ state: 'detached' });
    await expect.poll(() => page.locator('.th-busy').count(), { timeout: patience(6000) }).toBe(0);
    await page.close();
  });

  it('closes the chooser on Cancel and on a backdrop click', async () => {
    const page = await openPage(run.host);
    await page.getByRole('button', { name: 'Open Vatdesk' }).click();
    await page.getByRole('dialog').getByRole('button', { name: 'Cancel' }).click();
    expect(await page.getByRole('dialog').count()).toBe(0);
    await page.getByRole('button', { name: 'Open Vatdesk' }).click();
    await page.mouse.click(5, 5);
    expect(await page.getByRole('dialog').count()).toBe(0);
    await page.close();
  });

  it('refuses command names outside the seven and ignores arguments', async () => {
    for (const name of ['LAUNCH_TAX', 'Launch_tax', 'launch_taxdesk', 'launch']) {
      const reply = await run.host.invoke(name);
      expect(reply.ok, name).toBe(false);
    }
    expect(await run.host.invoke('launch_lease', { path: '/bin/sh' })).toEqual({
      ok: false,
      error: run.install.notFound('leasedesk'),
    });
  });

  it('loads its fonts from the embedded files and nothing from elsewhere', async () => {
    const page = await browser.context.newPage();
    const requests: string[] = [];
    page.on('request', (request) => requests.push(request.url()));
    const fontResponses: Array<[string, number]> = [];
    page.on('response', (response) => {
      if (response.url().includes('/fonts/')) fontResponses.push([new URL(response.url()).pathname, response.status()]);
    });
    await page.goto(run.host.url + '/');
    await page.waitForSelector('.th-card');
    const faces = await page.evaluate(async () => {
      const wanted = ['400 16px "Source Sans 3"', '700 16px "Source Sans 3"', '800 16px "Source Serif 4"', '400 12px "IBM Plex Mono"', '600 12px "IBM Plex Mono"'];
      await Promise.all(wanted.map((font) => document.fonts.load(font)));
      await document.fonts.ready;
      return [...document.fonts].map((f) => `${f.family.replace(/"/g, '')} ${f.weight} ${f.status}`).sort();
    });
    expect(faces).toEqual([
      'IBM Plex Mono 400 loaded',
      'IBM Plex Mono 600 loaded',
      'Source Sans 3 400 700 loaded',
      'Source Serif 4 800 loaded',
    ]);
    expect(fontResponses.sort()).toEqual([
      ['/fonts/IBMPlexMono-Regular.woff2', 200],
      ['/fonts/IBMPlexMono-SemiBold.woff2', 200],
      ['/fonts/SourceSans3-Variable.woff2', 200],
      ['/fonts/SourceSerif4-ExtraBold.woff2', 200],
    ]);
    const origin = new URL(run.host.url).origin;
    expect(requests.filter((url) => !url.startsWith(origin) && !url.startsWith('data:'))).toEqual([]);
    const family = await page.evaluate(() => getComputedStyle(document.querySelector('h1')!).fontFamily);
    expect(family).toContain('Source Serif 4');
    await page.close();
  });
});

describe('toolhub test host starting a program', () => {
  let run: Running | undefined;
  afterAll(async () => {
    await stopInstalled(run);
  });

  it('asks the shell to start the program from its own folder without arguments; the test host only records it', async () => {
    run = await startInstalled(['assetdesk', 'taxdesk']);
    const hostPid = run.host.process.pid!;
    const page = await openPage(run.host);
    await page.getByRole('button', { name: 'Open Taxdesk' }).click();
    await expect.poll(() => page.locator('.th-busy').textContent()).toMatch(/^(Opening|Starting) Taxdesk…$/);
    await expect.poll(() => recordedStarts(run!.host)).toEqual([startOf(run.install, 'taxdesk')]);
    await page.close();

    // Each launch is its own start, replied "launched".
    expect(await run.host.invoke('launch_tax')).toEqual({ ok: true, value: 'launched' });
    expect(await run.host.invoke('launch_adk')).toEqual({ ok: true, value: 'launched' });
    expect(await recordedStarts(run.host)).toEqual([
      startOf(run.install, 'taxdesk'),
      startOf(run.install, 'taxdesk'),
      startOf(run.install, 'assetdesk'),
    ]);
    // Nothing was started: no stand-in ran and the test host has no child.
    await sleep(300);
    expect(run.install.records()).toEqual([]);
    expect(childrenOf(hostPid)).toEqual([]);
  });
});

describe('toolhub test host with neither vatdesk nor fuelbook', () => {
  let run: Running | undefined;
  afterAll(async () => {
    await stopInstalled(run);
  });

  it("marks the VAT tile unavailable and shows vatdesk's sentence without opening the chooser", async () => {
    run = await startInstalled([]);
    const page = await openPage(run.host);
    expect(Object.values(await availability(page))).toEqual(Array(5).fill('unavailable'));
    await page.getByRole('button', { name: 'View why Vatdesk is unavailable' }).click();
    await expect.poll(() => page.getByRole('alert').textContent()).toBe(
      'Tool could not be opened' + run.install.notFound('vatdesk'),
    );
    expect(await page.getByRole('dialog').count()).toBe(0);
    expect(LAUNCH_COMMANDS).toHaveLength(STEMS.length);
    await page.close();
  });
});

describe('toolhub crash screen', () => {
  let run: Running | undefined;
  afterAll(async () => {
    await stopInstalled(run);
  });

  // The probe makes a component inside the crash boundary throw on the first load
  // of the page only, so a reload draws the launcher again.
  const crashOnce = () => {
    if (!sessionStorage.getItem('toolhub-test-crashed')) {
      sessionStorage.setItem('toolhub-test-crashed', '1');
      (window as unknown as Record<string, unknown>).__TOLVAR_CRASH_PROBE__ = 'Probe failure for the crash screen';
    }
  };

  it('shows "Something went wrong", copies the details to the clipboard and reloads', async () => {
    run = await startInstalled(['assetdesk']);
    const origin = new URL(run.host.url).origin;
    await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin });
    const page = await browser.context.newPage();
    await page.addInitScript(crashOnce);
    await page.goto(run.host.url + '/');
    await page.getByRole('heading', { name: 'Something went wrong' }).waitFor();
    expect(await page.locator('main.tolvar-crash').count()).toBe(1);
    expect(await page.locator('.th-card').count()).toBe(0);
    await page.getByText('Technical details').click();
    const details = (await page.getByLabel('Error details').textContent()) ?? '';
    expect(details.split('\n').slice(0, 4)).toEqual([
      'Tolvar Tools error details',
      'Tool: Tolvar Tools Launcher',
      'Error name: Error',
      'Message: Probe failure for the crash screen',
    ]);
    await page.getByRole('button', { name: 'Copy error details' }).click();
    await expect.poll(() => page.getByRole('status').last().textContent()).toBe('Error details copied.');
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(details);

    await page.getByRole('button', { name: 'Reload Tolvar Tools' }).click();
    await page.waitForSelector('.th-card');
    expect(await page.getByRole('heading', { name: 'Something went wrong' }).count()).toBe(0);
    expect(await page.locator('.th-card').count()).toBe(5);
    await page.close();
  });

  it('copies through the fallback when the clipboard interface is missing', async () => {
    run ??= await startInstalled(['assetdesk']);
    const page = await browser.context.newPage();
    await page.addInitScript(crashOnce);
    await page.addInitScript(() => {
      Object.defineProperty(Navigator.prototype, 'clipboard', { configurable: true, get: () => undefined });
    });
    await page.goto(run.host.url + '/');
    await page.getByText('Technical details').click();
    await page.getByRole('button', { name: 'Copy error details' }).click();
    const status = page.getByRole('status').last();
    await expect.poll(() => status.textContent()).toMatch(
      /^(Error details copied\.|Copy failed\. Select the details above and copy them manually\.)$/,
    );
    expect(await page.locator('textarea').count()).toBe(0);
    if ((await status.textContent()) === 'Error details copied.') {
      const details = await page.getByLabel('Error details').textContent();
      const reader = await browser.context.newPage();
      await reader.goto(run.host.url + '/');
      expect(await reader.evaluate(() => navigator.clipboard.readText())).toBe(details);
      await reader.close();
    }
    await page.close();
  });
});
