// The reply schemas built in a process of their own. Building them runs TypeScript's
// checker for each program: seconds of work that, in the test worker itself, keeps its
// event loop from the test runner's calls, and on a starved machine past the runner's
// minute for an answer. One process builds every program's, one after another.
import { execFile } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { promisify } from 'node:util';
import type { ReplySchemas } from './replySchemas';

const run = promisify(execFile);
const repo = resolve(__dirname, '../..');

export async function replySchemasApart(programs: readonly string[], workDir: string): Promise<Map<string, ReplySchemas>> {
  const dir = mkdtempSync(join(workDir, 'schemas-'));
  const out = join(dir, 'schemas.json');
  try {
    await run(join(repo, 'node_modules/.bin/vite-node'), [join(__dirname, 'replySchemasMain.ts'), dir, out, ...programs], {
      cwd: repo,
      maxBuffer: 16 * 1024 * 1024,
    });
    const built = JSON.parse(readFileSync(out, 'utf8')) as ReplySchemas[];
    return new Map(built.map((schemas) => [schemas.program, schemas]));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}
