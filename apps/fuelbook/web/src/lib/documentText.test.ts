import { describe, expect, it } from 'vitest';
import { documentText } from './documentText.ts';
import { createSampleDemoDocument } from './model/sampleDemo.ts';
import { syncPeriodSummary } from './model/periods.ts';
import type { DieselDocument, LitreMovement } from './model/document.ts';

// A small deterministic generator, so a failing case can be replayed.
function random(seed: number) {
  let s = seed >>> 0;
  return () => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}

const TEXTS = ['', 'Karoo Diesel (Pty) Ltd', 'Boer & Seun', 'line\nbreak', 'quote " and \\ slash', 'naïve façade', '€ 12 850,00', '\u2028', '😀'];

function valueOf(next: () => number, depth: number): unknown {
  const pick = Math.floor(next() * (depth > 2 ? 6 : 8));
  switch (pick) {
    case 0: return TEXTS[Math.floor(next() * TEXTS.length)];
    case 1: return Math.floor(next() * 2_000_000) - 1_000_000;
    case 2: return next() * 1000;
    case 3: return next() < 0.5;
    case 4: return null;
    case 5: return undefined;
    case 6: return Array.from({ length: Math.floor(next() * 4) }, () => valueOf(next, depth + 1));
    default: {
      const out: Record<string, unknown> = {};
      for (let i = Math.floor(next() * 5); i > 0; i--) out[`k${Math.floor(next() * 9)}`] = valueOf(next, depth + 1);
      return out;
    }
  }
}

function movement(n: number): LitreMovement {
  return {
    id: `mv-${n}`, type: 'tank_issue', status: 'posted', date: '2026-07-07', litresMl: 123_456 + n, sourceAccountId: 'acc-tank1',
    destinationAccountId: 'acc-tr01', sheetId: 'sheet-w28', sheetRowId: `row-${n}`, memo: `Sheet BOER-TA1-2026-W28 row ${n}`,
    createdAt: '2026-07-07T08:00:00.000Z',
  };
}

describe('documentText', () => {
  it('writes exactly what JSON.stringify writes, for random documents and their edits by replacement', () => {
    for (let seed = 1; seed <= 300; seed++) {
      const next = random(seed);
      let doc: Record<string, unknown> = {};
      for (let i = Math.floor(next() * 8); i > 0; i--) {
        doc[`f${i}`] = next() < 0.5 ? Array.from({ length: Math.floor(next() * 6) }, () => valueOf(next, 1)) : valueOf(next, 1);
      }
      expect(documentText(doc), `seed ${seed}`).toBe(JSON.stringify(doc));
      // Edits as the model makes them: a list copied with a record added or replaced,
      // a top-level value replaced; the rest kept as it was.
      for (let edit = 0; edit < 4; edit++) {
        const keys = Object.keys(doc);
        const key = keys.length > 0 && next() < 0.8 ? keys[Math.floor(next() * keys.length)]! : `n${edit}`;
        const value = doc[key];
        if (Array.isArray(value) && value.length > 0 && next() < 0.5) {
          const list = value.slice();
          list[Math.floor(next() * list.length)] = valueOf(next, 2);
          doc = { ...doc, [key]: list };
        } else if (Array.isArray(value)) {
          doc = { ...doc, [key]: [...value, valueOf(next, 2)] };
        } else {
          doc = { ...doc, [key]: valueOf(next, 1) };
        }
        expect(documentText(doc), `seed ${seed} edit ${edit}`).toBe(JSON.stringify(doc));
      }
    }
  });

  it('writes the sample company and the model\'s own changes as JSON.stringify does', () => {
    let doc: DieselDocument = createSampleDemoDocument('2026-07-01T00:00:00.000Z');
    expect(documentText(doc)).toBe(JSON.stringify(doc));
    for (let n = 0; n < 5; n++) {
      doc = syncPeriodSummary({ ...doc, movements: [...doc.movements, movement(n)], business: { ...doc.business, name: `Boer ${n}` } });
      expect(documentText(doc)).toBe(JSON.stringify(doc));
    }
  });

  it.each([
    ['undefined members are left out', { a: undefined, b: 1 }],
    ['undefined, functions and holes in a list are null', { list: [undefined, () => 1, , 3] }],
    ['a date is written by its toJSON', { when: new Date(Date.UTC(2026, 3, 15)), list: [new Date(0)] }],
    ['an object with its own toJSON', { v: { toJSON: () => 'own' }, list: [{ toJSON: () => 7 }] }],
    ['an object without a prototype', { v: Object.assign(Object.create(null), { a: 1 }) }],
    ['numbers that JSON has no form for', { a: NaN, b: [Infinity, -0] }],
    ['integer-like keys first, as JSON.stringify orders them', { b: 1, 2: 'two', a: [{ z: 1, 1: 'one' }] }],
    ['a list of lists', { grid: [[1, 2], [], [[3]]] }],
    ['a function at the top level is left out', { f: () => 1, g: 2 }],
  ])('%s', (_, doc) => {
    expect(documentText(doc)).toBe(JSON.stringify(doc));
    expect(documentText(doc)).toBe(JSON.stringify(doc));
  });

  it.each([
    ['null', null],
    ['a list', [1, { a: 2 }]],
    ['a text', 'document'],
    ['a date', new Date(0)],
  ])('writes a document that is %s as JSON.stringify does', (_, doc) => {
    expect(documentText(doc)).toBe(JSON.stringify(doc));
  });

  it('reuses an unchanged record and refuses a change made in place after it was written', () => {
    const first = movement(1);
    const list = [first, movement(2)];
    const doc = { business: { name: 'Boer' }, movements: list };
    const text = documentText(doc);
    expect(() => {
      (first as { litresMl: number }).litresMl = 1;
    }).toThrow(TypeError);
    expect(() => list.push(movement(3))).toThrow(TypeError);
    expect(() => {
      doc.business.name = 'Changed';
    }).toThrow(TypeError);
    // A change by replacement is written.
    const changed = { ...doc, movements: [...list, movement(3)] };
    expect(documentText(changed)).toBe(JSON.stringify(changed));
    expect(documentText(doc)).toBe(text);
  });
});
