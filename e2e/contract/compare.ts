// Compares a native command table (`<program>-testhost --describe`) with the one a
// front end's commands.ts declares, and says every way in which they differ.
import { execFileSync } from 'node:child_process';
import type { NativeDescription } from '../../shared/web/src/commandContract.ts';
import { programPath } from '../lib/paths';
import { patience } from '../lib/patience';

/** What `<program>-testhost --describe` prints. */
export function describeNative(program: string): NativeDescription {
  const out = execFileSync(programPath(`${program}-testhost`), ['--describe'], { encoding: 'utf8', timeout: patience(20_000) });
  return JSON.parse(out) as NativeDescription;
}

const list = (items: readonly string[]) => `[${items.join(', ')}]`;

/** One sentence per difference; empty when the two tables agree. */
export function contractDifferences(native: NativeDescription, page: NativeDescription): string[] {
  const differences: string[] = [];
  if (native.program !== page.program) {
    differences.push(`program: native ${native.program}, page ${page.program}`);
  }
  const pageByName = new Map(page.commands.map((c) => [c.name, c]));
  const nativeNames = new Set(native.commands.map((c) => c.name));
  for (const command of native.commands) {
    const declared = pageByName.get(command.name);
    if (!declared) {
      differences.push(`${command.name}: declared natively, missing from commands.ts`);
      continue;
    }
    if (declared.run !== command.run) {
      differences.push(`${command.name}: runs ${command.run} natively, ${declared.run} in commands.ts`);
    }
    if (list(declared.keys) !== list(command.keys)) {
      differences.push(`${command.name}: keys ${list(command.keys)} natively, ${list(declared.keys)} in commands.ts`);
    }
  }
  for (const command of page.commands) {
    if (!nativeNames.has(command.name)) differences.push(`${command.name}: in commands.ts, not declared natively`);
  }
  const shared = (names: string[], other: Set<string>) => names.filter((n) => other.has(n));
  const nativeOrder = shared(native.commands.map((c) => c.name), new Set(pageByName.keys()));
  const pageOrder = shared(page.commands.map((c) => c.name), nativeNames);
  if (list(nativeOrder) !== list(pageOrder)) {
    differences.push(`order: ${list(nativeOrder)} natively, ${list(pageOrder)} in commands.ts`);
  }
  return differences;
}
