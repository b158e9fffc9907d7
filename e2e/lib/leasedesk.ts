// leasedesk's test host on a data folder the test prepared (startTesthost always
// makes a fresh one), and the store files read back as the program wrote them.
import { spawn } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { programPath } from './paths';
import { READY_LINE } from './testhost';

export interface Host {
  // The page's address (the test host serves the page too).
  url: string;
  invoke(command: string, args?: unknown): Promise<{ ok: boolean; value?: any; error?: any }>;
  // Answers for the next native dialogs: a path, or null to cancel (an empty queue cancels).
  queueDialogAnswers(answers: Array<string | null>): Promise<void>;
  stop(): Promise<void>;
}

export type StartOutcome = { host: Host } | { exitCode: number | null; output: string };

// Starts build/bin/leasedesk-testhost on `dataDir`; answers the running host, or how
// it ended when it stopped before it was ready.
export async function startLeasedeskOn(dataDir: string): Promise<StartOutcome> {
  const child = spawn(programPath('leasedesk-testhost'), ['--port', '0', '--data-dir', dataDir], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: { ...process.env, HOME: dataDir, XDG_DATA_HOME: dataDir, TZ: 'UTC' },
  });
  let output = '';
  child.stderr!.on('data', (d) => (output += d));
  return new Promise<StartOutcome>((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('leasedesk-testhost did not report ready')), 20_000);
    const lines = createInterface({ input: child.stdout! });
    lines.on('line', (line) => {
      const match = line.match(READY_LINE);
      if (!match) {
        output += line + '\n';
        return;
      }
      clearTimeout(timer);
      const [, url, , token] = match;
      resolve({
        host: {
          url: url!,
          async invoke(command, args = {}) {
            const response = await fetch(`${url}/invoke/${encodeURIComponent(command)}`, {
              method: 'POST',
              headers: { 'content-type': 'application/json', 'x-tolvar-token': token! },
              body: JSON.stringify(args),
            });
            return response.json();
          },
          async queueDialogAnswers(answers) {
            const response = await fetch(`${url}/test/dialogs`, {
              method: 'POST',
              headers: { 'content-type': 'application/json', 'x-tolvar-token': token! },
              body: JSON.stringify({ answers }),
            });
            if (!response.ok) throw new Error(`POST /test/dialogs: ${response.status}`);
          },
          async stop() {
            if (child.exitCode !== null) return;
            const exited = new Promise((r) => child.once('exit', r));
            child.kill('SIGTERM');
            await exited;
          },
        },
      });
    });
    child.once('exit', (code) => {
      clearTimeout(timer);
      setTimeout(() => resolve({ exitCode: code, output }), 50);
    });
  });
}

export function readJson(dataDir: string, name: string): any {
  return JSON.parse(readFileSync(join(dataDir, name), 'utf8'));
}

export function fileExists(dataDir: string, name: string): boolean {
  return existsSync(join(dataDir, name));
}

// A lease input the native side calculates and saves: 36 monthly payments in arrears
// at an incremental borrowing rate (capitalised), or 12 months under the short-term
// exemption (expensed).
export function leaseInputFor(leaseNumber: string, kind: 'capitalised' | 'expensed' = 'capitalised') {
  const capitalised = kind === 'capitalised';
  return {
    framework: 'fullIfrs',
    contract: {
      leaseNumber,
      provider: 'Cape Office Parks (Pty) Ltd',
      startDate: '2025-01-01',
      contractEndDate: capitalised ? '2027-12-31' : '2025-12-31',
      assetValue: capitalised ? 150000 : 54000,
    },
    financial: {
      borrowingRatePercent: 11.25,
      paymentFrequency: 'arrears',
      paymentInterval: 'monthly',
      paymentAmount: 4500,
      rateSource: 'incrementalBorrowing',
    },
    ifrs16Exemptions: { shortTermExemption: !capitalised, lowValueExemption: false },
    modifications: [],
  };
}

// Amounts as the page shows them (en-ZA, two decimals) from a native decimal text.
export function rand(amount: string | number): string {
  return new Intl.NumberFormat('en-ZA', { style: 'currency', currency: 'ZAR', minimumFractionDigits: 2, maximumFractionDigits: 2 }).format(
    Number(amount),
  );
}
