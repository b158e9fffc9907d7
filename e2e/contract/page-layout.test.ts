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
    shared: ['components', 'lib', 'providers', 'test-support', 'commands.ts', 'records.ts', 'startupCalls.ts'],
    engines: [],
  },
  vatdesk: {
    app: ['app', 'main.tsx'],
    features: ['annual', 'monthly', 'overview', 'sarsAccount', 'start'],
    shared: ['components', 'lib', 'review', 'setup', 'store', 'testing', 'commands.ts'],
    engines: ['engine', 'statement', 'vat201', 'workingPaper'],
  },
  taxdesk: {
    app: ['app', 'main.tsx'],
    features: ['features/*', 'current', 'deferred', 'guide'],
    shared: ['components', 'lib', 'providers', 'worksheets', 'guideEntry.ts', 'commands.ts', 'records.ts'],
    engines: ['engine', 'model'],
  },
  assetdesk: {
    app: ['app', 'main.tsx', 'shell'],
    features: ['assets', 'health', 'importPage', 'pages', 'picker', 'reportsPage', 'smartImport'],
    shared: ['components', 'lib', 'providers', 'store', 'exports', 'commands.ts', 'records.ts'],
    engines: ['engine', 'model', 'import', 'reports', 'auditPack'],
  },
  scrubber: {
    app: ['app', 'main.tsx'],
    features: ['features/*'],
    shared: ['components', 'lib', 'project', 'commands.ts'],
    engines: ['detection', 'export', 'restore', 'scan', 'vault', 'workbook'],
  },
  toolhub: {
    app: ['main.tsx', 'Launcher.tsx'],
    features: [],
    shared: ['ToolCard.tsx', 'VatChooser.tsx', 'icons.tsx', 'commands.ts'],
    engines: ['availability.ts', 'greeting.ts', 'tools.ts'],
  },
};

/**
 * Pending: taxdesk's page keeps an import circle inside its own guide folder until that
 * guide moves onto the shared Guide Centre. Its check allows circles among that folder's
 * files only, and fails once there are none, so this entry goes with the circle.
 */
const PENDING_INSIDE: Readonly<Record<string, string>> = { taxdesk: 'guide/' };

const repo = resolve(__dirname, '../..');

/** Whether a breach is an import circle among files of `folder` alone. */
function circleInside(folder: string, violation: string): boolean {
  if (!violation.startsWith('circle ')) return false;
  return violation.slice(violation.indexOf(': ') + 2).split(' -> ').every((p) => p.startsWith(folder));
}

describe.each(Object.keys(LAYOUTS))('%s', (program) => {
  it('keeps its page to the layout', () => {
    const files = pageSources(resolve(repo, 'apps', program, 'web/src'));
    expect(files.size).toBeGreaterThan(0);
    const found = layoutViolations(files, LAYOUTS[program]!);
    const pending = PENDING_INSIDE[program];
    if (pending === undefined) {
      expect(found).toEqual([]);
      return;
    }
    expect(found.filter((v) => !circleInside(pending, v))).toEqual([]);
    expect(found, `${program}'s page no longer breaks the layout: remove it from PENDING_INSIDE`).not.toEqual([]);
  });
});
