// A program's test host and a Chromium beside it for the tests of one file: both
// started before the file's first test and stopped after its last.
import { afterAll, beforeAll } from 'vitest';
import { launchChromium, type Browser } from './chromium';
import { startTesthost, type Testhost } from './testhost';

export interface Session {
  readonly host: Testhost;
  readonly browser: Browser;
}

export function browserSession(program: string): Session {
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
