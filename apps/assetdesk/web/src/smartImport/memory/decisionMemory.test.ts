import { beforeEach, describe, expect, it } from 'vitest';
import {
  localMemoryStorage, memoryBanner, memoryRecord, recall, remember, storageKey, workbookKey, type MemoryStorage, type RememberedDecisions,
} from './decisionMemory.ts';

const SHEETS = ['Computers', 'Vehicles', 'Notes'];

function decisions(overrides: Partial<RememberedDecisions> = {}): RememberedDecisions {
  return {
    excludedSheets: [],
    confirmedTakeOnDate: '2026-02-28',
    sheetClassDecisions: [
      { sheetName: 'Computers', suggestedName: 'Computers', action: 'keep_mapping', matchedClass: 'Computer' },
      { sheetName: 'Vehicles', suggestedName: 'Vehicles', action: 'create_custom', customClassName: 'Vehicles' },
      { sheetName: 'Notes', suggestedName: 'Notes', action: 'pending' },
    ],
    sourceClassDecisions: [{ sheetName: 'FAR', sourceLabel: 'Trekkers', action: 'map_to_existing', targetClass: 'Farming equipment' }],
    depreciationTreatmentOverrides: [{ sheetName: 'Computers', treatment: 'convert_rate_to_life' }],
    depreciationCompletionDecisions: [],
    financialBasisDecisions: [],
    sheetMappingOverrides: [
      { sheetName: 'Computers', field: 'cost', columnIndex: 3 },
      { sheetName: 'Computers', field: 'purchaseDate', columnIndex: 2 },
      { sheetName: 'Vehicles', field: 'cost', columnIndex: 4 },
    ],
    ...overrides,
  };
}

const storage = () => localMemoryStorage()!;
const NOW = new Date('2026-12-15T08:30:00Z');

beforeEach(() => window.localStorage.clear());

describe('decision memory key', () => {
  it('is the same for the sheets in another order and differs for a renamed file or an added sheet', () => {
    const key = workbookKey(' Messy.xlsx ', SHEETS);
    expect(workbookKey('messy.xlsx', ['notes', 'VEHICLES', ' Computers'])).toBe(key);
    expect(key).toBe('messy.xlsx::computers\u0000notes\u0000vehicles');
    expect(workbookKey('messy (2).xlsx', SHEETS)).not.toBe(key);
    expect(workbookKey('messy.xlsx', [...SHEETS, 'Land'])).not.toBe(key);
  });

  it('gives no banner after the file is renamed', () => {
    remember(storage(), memoryRecord('messy.xlsx', SHEETS, decisions(), NOW));
    expect(recall(storage(), workbookKey('messy-renamed.xlsx', SHEETS))).toBeNull();
    expect(recall(storage(), workbookKey('MESSY.xlsx', [...SHEETS].reverse()))?.savedAt).toBe('2026-12-15T08:30:00.000Z');
  });
});

describe('recall of stored entries', () => {
  const key = workbookKey('messy.xlsx', SHEETS);
  const valid = memoryRecord('messy.xlsx', SHEETS, decisions(), NOW);
  const cases: Array<[string, string]> = [
    ['version 2', JSON.stringify({ ...valid, version: 2 })],
    ['not JSON', '{"version":1,'],
    ['not an object', '[1]'],
    ['savedAt not text', JSON.stringify({ ...valid, savedAt: 5 })],
    ['a missing decision list', JSON.stringify({ ...valid, financialBasisDecisions: undefined })],
    ['a decision list that is not a list', JSON.stringify({ ...valid, excludedSheets: 'Notes' })],
  ];
  it.each(cases)('removes an entry with %s', (_name, text) => {
    window.localStorage.setItem(storageKey(key), text);
    expect(recall(storage(), key)).toBeNull();
    expect(window.localStorage.getItem(storageKey(key))).toBeNull();
  });

  it('keeps a valid entry and treats an empty text as none', () => {
    remember(storage(), valid);
    expect(recall(storage(), key)).toEqual(valid);
    window.localStorage.setItem(storageKey(key), '');
    expect(recall(storage(), key)).toBeNull();
  });

  it('never throws when the storage fails or is missing', () => {
    const broken: MemoryStorage = {
      read: () => { throw new Error('denied'); },
      write: () => { throw new Error('full'); },
      remove: () => { throw new Error('denied'); },
    };
    expect(() => remember(broken, valid)).not.toThrow();
    expect(recall(broken, key)).toBeNull();
    const damaged: MemoryStorage = { ...broken, read: () => '{"version":2}' };
    expect(recall(damaged, key)).toBeNull();
    expect(recall(null, key)).toBeNull();
    expect(() => remember(null, valid)).not.toThrow();
  });
});

describe('memory banner', () => {
  const stored = memoryRecord('messy.xlsx', SHEETS, decisions(), NOW);

  it('disappears when the same decisions are taken again', () => {
    expect(memoryBanner(stored, decisions())).toBeNull();
  });

  it('lists only the decisions not taken this time, in order', () => {
    const current = decisions({
      confirmedTakeOnDate: '2025-02-28',
      sheetClassDecisions: [{ sheetName: 'computers', suggestedName: 'computers', action: 'keep_mapping', matchedClass: 'Computer' }, { sheetName: 'Vehicles', suggestedName: 'Vehicles', action: 'pending' }],
      sourceClassDecisions: [],
      depreciationTreatmentOverrides: [],
      sheetMappingOverrides: [{ sheetName: 'Computers', field: 'cost', columnIndex: 3 }],
    });
    expect(memoryBanner(stored, current)).toEqual({
      heading: 'You cleaned this workbook before, and 6 decisions you took then are not taken now',
      note: 'Last cleaned 2026-12-15. Tolvar will not re-apply an accounting decision on its own — take each one again if it still holds.',
      differences: [
        '"Vehicles" kept as the custom class Vehicles',
        '"Trekkers" mapped to Farming equipment',
        '1 depreciation treatments set last time',
        '2 column mappings corrected last time',
        'take-on date was 2026-02-28',
      ],
    });
  });

  it('shows fewer column mapping corrections than last time as their count', () => {
    const banner = memoryBanner(stored, decisions({ sheetMappingOverrides: [] }));
    expect(banner?.differences).toEqual(['3 column mappings corrected last time']);
    expect(banner?.heading).toBe('You cleaned this workbook before, and 3 decisions you took then are not taken now');
  });

  it('words a single decision, an exclusion and a source exclusion', () => {
    const earlier = memoryRecord('messy.xlsx', SHEETS, decisions({
      sheetClassDecisions: [{ sheetName: 'Notes', suggestedName: 'Notes', action: 'exclude_sheet' }],
      sourceClassDecisions: [{ sheetName: 'FAR', sourceLabel: 'Sold', action: 'exclude_rows' }],
    }), NOW);
    const banner = memoryBanner(earlier, decisions({ sheetClassDecisions: [], sourceClassDecisions: [{ sheetName: 'far', sourceLabel: 'SOLD', action: 'exclude_rows' }] }));
    expect(banner?.heading).toBe('You cleaned this workbook before, and 1 decision you took then are not taken now');
    expect(banner?.differences).toEqual(['"Notes" excluded']);
  });
});
