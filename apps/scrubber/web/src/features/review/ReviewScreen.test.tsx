import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { buildProjectPaths } from '../../project/paths.ts';
import type { ProjectSession } from '../../project/projectOperations.ts';
import { approveEntry, confirmFalsePositive } from '../../vault/decisions.ts';
import { ingestDetections, newMappingVault, type Detection, type EntryLocation } from '../../vault/mappingVault.ts';
import { locationLines } from './reviewModel.ts';
import { ReviewScreen } from './ReviewScreen.tsx';

const at = (cell: string, kind: EntryLocation['kind'] = 'cell'): EntryLocation => ({ file: 'tb.xlsx', sheet: 'TB', cell, kind });
const found = (rawValue: string, entityType: Detection['entityType'], confidence: Detection['confidence'], reason = 'rule', location = at('A1')): Detection => ({
  rawValue,
  entityType,
  confidence,
  reason,
  location,
});

let project: ProjectSession;
let calls: { mutated: number; errors: string[]; questions: string[]; answer: boolean; export: number; project: number };

function projectWith(detections: Detection[]): ProjectSession {
  const vault = newMappingVault('p', 'Audit', '0.2.1');
  ingestDetections(vault, detections, ['tb.xlsx']);
  const meta = { projectId: 'p', projectName: 'Audit', createdAt: '', updatedAt: '', appVersion: '0.2.1', sourceFiles: [] };
  return { root: '/c', paths: buildProjectPaths('/c'), meta, vault, passphrase: 'x', appVersion: '0.2.1', files: [], dirty: false, recoveryNotices: [] };
}

function draw(busy = false) {
  return render(
    <ReviewScreen
      project={project}
      busy={busy}
      onMutated={() => calls.mutated++}
      onError={(message) => calls.errors.push(message)}
      onGoExport={() => calls.export++}
      onGoProject={() => calls.project++}
      confirm={(question) => {
        calls.questions.push(question);
        return calls.answer;
      }}
    />,
  );
}

const rowOf = (value: string) => screen.getByText(value, { selector: '.sc-original' }).closest('tr')!;
const listed = () => [...document.querySelectorAll('.sc-original')].map((cell) => cell.textContent);
const entry = (value: string) => project.vault.entries.find((e) => e.originalValue === value)!;

beforeEach(() => {
  calls = { mutated: 0, errors: [], questions: [], answer: false, export: 0, project: 0 };
  project = projectWith([
    found('Acme (Pty) Ltd', 'Company', 'high'),
    found('Anna Smit', 'Person', 'medium'),
    found('AB', 'Employee', 'low', 'possible abbreviation or staff initials'),
    found('8001015009087', 'IDNumber', 'high'),
    found('Bosveld Trust', 'Client', 'medium'),
  ]);
});
afterEach(cleanup);

