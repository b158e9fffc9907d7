// The Export screen's readiness card and its export button, drawn in jsdom.
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { buildProjectPaths } from '../../project/paths.ts';
import type { SourceWorkbook } from '../../project/projectFile.ts';
import type { ProjectSession } from '../../project/projectOperations.ts';
import { approveEntry } from '../../vault/decisions.ts';
import { ingestDetections, newMappingVault } from '../../vault/mappingVault.ts';
import { ExportScreen, readiness } from './ExportScreen.tsx';

afterEach(cleanup);

function projectWith(files: SourceWorkbook[], approve: boolean): ProjectSession {
  const vault = newMappingVault('p', 'Audit', '0.2.1');
  ingestDetections(vault, [{ rawValue: 'Acme (Pty) Ltd', entityType: 'Client', confidence: 'high', reason: 'r', location: { file: 'a.xlsx', kind: 'cell', sheet: 'S', cell: 'A1' } }], ['a.xlsx']);
  if (approve) for (const entry of vault.entries) approveEntry(vault, entry.id);
  const meta = { projectId: 'p', projectName: 'Audit', createdAt: '', updatedAt: '', appVersion: '0.2.1', sourceFiles: [] };
  return { root: '/c', paths: buildProjectPaths('/c'), meta, vault, passphrase: 'x', appVersion: '0.2.1', files, dirty: false, recoveryNotices: [] };
}

const broken: SourceWorkbook = { path: '/c/a.xlsx', fileName: 'a.xlsx', status: 'error', warnings: [], detections: 0, error: 'x' };

describe('readiness', () => {
  it.each([
    [0, true, 0, 0, 0, 'red', 'Do not upload yet'],
    [1, true, 2, 0, 0, 'amber', 'Ready after review'],
    [1, true, 0, 3, 0, 'amber', 'Ready after review'],
    [1, true, 0, 0, 0, 'green', 'Ready to export'],
    [1, false, 0, 0, 4, 'amber', 'Sanitized export blocked'],
  ] as const)('%i readable, gate %s, %i low, %i warnings → %s', (readable, open, low, warnings, unresolved, tone, label) => {
    expect(readiness(readable, open, low, warnings, unresolved)).toMatchObject({ tone, label });
  });
});

describe('ExportScreen', () => {
  it('is red with the export button disabled when every workbook failed', () => {
    render(<ExportScreen project={projectWith([broken], true)} busy={false} onExport={() => undefined} onBack={() => undefined} />);
    expect(screen.getByTestId('readiness').textContent).toContain('Do not upload yet');
    expect((screen.getByRole('button', { name: 'Create and verify safe copies' }) as HTMLButtonElement).disabled).toBe(true);
  });

  it('names the unresolved count and categories while the gate is closed', () => {
    render(<ExportScreen project={projectWith([broken], false)} busy={false} onExport={() => undefined} onBack={() => undefined} />);
    expect(screen.getByTestId('gate-warning').textContent).toBe(
      '1 unresolved detection(s) block every export format. Client: 1. Go back to approve replacements or confirm false positives.',
    );
  });

  it('disables the export button when every output is unticked, and starts at "version"', () => {
    const readable: SourceWorkbook = { ...broken, status: 'scanned' };
    const chosen: unknown[] = [];
    render(<ExportScreen project={projectWith([readable], true)} busy={false} onExport={(o) => chosen.push(o)} onBack={() => undefined} />);
    const start = screen.getByRole('button', { name: 'Create and verify safe copies' }) as HTMLButtonElement;
    expect((screen.getByLabelText('Keep it and create a versioned name (recommended)') as HTMLInputElement).checked).toBe(true);
    fireEvent.click(screen.getByLabelText('Cancel without changing the existing file'));
    fireEvent.click(start);
    expect(chosen).toEqual([{ xlsx: true, csv: false, markdown: false, report: false, collisionPolicy: 'cancel' }]);
    fireEvent.click(screen.getByLabelText('Sanitized Excel workbooks'));
    expect(start.disabled).toBe(true);
  });
});
