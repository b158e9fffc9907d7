// Every front end in one page layout (shared/web/src/layout/pageLayout.ts): features
// never import each other or the page root, shared modules import no feature, engines
// and models import no screen, hook or provider, and no file imports itself round a
// circle. Each program's entry places the top-level entries of its web/src.
import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { layoutViolations, type PageLayout } from '../../shared/web/src/layout/pageLayout.ts';
import { pageSources } from '../../shared/web/src/layout/pageSources.ts';

const LAYOUTS: Record<string, PageLayout> = {
  leasedesk: {
    app: ['app', 'main.tsx'],
    features: ['features/*'],
    shared: ['crashMount.ts', 'components', 'lib', 'providers', 'test-support', 'commands.ts', 'records.ts', 'startupCalls.ts'],
    engines: [],
  },
  vatdesk: {
    app: ['app', 'main.tsx'],
    features: ['annual', 'monthly', 'overview', 'sarsAccount', 'start'],
    shared: ['crashMount.ts', 'components', 'lib', 'review', 'setup', 'store', 'testing', 'commands.ts'],
    engines: ['engine', 'statement', 'vat201', 'workingPaper'],
  },
  taxdesk: {
    app: ['app', 'main.tsx'],
    features: ['features/*', 'current', 'deferred', 'guide'],
    shared: ['crashMount.ts', 'components', 'lib', 'providers', 'worksheets', 'guideEntry.ts', 'commands.ts', 'records.ts'],
    engines: ['engine', 'model'],
  },
  assetdesk: {
    app: ['app', 'main.tsx', 'shell'],
    features: ['assets', 'health', 'importPage', 'pages', 'picker', 'reportsPage', 'smartImport'],
    shared: ['crashMount.ts', 'components', 'lib', 'providers', 'store', 'exports', 'commands.ts', 'records.ts'],
    engines: ['engine', 'model', 'import', 'reports', 'auditPack'],
  },
  scrubber: {
    app: ['app', 'main.tsx'],
    features: ['features/*'],
    shared: ['crashMount.ts', 'components', 'lib', 'project', 'commands.ts'],
    engines: ['detection', 'export', 'restore', 'scan', 'vault', 'workbook'],
  },
  fuelbook: {
    app: ['app', 'main.tsx'],
    features: ['features/*'],
    shared: ['components', 'lib', 'providers', 'crashMount.ts', 'commands.ts', 'records.ts'],
    engines: [],
  },
  toolhub: {
    app: ['main.tsx', 'Launcher.tsx'],
    features: [],
    shared: ['crashMount.ts', 'ToolCard.tsx', 'VatChooser.tsx', 'icons.tsx', 'commands.ts'],
    engines: ['availability.ts', 'greeting.ts', 'tools.ts'],
  },
};

const repo = resolve(__dirname, '../..');

describe.each(Object.keys(LAYOUTS))('%s', (program) => {
  it('keeps its page to the layout', () => {
    const files = pageSources(resolve(repo, 'apps', program, 'web/src'));
    expect(files.size).toBeGreaterThan(0);
    expect(layoutViolations(files, LAYOUTS[program]!)).toEqual([]);
  });
});
