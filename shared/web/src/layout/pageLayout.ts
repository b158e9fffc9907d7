// A front end's layout, one way. Each top-level entry of the page's src/ sits in one
// layer: the page root (app), features, shared modules or engines.
// - A feature imports from its own folder, the shared modules and the engines; never
//   from another feature or the page root.
// - Shared modules (widgets, helpers, providers, commands.ts, records.ts, types) import
//   no feature and not the page root.
// - Engines and models are plain rules over plain data: they import no feature, no page
//   root, no screen or provider (.tsx), no hook (use…), and not React.
// - No file reaches itself through its imports (type-only and lazy ones included).
// Tests count as part of their folder; a top-level `x.test.ts` belongs to `x.ts`.
import { circlePath, importCircles } from './importCircles.ts';
import { importedNames, resolveImport } from './sourceImports.ts';

export type PageLayout = {
  /** Entries that put the page together: its root folder and main.tsx. */
  readonly app: readonly string[];
  /** Folders each holding one feature; "features/*" makes each of its subfolders one. */
  readonly features: readonly string[];
  /** Modules below the features. */
  readonly shared: readonly string[];
  /** Engines and models: plain functions and records. */
  readonly engines: readonly string[];
};

type Layer =
  | { kind: 'app' | 'shared' | 'engine' }
  | { kind: 'feature'; name: string }
  | { kind: 'unplaced' };

/** The top-level entry a path belongs to: its first folder, or a file's name without ".test". */
function entryOf(path: string): string {
  const [top, ...rest] = path.split('/');
  if (rest.length > 0) return top!;
  return top!.replace(/\.test(\.[^.]+)$/, '$1');
}

function layerOf(path: string, layout: PageLayout): Layer {
  const entry = entryOf(path);
  const holds = (names: readonly string[]) => names.includes(entry);
  if (holds(layout.app)) return { kind: 'app' };
  const nested = layout.features.find((f) => f === `${entry}/*`);
  if (nested) {
    const second = path.split('/')[1];
    return second && path.includes('/', entry.length + 1) ? { kind: 'feature', name: `${entry}/${second}` } : { kind: 'unplaced' };
  }
  if (holds(layout.features)) return { kind: 'feature', name: entry };
  if (holds(layout.shared)) return { kind: 'shared' };
  if (holds(layout.engines)) return { kind: 'engine' };
  return { kind: 'unplaced' };
}

/** How an unplaced file is named: its top folder, or itself when its folder is placed. */
function unplacedName(path: string, layout: PageLayout): string {
  const entry = entryOf(path);
  if (!path.includes('/')) return entry;
  return layout.features.includes(`${entry}/*`) ? path : `${entry}/`;
}

/** A screen or provider (.tsx) or a hook (use…): what an engine never imports. */
function isInterface(path: string): boolean {
  const name = path.split('/').pop()!;
  return /\.tsx$/.test(name) || /^use[A-Z]/.test(name);
}

const REACT = /^react(-dom)?(\/|$)/;

function describeLayer(layer: Layer): string {
  return layer.kind === 'feature' ? `the ${layer.name} feature` : layer.kind;
}

/** Why `from` may not import `to`, or null when the layout allows it. */
function ruleBroken(from: Layer, to: Layer, target: string): string | null {
  if (from.kind === 'app' || to.kind === 'unplaced') return null;
  if (to.kind === 'app') return 'only the page root puts the page together';
  if (from.kind === 'feature') {
    return to.kind === 'feature' && to.name !== from.name ? `${from.name} imports from ${describeLayer(to)}` : null;
  }
  if (to.kind === 'feature') return `${from.kind === 'engine' ? 'engines' : 'shared modules'} import no feature`;
  if (from.kind === 'engine' && isInterface(target)) return 'engines import no screen, hook or provider';
  return null;
}

/** Entries the layout names twice, or names while src/ holds no source file for them. */
function entryFaults(layout: PageLayout, present: ReadonlySet<string>): string[] {
  const named = [...layout.app, ...layout.features, ...layout.shared, ...layout.engines].map((e) => e.replace(/\/\*$/, ''));
  const faults = named.filter((e, i) => named.indexOf(e) !== i).map((e) => `${e}: in two layers of the page layout`);
  for (const entry of new Set(named)) if (!present.has(entry)) faults.push(`${entry}: in the page layout but no source file under src/`);
  return faults;
}

/**
 * Every breach of the layout in the page's sources (path under src/ -> text), one line
 * each: an entry no layer holds (or two hold, or none of src/ is), an import the layers
 * forbid ("from -> name: why"), and each import circle.
 */
export function layoutViolations(files: ReadonlyMap<string, string>, layout: PageLayout): string[] {
  const known = new Set(files.keys());
  const found: string[] = [];
  const unplaced = new Set<string>();
  const edges = new Map<string, string[]>();

  for (const [path, text] of files) {
    const from = layerOf(path, layout);
    if (from.kind === 'unplaced') unplaced.add(unplacedName(path, layout));
    const targets: string[] = [];
    for (const name of importedNames(text)) {
      if (from.kind === 'engine' && REACT.test(name)) {
        found.push(`${path} -> ${name}: engines import no screen, hook or provider`);
        continue;
      }
      const target = resolveImport(path, name, known);
      if (target === null) continue;
      if (known.has(target)) targets.push(target);
      const why = ruleBroken(from, layerOf(target, layout), target);
      if (why) found.push(`${path} -> ${name}: ${why}`);
    }
    edges.set(path, targets);
  }

  for (const entry of [...unplaced].sort()) found.push(`${entry}: in no layer of the page layout`);
  found.push(...entryFaults(layout, new Set([...known].map(entryOf))));
  for (const group of importCircles(edges)) {
    const path = circlePath(group, edges);
    found.push(`circle of ${group.length} files: ${path.join(' -> ')}`);
  }
  return found;
}
