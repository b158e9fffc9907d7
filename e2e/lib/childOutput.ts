// A tool's standard output, waited for without blocking the test's worker: a worker
// that blocks for a minute (a synchronous run of a slow child) misses its runner's
// replies, and the run fails with no failing test.
import { execFile } from 'node:child_process';

export interface ChildOptions {
  // Written to the child's standard input, then closed.
  input?: string;
  env?: NodeJS.ProcessEnv;
  maxBuffer?: number;
}

/** What `command args` printed; rejects when it exits with a failure. */
export function outputOf(command: string, args: string[], options: ChildOptions = {}): Promise<string> {
  return new Promise((resolve, reject) => {
    const child = execFile(command, args, { encoding: 'utf8', env: options.env, maxBuffer: options.maxBuffer ?? 64 * 1024 * 1024 }, (error, stdout, stderr) => {
      if (error) reject(new Error(`${command} ${args.join(' ')} failed: ${error.message}\n${stderr}`));
      else resolve(stdout);
    });
    child.stdin!.end(options.input ?? '');
  });
}
