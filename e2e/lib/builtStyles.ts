// Whether a program's built style sheet holds the rules of the shared front-end
// components it uses. Tailwind keeps only the classes it finds in its content files,
// and the `@layer components` rules of the sheet too, so a shared component outside
// that list is drawn unstyled. The check compiles the program's own sheet with its
// own Tailwind configuration against the text of each shared file the page imports,
// and lists every class that compile produces and the built sheet lacks.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import postcss from 'postcss';
import tailwindcss from 'tailwindcss';
import ts from 'typescript';

const ROOT = resolve(__dirname, '../..');
const SHARED = join(ROOT, 'shared/web/src');

function resolveModule(from: string, spec: string): string | null {
  let base: string;
  if (spec.startsWith('@tolvar/web/')) base = join(SHARED, spec.slice('@tolvar/web/'.length));
  else if (spec.startsWith('.')) base = resolve(dirname(from), spec);
  else return null;
  for (const candidate of [base, `${base}.ts`, `${base}.tsx`, join(base, 'index.ts')]) {
    if (/\.tsx?$/.test(candidate) && existsSync(candidate)) return candidate;
  }
  return null;
}

// Every shared front-end source file reached from the page's entry.
export function sharedFilesUsedBy(entry: string): string[] {
  const seen = new Set<string>();
  const pending = [entry];
  while (pending.length > 0) {
    const file = pending.pop()!;
    if (seen.has(file)) continue;
    seen.add(file);
    for (const { fileName } of ts.preProcessFile(readFileSync(file, 'utf8'), true, true).importedFiles) {
      const target = resolveModule(file, fileName);
      if (target) pending.push(target);
    }
  }
  return [...seen].filter((file) => file.startsWith(SHARED + '/')).sort();
}

function unescapeClass(name: string): string {
  return name.replace(/\\([0-9a-fA-F]{1,6}) ?/g, (_, hex: string) => String.fromCodePoint(parseInt(hex, 16))).replace(/\\(.)/g, '$1');
}

// The class names that the selectors of a style sheet name.
export function classesIn(css: string): Set<string> {
  const classes = new Set<string>();
  postcss.parse(css).walkRules((rule) => {
    for (const match of rule.selector.matchAll(/\.(-?[_a-zA-Z\\](?:\\[0-9a-fA-F]{1,6} ?|\\.|[\w-])*)/g)) classes.add(unescapeClass(match[1]!));
  });
  return classes;
}

export function builtCss(program: string): string {
  const assets = join(ROOT, 'apps', program, 'web/dist/assets');
  if (!existsSync(assets)) throw new Error(`${assets} is missing; run ./tolvar build`);
  const sheets = readdirSync(assets).filter((name) => name.endsWith('.css'));
  if (sheets.length === 0) throw new Error(`no style sheet in ${assets}`);
  return sheets.map((name) => readFileSync(join(assets, name), 'utf8')).join('\n');
}

// Compiles the program's sheet for the given sources alone: the classes they need.
export async function classesNeededBy(program: string, sources: Array<{ file: string; text: string }>): Promise<Set<string>> {
  const web = join(ROOT, 'apps', program, 'web');
  const config = (await import(join(web, 'tailwind.config.ts'))).default;
  const sheet = join(web, 'src/styles.css');
  const result = await postcss([
    tailwindcss({ ...config, content: sources.map(({ text }) => ({ raw: text, extension: 'tsx' })) }),
  ]).process(readFileSync(sheet, 'utf8'), { from: sheet });
  return classesIn(result.css);
}

// "file: class, class" for each shared file used by the program whose classes the
// built sheet lacks.
export async function sharedClassesMissing(program: string): Promise<string[]> {
  const files = sharedFilesUsedBy(join(ROOT, 'apps', program, 'web/src/main.tsx'));
  if (files.length === 0) throw new Error(`${program} uses no shared front-end file`);
  const built = classesIn(builtCss(program));
  const missing: string[] = [];
  for (const file of files) {
    const text = readFileSync(file, 'utf8');
    const needed = await classesNeededBy(program, [{ file, text }]);
    const lacking = [...needed].filter((name) => !built.has(name)).sort();
    if (lacking.length > 0) missing.push(`${file.slice(ROOT.length + 1)}: ${lacking.join(', ')}`);
  }
  return missing;
}
