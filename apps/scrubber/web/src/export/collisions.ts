// Final paths of a run's outputs: a name an earlier output of the same run took gets
// the next free " (n)" whatever the policy; the policy decides about files on disk.
import { pathExists } from '../lib/nativeCommands.ts';

export type CollisionPolicy = 'version' | 'replace' | 'cancel';

/** The name with " (n)" before its last extension (before the last dot unless that is the first character). */
export function versionedPath(path: string, n: number): string {
  const cut = Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1;
  const folder = path.slice(0, cut);
  const name = path.slice(cut);
  const dot = name.lastIndexOf('.');
  return dot > 0 ? `${folder}${name.slice(0, dot)} (${n})${name.slice(dot)}` : `${folder}${name} (${n})`;
}

export async function resolveCollision(
  path: string,
  policy: CollisionPolicy,
  taken: Set<string> = new Set(),
  exists: (path: string) => Promise<boolean> = pathExists,
): Promise<string> {
  const claim = (chosen: string) => {
    taken.add(chosen.toLowerCase());
    return chosen;
  };
  const takenInRun = taken.has(path.toLowerCase());
  if (!takenInRun) {
    if (!(await exists(path))) return claim(path);
    if (policy === 'cancel') throw new Error(`Export cancelled: output already exists at ${path}. No file was changed.`);
    if (policy === 'replace') return claim(path);
  }
  for (let n = 2; n <= 999; n++) {
    const candidate = versionedPath(path, n);
    if (taken.has(candidate.toLowerCase())) continue;
    if (!(await exists(candidate))) return claim(candidate);
  }
  throw new Error(`Could not allocate a versioned output name for ${path}.`);
}
