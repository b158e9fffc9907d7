// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { layoutViolations, type PageLayout } from './pageLayout.ts';

const LAYOUT: PageLayout = {
  app: ['app', 'main.tsx'],
  features: ['features/*', 'reports'],
  shared: ['components', 'lib', 'commands.ts'],
  engines: ['engine'],
};

// One import-free file for every entry, so a case shows only what it adds.
const BASE: Record<string, string> = {
  'app/App.tsx': '',
  'main.tsx': '',
  'features/editor/Editor.tsx': '',
  'reports/ReportsPage.tsx': '',
  'components/Modal.tsx': '',
  'lib/format.ts': '',
  'commands.ts': '',
  'engine/rules.ts': '',
};

const check = (files: Record<string, string>, layout = LAYOUT) =>
  layoutViolations(new Map(Object.entries({ ...BASE, ...files })), layout);

describe('layoutViolations', () => {
  it.each<[string, Record<string, string>, string[]]>([
    ['a feature importing its own files, shared modules and engines',
      { 'features/audit/a.ts': "import { b } from './b';\nimport type { C } from '../../commands.ts';\nimport '../../lib/x.css';\nimport { r } from '../../engine/rules.ts';" }, []],
    ['a feature importing another feature',
      { 'features/register/a.tsx': "import { Editor } from '../editor/Editor.tsx';" },
      ['features/register/a.tsx -> ../editor/Editor.tsx: features/register imports from the features/editor feature']],
    ['a feature importing another feature only for a type',
      { 'features/audit/a.ts': "import type { Row } from '../editor/rows';" },
      ['features/audit/a.ts -> ../editor/rows: features/audit imports from the features/editor feature']],
    ['a lazy import across features',
      { 'features/guide/a.tsx': "const X = lazy(() => import('../../reports/ReportsPage.tsx'));" },
      ['features/guide/a.tsx -> ../../reports/ReportsPage.tsx: features/guide imports from the reports feature']],
    ['a re-export across features',
      { 'reports/index.ts': "export * from '../features/editor/Editor.tsx';" },
      ['reports/index.ts -> ../features/editor/Editor.tsx: reports imports from the features/editor feature']],
    ['a feature importing the page root',
      { 'reports/ReportsPage.tsx': "import type { PageProps } from '../app/App.tsx';" },
      ['reports/ReportsPage.tsx -> ../app/App.tsx: only the page root puts the page together']],
    ['a shared widget importing a feature',
      { 'components/Modal.tsx': "export { x } from '../reports/x';" },
      ['components/Modal.tsx -> ../reports/x: shared modules import no feature']],
    ["a shared file's test importing a feature",
      { 'commands.test.ts': "import { x } from './features/editor/Editor.tsx';" },
      ['commands.test.ts -> ./features/editor/Editor.tsx: shared modules import no feature']],
    ['a shared module importing the page root',
      { 'lib/format.ts': "import { x } from '../app/App';" },
      ['lib/format.ts -> ../app/App: only the page root puts the page together']],
    ['the page root importing every feature',
      { 'app/App.tsx': "import '../features/editor/Editor.tsx';\nimport '../reports/ReportsPage.tsx';", 'main.tsx': "import './app/App.tsx';" }, []],
    ['a test importing another feature',
      { 'features/editor/a.test.tsx': "import { R } from '../../reports/ReportsPage';" },
      ['features/editor/a.test.tsx -> ../../reports/ReportsPage: features/editor imports from the reports feature']],
    ['an engine importing shared rules and other engines',
      { 'engine/rules.ts': "import { f } from '../lib/format';\nimport type { C } from '../commands';\nimport { t } from './tax';", 'engine/tax.ts': '' }, []],
    ['shared modules importing engines', { 'lib/format.ts': "import { r } from '../engine/rules';" }, []],
    ['an engine importing a shared screen',
      { 'engine/rules.ts': "import { Modal } from '../components/Modal.tsx';" },
      ['engine/rules.ts -> ../components/Modal.tsx: engines import no screen, hook or provider']],
    ['an engine importing a hook',
      { 'engine/rules.ts': "import { useRows } from '../lib/useRows';", 'lib/useRows.ts': '' },
      ['engine/rules.ts -> ../lib/useRows: engines import no screen, hook or provider']],
    ['an engine importing React',
      { 'engine/rules.ts': "import { useMemo } from 'react';" },
      ['engine/rules.ts -> react: engines import no screen, hook or provider']],
    ['an engine importing a feature',
      { 'engine/rules.ts': "import type { Tab } from '../reports/tabs';" },
      ['engine/rules.ts -> ../reports/tabs: engines import no feature']],
    ['imports outside src and of packages', { 'main.tsx': "import '../public/start.js';\nimport x from 'exceljs';" }, []],
    ['a folder in no layer', { 'stray/a.ts': '', 'stray/b.ts': '' }, ['stray/: in no layer of the page layout']],
    ['a file directly in the features folder', { 'features/loose.ts': '' }, ['features/loose.ts: in no layer of the page layout']],
    ['two files importing each other',
      { 'lib/a.ts': "import { b } from './b.ts';", 'lib/b.ts': "import { a } from './a';" },
      ['circle of 2 files: lib/a.ts -> lib/b.ts -> lib/a.ts']],
    ['a circle of type-only imports through a lazy import',
      { 'app/App.tsx': "const P = lazy(() => import('../reports/ReportsPage.tsx'));\nexport type PageProps = {};",
        'reports/ReportsPage.tsx': "import type { PageProps } from '../app/App.tsx';" },
      ['reports/ReportsPage.tsx -> ../app/App.tsx: only the page root puts the page together',
        'circle of 2 files: app/App.tsx -> reports/ReportsPage.tsx -> app/App.tsx']],
    ['a circle of three, named by .js and by a folder index',
      { 'engine/a.ts': "import { b } from './b.js';", 'engine/b.ts': "import { c } from './c';", 'engine/c/index.ts': "import { a } from '../a.ts';" },
      ['circle of 3 files: engine/a.ts -> engine/b.ts -> engine/c/index.ts -> engine/a.ts']],
    ['a file importing itself', { 'lib/a.ts': "export * from './a.ts';" }, ['circle of 1 files: lib/a.ts -> lib/a.ts']],
  ])('%s', (_case, files, expected) => {
    expect(check(files)).toEqual(expected);
  });

  it('reports an entry the layout names but src/ lacks, and one named twice', () => {
    const layout: PageLayout = { ...LAYOUT, shared: [...LAYOUT.shared, 'providers', 'engine'] };
    expect(check({}, layout)).toEqual([
      'engine: in two layers of the page layout',
      'providers: in the page layout but no source file under src/',
    ]);
  });

  it('finds a circle at the end of a long chain without running out of stack', () => {
    const files: Record<string, string> = {};
    const count = 10_000;
    for (let i = 0; i < count; i += 1) files[`lib/m${i}.ts`] = `import './m${(i + 1) % count}.ts';`;
    const found = check(files);
    expect(found).toHaveLength(1);
    expect(found[0]).toMatch(/^circle of 10000 files: lib\/m0\.ts -> lib\/m1\.ts -> /);
  });
});
