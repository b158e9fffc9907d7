// Fixtures that cost seconds to make (a sheet printed by Chromium, rasterised and
// turned) made once per test run and shared by every file that asks for the same one.
// An entry is keyed by everything it is made from; ./tolvar test empties the folder
// at the start of each run, so no entry outlives the browser and tools that made it.
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { buildDir } from './paths';

export const fixtureCacheDir = join(buildDir, 'test-results', 'fixtures');

/** The bytes `make` gives for `inputs`, made at most once per run (per worker racing). */
export async function cachedFixture(label: string, inputs: readonly unknown[], make: () => Promise<Uint8Array>): Promise<Uint8Array> {
  const key = createHash('sha256').update(JSON.stringify(inputs)).digest('hex').slice(0, 32);
  const path = join(fixtureCacheDir, `${label}-${key}.bin`);
  try {
    return new Uint8Array(readFileSync(path));
  } catch {
    // not made yet in this run
  }
  const bytes = await make();
  mkdirSync(fixtureCacheDir, { recursive: true });
  // Whole or absent: two files making the same entry at once each rename a complete copy.
  const partial = `${path}.${process.pid}.partial`;
  writeFileSync(partial, bytes);
  renameSync(partial, path);
  return bytes;
}
