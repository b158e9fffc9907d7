// fuelbook's test host for the store benchmarks that count or time its calls from Node:
// started on a fresh data folder, with its address and token from its ready line.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');

// { child, url, token }; exits the benchmark when the host is not built.
export async function startFuelbookTesthost(dataDir) {
  const testhost = join(process.env.TOLVAR_BUILD ?? join(root, 'build'), 'bin', 'fuelbook-testhost');
  if (!existsSync(testhost)) {
    console.error(`${testhost} is not built; run ./tolvar build first`);
    process.exit(1);
  }
  const child = spawn(testhost, ['--port', '0', '--data-dir', dataDir], { stdio: ['ignore', 'pipe', 'inherit'] });
  const line = await new Promise((ok, fail) => {
    createInterface({ input: child.stdout }).once('line', ok);
    child.once('exit', (code) => fail(new Error(`fuelbook-testhost exited with ${code}`)));
  });
  const [, url, token] = line.match(/^listening (\S+) token=(\S+)$/);
  return { child, url, token };
}