describe('Review screen', () => {
  it('filters by status, type, confidence and search together', () => {
    approveEntry(project.vault, entry('Anna Smit').id);
    confirmFalsePositive(project.vault, entry('Bosveld Trust').id);
    project.vault.entries.find((e) => e.originalValue === 'AB')!.decision = 'ignored';
    draw();
    const status = screen.getByLabelText('Status filter');
    fireEvent.change(status, { target: { value: 'ignored' } });
    expect(listed()).toEqual(['AB', 'Bosveld Trust']);
    fireEvent.change(status, { target: { value: 'approved' } });
    expect(listed()).toEqual(['Anna Smit']);
    fireEvent.change(status, { target: { value: 'pending' } });
    expect(listed()).toEqual(['Acme (Pty) Ltd', '8001015009087']);
    fireEvent.change(screen.getByLabelText('Confidence filter'), { target: { value: 'high' } });
    fireEvent.change(screen.getByLabelText('Type filter'), { target: { value: 'IDNumber' } });
    expect(listed()).toEqual(['8001015009087']);
    fireEvent.change(screen.getByLabelText('Type filter'), { target: { value: 'Email' } });
    expect(screen.getByText('No entries match the current filters.').closest('td')!.colSpan).toBe(8);
  });

  it('finds entries by part of a placeholder, ignoring case and spaces', () => {
    draw();
    fireEvent.change(screen.getByLabelText('Search'), { target: { value: '  0001 ' } });
    expect(listed()).toHaveLength(5);
    fireEvent.change(screen.getByLabelText('Search'), { target: { value: 'COMPANY-0001' } });
    expect(listed()).toEqual(['Acme (Pty) Ltd']);
    fireEvent.change(screen.getByLabelText('Search'), { target: { value: 'smit' } });
    expect(listed()).toEqual(['Anna Smit']);
  });

  it('sorts by decision, then type, then placeholder', () => {
    approveEntry(project.vault, entry('Acme (Pty) Ltd').id);
    confirmFalsePositive(project.vault, entry('8001015009087').id);
    draw();
    expect(listed()).toEqual(['Bosveld Trust', 'AB', 'Anna Smit', 'Acme (Pty) Ltd', '8001015009087']);
  });

  it.each([
    ['pending', 'pending', 'sc-badge--amber'],
    ['approved', 'approved', 'sc-badge--green'],
    ['manually_added', 'manual', 'sc-badge--green'],
    ['ignored', 'legacy ignored · unresolved', 'sc-badge--red'],
    ['false_positive', 'confirmed false positive', 'sc-badge--grey'],
  ] as const)('shows a %s entry with the badge %j', (decision, text, tone) => {
    entry('Anna Smit').decision = decision;
    draw();
    const badge = within(rowOf('Anna Smit')).getByText(text);
    expect(badge.className).toContain(tone);
    const actions = within(rowOf('Anna Smit')).getAllByRole('button').map((b) => b.textContent);
    expect(actions).toEqual(decision === 'pending' ? ['Approve', 'Confirm false positive', 'Edit'] : ['Reset', 'Edit']);
  });

  it('writes location lines: three, then the count of the rest', () => {
    const many = projectWith([
      found('Acme (Pty) Ltd', 'Company', 'high', 'r', at('A1')),
      found('Acme (Pty) Ltd', 'Company', 'high', 'r', at('B2', 'note')),
      found('Acme (Pty) Ltd', 'Company', 'high', 'r', { file: 'Acme (Pty) Ltd.xlsx', kind: 'fileName' }),
      found('Acme (Pty) Ltd', 'Company', 'high', 'r', { file: 'tb.xlsx', sheet: 'metadata:company', kind: 'metadata' }),
      found('Acme (Pty) Ltd', 'Company', 'high', 'r', at('C3', 'formula')),
    ]);
    expect(locationLines(many.vault.entries[0]!)).toEqual(['[tb.xlsx]TB!A1', '[tb.xlsx]TB!B2 (note)', 'Acme (Pty) Ltd.xlsx (file name)', '…2 more']);
    project = many;
    draw();
    expect(within(rowOf('Acme (Pty) Ltd')).getByText('…2 more')).toBeTruthy();
  });

  it('asks before retyping an approved entry; declining changes nothing', () => {
    const approved = entry('Acme (Pty) Ltd');
    approveEntry(project.vault, approved.id);
    draw();
    fireEvent.change(screen.getByLabelText('Type of Acme (Pty) Ltd'), { target: { value: 'Client' } });
    expect(calls.questions).toEqual([
      '"Acme (Pty) Ltd" is already approved as Company-0001. Changing the type will assign a NEW placeholder of type Client. Continue?',
    ]);
    expect([approved.entityType, approved.placeholder, calls.mutated]).toEqual(['Company', 'Company-0001', 0]);
    calls.answer = true;
    fireEvent.change(screen.getByLabelText('Type of Acme (Pty) Ltd'), { target: { value: 'Client' } });
    expect([approved.entityType, approved.placeholder, calls.mutated]).toEqual(['Client', 'Client-0002', 1]);
  });

  it('retypes a pending entry without asking', () => {
    draw();
    fireEvent.change(screen.getByLabelText('Type of Anna Smit'), { target: { value: 'Director' } });
    expect([calls.questions, entry('Anna Smit').placeholder, calls.mutated]).toEqual([[], 'Director-0001', 1]);
  });

  it('keeps the placeholder editor open when the placeholder is refused', () => {
    draw();
    fireEvent.click(within(rowOf('Anna Smit')).getByText('Edit'));
    const field = screen.getByLabelText('Placeholder for Anna Smit');
    fireEvent.change(field, { target: { value: 'Company-0001' } });
    fireEvent.click(within(rowOf('Anna Smit')).getByText('Save'));
    expect(calls.errors).toEqual(['Placeholder Company-0001 is already used for another value.']);
    expect(screen.getByLabelText('Placeholder for Anna Smit')).toBeTruthy();
    fireEvent.change(screen.getByLabelText('Placeholder for Anna Smit'), { target: { value: 'Partner-0007' } });
    fireEvent.click(within(rowOf('Anna Smit')).getByText('Save'));
    expect(screen.queryByLabelText('Placeholder for Anna Smit')).toBeNull();
    expect([entry('Anna Smit').placeholder, calls.mutated]).toEqual(['Partner-0007', 1]);
  });

  it('approves every pending high-confidence entry as one change, and counts a change with none', () => {
    draw();
    fireEvent.click(screen.getByText('Approve all pending high-confidence'));
    expect(project.vault.entries.filter((e) => e.decision === 'approved').map((e) => e.originalValue)).toEqual(['Acme (Pty) Ltd', '8001015009087']);
    expect(calls.mutated).toBe(1);
    fireEvent.click(screen.getByText('Approve all pending high-confidence'));
    expect(calls.mutated).toBe(2);
  });

  it('shows the blocked note until every entry is resolved, then enables the continue button', () => {
    const view = draw();
    expect(screen.getByTestId('export-blocked').textContent).toBe(
      'Export blocked: 5 unresolved detection(s) across Client (1), Company (1), Employee (1), IDNumber (1), Person (1).',
    );
    const button = () => screen.getByText(/^Continue to export/) as HTMLButtonElement;
    expect(button().disabled).toBe(true);
    for (const e of project.vault.entries) approveEntry(project.vault, e.id);
    view.rerender(
      <ReviewScreen project={project} busy={false} onMutated={() => {}} onError={() => {}} onGoExport={() => calls.export++} onGoProject={() => calls.project++} />,
    );
    expect(screen.queryByTestId('export-blocked')).toBeNull();
    expect(button().textContent).toBe('Continue to export (5 active mappings)');
    fireEvent.click(button());
    expect(calls.export).toBe(1);
  });

  it('leads back to the workbooks, busy or not, without changing the vault', () => {
    draw(true);
    fireEvent.click(screen.getByRole('button', { name: 'Back to workbooks & scan' }));
    expect(calls).toMatchObject({ project: 1, mutated: 0, export: 0 });
  });

  it('warns about initials and filters to the low-confidence values on request', () => {
    draw();
    expect(screen.getByTestId('initials-warning').textContent).toContain('Possible abbreviations and initials: 1');
    fireEvent.change(screen.getByLabelText('Search'), { target: { value: 'zzz' } });
    fireEvent.click(screen.getByText('Review short values'));
    expect((screen.getByLabelText('Search') as HTMLInputElement).value).toBe('');
    expect((screen.getByLabelText('Confidence filter') as HTMLSelectElement).value).toBe('low');
    expect(listed()).toEqual(['AB']);
  });

  it('adds a missed value and clears the field; a too short value goes to the banner', () => {
    draw();
    const field = screen.getByLabelText('Missed value') as HTMLInputElement;
    const add = screen.getByText('Add mapping') as HTMLButtonElement;
    expect(add.disabled).toBe(true);
    fireEvent.change(field, { target: { value: 'x' } });
    fireEvent.click(add);
    expect(calls.errors).toEqual(['Value is too short to map.']);
    fireEvent.change(field, { target: { value: 'Rooiberg Holdings' } });
    fireEvent.click(add);
    expect(field.value).toBe('');
    expect(entry('Rooiberg Holdings')).toMatchObject({ decision: 'manually_added', entityType: 'Client', placeholder: 'Client-0002' });
  });

  it('disables every change while busy but keeps the filters', () => {
    draw(true);
    expect((screen.getByText('Approve all pending high-confidence') as HTMLButtonElement).disabled).toBe(true);
    expect((within(rowOf('Anna Smit')).getByText('Approve') as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByLabelText('Type of Anna Smit') as HTMLSelectElement).disabled).toBe(true);
    expect((screen.getByLabelText('Search') as HTMLInputElement).disabled).toBe(false);
  });
});

