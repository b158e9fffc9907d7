// A program's test host and a Chromium beside it for the tests of one file: both
// started before the file's first test and stopped after its last. With
// `{ hostPerTest: true }` the Chromium still serves the whole file, but each test
// starts a host of its own (a fresh data folder and a page origin of its own, so no
// local storage carries over) when it asks for one; the test's pages are closed and
// its host stopped after it.
import type { Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll } from 'vitest';
import { launchChromium, type Browser } from './chromium';
import { startTesthost, type Testhost } from './testhost';

export interface Session {
  readonly host: Testhost;
  readonly browser: Browser;
}

export interface PerTestSession {
  readonly browser: Browser;
  /** The running test's host, once `startHost` has started it. */
  readonly host: Testhost;
  /** Starts the running test's host on a fresh data folder. */
  startHost(): Promise<Testhost>;
  /** A page in the file's Chromium, closed after the running test. */
  newPage(): Promise<Page>;
  /** A host or page the running test started by other means, closed and stopped after it. */
  adopt(parts: { host?: Testhost; page?: Page }): void;
}

export function browserSession(program: string): Session;
export function browserSession(program: string, options: { hostPerTest: true }): PerTestSession;
export function browserSession(program: string, options?: { hostPerTest: true }): Session | PerTestSession {
  return options?.hostPerTest ? hostPerTest(program) : hostPerFile(program);
}

function hostPerFile(program: string): Session {
  let host: Testhost | undefined;
  let browser: Browser | undefined;
  beforeAll(async () => {
    [host, browser] = await Promise.all([startTesthost(program), launchChromium()]);
  });
  afterAll(async () => {
    await browser?.close();
    await host?.stop();
  });
  const started = <T>(value: T | undefined): T => {
    if (value === undefined) throw new Error(`${program}'s test host and Chromium start before the file's tests`);
    return value;
  };
  return {
    get host() {
      return started(host);
    },
    get browser() {
      return started(browser);
    },
  };
}

function hostPerTest(program: string): PerTestSession {
  let browser: Browser | undefined;
  let hosts: Testhost[] = [];
  let pages: Page[] = [];
  beforeAll(async () => {
    browser = await launchChromium();
  });
  afterAll(async () => {
    await browser?.close();
  });
  afterEach(async () => {
    const [closing, stopping] = [pages, hosts];
    [pages, hosts] = [[], []];
    for (const page of closing) await page.close();
    for (const host of stopping) await host.stop();
  });
  const started = (): Browser => {
    if (browser === undefined) throw new Error(`Chromium starts before the file's tests`);
    return browser;
  };
  return {
    get browser() {
      return started();
    },
    get host() {
      const host = hosts.at(-1);
      if (host === undefined) throw new Error(`this test has not started ${program}'s test host`);
      return host;
    },
    async startHost() {
      const host = await startTesthost(program);
      hosts.push(host);
      return host;
    },
    async newPage() {
      const page = await started().context.newPage();
      pages.push(page);
      return page;
    },
    adopt({ host, page }) {
      if (host) hosts.push(host);
      if (page) pages.push(page);
    },
  };
}
