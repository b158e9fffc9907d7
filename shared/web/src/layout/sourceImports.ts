// The imports of a page's source files as its code writes them: plain, side-effect,
// re-exports, type-only and lazy `import()` alike, read by TypeScript's own scanner.
import ts from 'typescript';

/** Every module name one source text imports, in the order written. */
export function importedNames(text: string): string[] {
  return ts.preProcessFile(text, true, true).importedFiles.map((f) => f.fileName);
}

const SOURCE_EXTENSIONS = ['.ts', '.tsx'];

/** Joins a relative module name onto the folder of `from`; null when it leaves the root. */
export function joinRelative(from: string, name: string): string | null {
  const parts = from.split('/').slice(0, -1);
  for (const part of name.split('?')[0]!.split('/')) {
    if (part === '' || part === '.') continue;
    if (part === '..') {
      if (parts.length === 0) return null;
      parts.pop();
    } else parts.push(part);
  }
  return parts.join('/');
}

/**
 * The path a relative import of `from` points at, within the set of known source files:
 * the file itself, or with .ts/.tsx, or a folder's index; a `.js` name stands for its
 * .ts source. Other files (style sheets, images) keep the joined path. Null for a bare
 * package name or a path outside the root.
 */
export function resolveImport(from: string, name: string, known: ReadonlySet<string>): string | null {
  if (!name.startsWith('.')) return null;
  const joined = joinRelative(from, name);
  if (joined === null) return null;
  const stem = joined.replace(/\.js$/, '');
  const candidates = [
    joined,
    ...SOURCE_EXTENSIONS.map((ext) => stem + ext),
    ...SOURCE_EXTENSIONS.map((ext) => `${joined}/index${ext}`),
  ];
  return candidates.find((c) => known.has(c)) ?? joined;
}