describe('a long review list', () => {
  it('draws 100 rows at a time, shows more on request and starts again when the filters change', () => {
    project = projectWith(
      Array.from({ length: 130 }, (_, n) => found(`Client ${n} Holdings`, 'Client', 'medium', 'rule', at(`A${n + 1}`))),
    );
    draw();
    expect(listed()).toHaveLength(100);
    expect(screen.getByTestId('more-rows').textContent).toContain('Showing 100 of 130 entries.');
    fireEvent.click(screen.getByText('Show 30 more'));
    expect(listed()).toHaveLength(130);
    expect(screen.queryByTestId('more-rows')).toBeNull();
    fireEvent.change(screen.getByLabelText('Search'), { target: { value: 'holdings' } });
    expect(listed()).toHaveLength(100);
    fireEvent.change(screen.getByLabelText('Search'), { target: { value: 'client 12' } });
    expect(listed()).toHaveLength(11);
  }, 120_000);
});

describe('written forms', () => {
  it('lists the variants seen and the other written forms an export replaces', () => {
    project = projectWith([found('Thandiwe Mokoena', 'Person', 'high'), found('THANDIWE MOKOENA', 'Person', 'high', 'rule', at('B2'))]);
    draw();
    const row = rowOf('Thandiwe Mokoena');
    expect(within(row).getByTestId('seen-variants').textContent).toBe('+1 variant(s): THANDIWE MOKOENA');
    expect(within(row).getByTestId('written-forms').textContent).toBe(
      'Also replaced as: Mokoena, Thandiwe · Mokoena Thandiwe · T. Mokoena · T Mokoena · Mokoena, T. · Mokoena T · Mokoena',
    );
  });
});
