// The page's layout, one way: features/<name> holds one feature's screens, hooks and
// rules; components/ (widgets), lib/ (lease rules and the reporting hooks shared by
// features), providers/ (the page's documents), test-support/, commands.ts and
// records.ts are shared below them; app/ (the page root, header and page wiring) and
// main.tsx put the features together. A feature imports from its own folder and the
// shared modules, never from another feature or from app/; the shared modules import
// from neither. Tests count as part of their folder.
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, normalize, relative } from 'node:path';
import ts from 'typescript';
import { describe, expect, it } from 'vitest';

type Layer = { kind: 'feature'; name: string } | { kind: 'app' } | { kind: 'shared' };

function layerOf(path: string): Layer {
  const [top, second] = path.split('/');
  if (top === 'features' && second) return { kind: 'feature', name: second };
  if (top === 'app' || top === 'main.tsx') return { kind: 'app' };
  return { kind: 'shared' };
}

// The relative imports of one source text: plain, side-effect, lazy and type-only ones.
function importsOf(text: string): string[] {
  return ts
    .preProcessFile(text, true, true)
    .importedFiles.map((f) => f.fileName)
    .filter((name) => name.startsWith('.'));
}

// "from -> to: why" for every import the layout forbids. Paths are relative to src/.
export function importViolations(files: ReadonlyMap<string, string>): string[] {
  const found: string[] = [];
  for (const [path, text] of files) {
    const from = layerOf(path);
    if (from.kind === 'app') continue;
    for (const spec of importsOf(text)) {
      const target = normalize(join(dirname(path), spec)).split('\\').join('/');
      if (target.startsWith('..')) continue; // outside the page's sources, such as public/
      const to = layerOf(target);
      if (to.kind === 'app') found.push(`${path} -> ${spec}: only main.tsx and app/ put the page together`);
      else if (to.kind === 'feature' && from.kind === 'shared') found.push(`${path} -> ${spec}: shared modules import no feature`);
      else if (to.kind === 'feature' && from.kind === 'feature' && to.name !== from.name) {
        found.push(`${path} -> ${spec}: ${from.name} imports from the ${to.name} feature`);
      }
    }
  }
  return found;
}

const SRC = import.meta.dirname;

function sources(): Map<string, string> {
  const files = new Map<string, string>();
  const walk = (dir: string) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const full = join(dir, entry.name);
      if (entry.isDirectory()) walk(full);
      else if (/\.tsx?$/.test(entry.name)) files.set(relative(SRC, full).split('\\').join('/'), readFileSync(full, 'utf8'));
    }
  };
  walk(SRC);
  return files;
}

describe('importViolations', () => {
  it.each<[string, Record<string, string>, number]>([
    ['a feature importing its own module and shared ones', { 'features/editor/a.ts': "import { b } from './b';\nimport type { L } from '../../records.ts';\nimport '../../lib/x.css';" }, 0],
    ['a feature importing another feature', { 'features/register/a.tsx': "import { PaymentChart } from '../editor/PaymentChart.tsx';" }, 1],
    ['a feature importing another feature only for a type', { 'features/audit/a.ts': "import type { Row } from '../register/rows';" }, 1],
    ['a lazy import across features', { 'features/guide/a.tsx': "const X = lazy(() => import('../results/Tabs.tsx'));" }, 1],
    ['a feature importing the page root', { 'features/companies/a.tsx': "import { App } from '../../app/App.tsx';" }, 1],
    ['a widget importing a feature', { 'components/a.tsx': "export { x } from '../features/audit/x';" }, 1],
    ['the page root importing every feature', { 'app/App.tsx': "import '../features/audit/a';\nimport '../features/guide/b';" }, 0],
    ['a test importing another feature', { 'features/results/a.test.tsx': "import { Strip } from '../editor/Strip';" }, 1],
  ])('%s', (_case, files, count) => {
    expect(importViolations(new Map(Object.entries(files)))).toHaveLength(count);
  });
});

describe("the page's sources", () => {
  it('keep every feature to itself and the shared modules below the features', () => {
    const files = sources();
    expect([...files.keys()].some((p) => p.startsWith('features/'))).toBe(true);
    expect(importViolations(files)).toEqual([]);
  });
});
