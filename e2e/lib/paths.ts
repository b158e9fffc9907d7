// Where the build put the executables: TOLVAR_BUILD (set by ./tolvar test), else ./build.
import { existsSync } from 'node:fs';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

export const buildDir = process.env.TOLVAR_BUILD ?? resolve(__dirname, '../../build');

export function programPath(name: string): string {
  const path = join(buildDir, 'bin', name);
  if (!existsSync(path)) throw new Error(`${path} is not built; run ./tolvar build`);
  return path;
}

// A fresh folder of its own for each test (parallel-safe).
export function freshDir(label: string): string {
  return mkdtempSync(join(tmpdir(), `tolvar-${label}-`));
}
