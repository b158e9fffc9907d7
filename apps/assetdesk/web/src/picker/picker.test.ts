import { describe, expect, it } from 'vitest';
import { forgetRecentRegister, noteRecentRegister, readRecentRegisters, RECENT_KEY, RECENT_KEY_V1 } from '../lib/recentRegisters.ts';
import { orderRegisters, pickerName, pickerProblem, pickerSummary } from './pickerOrder.ts';
import { newRegisterErrors } from './CreateRegisterDialog.tsx';
import { canDeleteWithoutBackup } from './RemoveRegisterDialog.tsx';
import type { RegisterSummary } from '../records.ts';

function memory(initial: Record<string, string> = {}) {
  const data = new Map(Object.entries(initial));
  return {
    data,
    getItem: (key: string) => data.get(key) ?? null,
    setItem: (key: string, value: string) => void data.set(key, value),
  };
}

const summary = (path: string, displayName: string, extra: Partial<RegisterSummary> = {}): RegisterSummary => ({
  path,
  filename: path.split('/').pop()!,
  companyName: displayName,
  displayName,
  assetCount: 0,
  fyEndMonth: 2,
  lastModified: '',
  ...extra,
});

describe('recently opened registers', () => {
  it('migrates a v1 list once: repeats and blanks dropped, v1 kept', () => {
    const storage = memory({ [RECENT_KEY_V1]: JSON.stringify(['/c/a.json', '', '/c/a.json', '  ']) });
    expect(readRecentRegisters(storage)).toEqual([{ path: '/c/a.json', openedAt: null }]);
    expect(JSON.parse(storage.data.get(RECENT_KEY)!)).toEqual([{ path: '/c/a.json', openedAt: null }]);
    expect(storage.data.get(RECENT_KEY_V1)).toBe(JSON.stringify(['/c/a.json', '', '/c/a.json', '  ']));
  });

  it.each([
    ['invalid JSON under v2 gives an empty list, not v1', { [RECENT_KEY]: '{oops', [RECENT_KEY_V1]: '["/c/a.json"]' }, []],
    ['a v2 object that is not a list falls back to v1', { [RECENT_KEY]: '{"path":"x"}', [RECENT_KEY_V1]: '["/c/a.json"]' }, [{ path: '/c/a.json', openedAt: null }]],
    [
      'v2 entries: times normalised, bad times null, blanks and repeats dropped',
      { [RECENT_KEY]: JSON.stringify([{ path: '/c/b.json', openedAt: '2026-03-07T10:00:00+02:00' }, { path: '/c/c.json', openedAt: 'never' }, { path: ' ' }, { path: '/c/b.json' }, 7]) },
      [
        { path: '/c/b.json', openedAt: '2026-03-07T08:00:00.000Z' },
        { path: '/c/c.json', openedAt: null },
      ],
    ],
  ])('%s', (_, stored, expected) => {
    expect(readRecentRegisters(memory(stored))).toEqual(expected);
  });

  it('notes an opening at the front and forgets a removed register', () => {
    const storage = memory();
    noteRecentRegister(storage, '/c/a.json', '2026-01-01T00:00:00Z');
    noteRecentRegister(storage, '/c/b.json', '2026-01-02T00:00:00Z');
    expect(noteRecentRegister(storage, '/c/a.json', '2026-01-03T00:00:00Z').map((r) => r.path)).toEqual(['/c/a.json', '/c/b.json']);
    expect(forgetRecentRegister(storage, '/c/a.json')).toEqual([{ path: '/c/b.json', openedAt: '2026-01-02T00:00:00.000Z' }]);
    expect(readRecentRegisters(null)).toEqual([]);
  });
});

describe('picker order and lines', () => {
  it('puts recent registers first, newest first, then names in natural order', () => {
    const registers = [summary('/c/10.json', 'Client 10'), summary('/c/2.json', 'Client 2'), summary('/c/z.json', 'Zeta'), summary('/c/a.json', 'Älpha'), summary('/c/y.json', 'Yankee')];
    const recent = [
      { path: '/c/y.json', openedAt: null },
      { path: '/c/z.json', openedAt: '2026-01-01T00:00:00.000Z' },
    ];
    expect(orderRegisters(registers, recent).map((r) => r.displayName)).toEqual(['Zeta', 'Yankee', 'Älpha', 'Client 2', 'Client 10']);
  });

  it('describes a register line and falls back from display name to file name', () => {
    expect(pickerSummary(summary('/c/a.json', 'A', { assetCount: 1, fyEndMonth: 2 }), '2026-03-07T10:00:00.000Z')).toBe('1 asset · FY end February · opened 7 Mar');
    expect(pickerSummary(summary('/c/a.json', 'A', { assetCount: 3, fyEndMonth: null }), null)).toBe('3 assets · FY end not set · opened date unavailable');
    expect(pickerName(summary('/c/acme_ltd.json', '', { companyName: ' ' }))).toBe('acme_ltd');
  });
});

describe('registers that cannot open as they stand', () => {
  it.each([
    ['a readable register has no problem line', { state: 'ok' }, null],
    ['a list from before the states has none either', {}, null],
    ['damaged with a backup', { state: 'damaged', backupAvailable: true, assetCount: 3 }, 'File damaged · backup with 3 assets available · select to restore'],
    ['damaged without one', { state: 'damaged', backupAvailable: false }, 'File damaged · no backup found'],
    ['missing, from its backup', { state: 'missing', backupAvailable: true, assetCount: 1 }, 'File missing · backup with 1 asset available · select to restore'],
  ] as const)('%s', (_, extra, line) => {
    expect(pickerProblem(summary('/c/a.json', 'A', extra as Partial<RegisterSummary>))).toBe(line);
  });
});

describe('register dialogs', () => {
  it.each([
    ['', '27', 'Company name is required.'],
    ['Acme', '0', 'Enter a valid tax rate between 0 and 100.'],
    ['Acme', '100.5', 'Enter a valid tax rate between 0 and 100.'],
    ['Acme', 'abc', 'Enter a valid tax rate between 0 and 100.'],
    ['Acme', '100', null],
  ])('create "%s" at %s%%', (name, rate, expected) => {
    expect(newRegisterErrors(name, rate)).toBe(expected);
  });

  it('allows the no-backup delete only with the exact name, a signature and the tick', () => {
    expect(canDeleteWithoutBackup(true, 'Acme Ltd', 'Acme Ltd', 'Jo')).toBe(true);
    expect(canDeleteWithoutBackup(true, 'acme ltd', 'Acme Ltd', 'Jo')).toBe(false);
    expect(canDeleteWithoutBackup(true, ' Acme Ltd ', 'Acme Ltd', 'J ')).toBe(false);
    expect(canDeleteWithoutBackup(false, 'Acme Ltd', 'Acme Ltd', 'Jo Smith')).toBe(false);
  });
});
