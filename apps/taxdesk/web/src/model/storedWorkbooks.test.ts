// Stored workbooks of every shape, read and compiled, give exactly the figures,
// warnings and notes recorded in the fixture from an earlier build of the reader and
// engine. Set TAXDESK_WRITE_COMPILED_FIXTURE=1 to record the fixture again (only when
// a change of figures is intended).
import { readFileSync, writeFileSync } from 'node:fs';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { compileTaxWorkbook, type CompiledOutput } from '../engine/compile.ts';
import { textOf } from '../engine/amounts.ts';
import { normaliseWorkbook } from './normalise.ts';
import { storedWorkbookSample } from './storedWorkbookSamples.ts';

const FIXTURE = new URL('./fixtures/compiled-stored-workbooks.json', import.meta.url);
const SEEDS = Array.from({ length: 160 }, (_, index) => index + 1);

// The computed difference rows as the engine works them out. The stored members a
// row carries besides are the row's own input, not a computed figure.
function computedRowsOf(rows: CompiledOutput['currentTax']['permanentDifferences']) {
  return rows.map((row) => ({
    id: row.id,
    description: textOf(row.description),
    amount: row.amount,
    calculatedAmount: row.calculatedAmount,
    warning: row.warning,
    deferredLinkKey: row.deferredLinkKey,
  }));
}

function compiledFigures(seed: number): unknown {
  const output = compileTaxWorkbook(normaliseWorkbook(storedWorkbookSample(seed)));
  const figures = {
    ...output,
    currentTax: {
      ...output.currentTax,
      permanentDifferences: computedRowsOf(output.currentTax.permanentDifferences),
      temporaryDifferences: computedRowsOf(output.currentTax.temporaryDifferences),
    },
  };
  return JSON.parse(JSON.stringify(figures));
}

describe('stored workbooks read and compiled', () => {
  // Rows stored without an id are given a fresh one; a fixed one keeps the figures comparable.
  beforeAll(() => {
    vi.spyOn(globalThis.crypto, 'randomUUID').mockReturnValue('00000000-0000-4000-8000-000000000000');
  });
  afterAll(() => {
    vi.restoreAllMocks();
  });

  it('give the recorded figures for every seeded workbook', () => {
    const compiled = Object.fromEntries(SEEDS.map((seed) => [seed, compiledFigures(seed)]));
    if (process.env.TAXDESK_WRITE_COMPILED_FIXTURE === '1') writeFileSync(FIXTURE, `${JSON.stringify(compiled)}\n`);
    const recorded = JSON.parse(readFileSync(FIXTURE, 'utf8')) as Record<string, unknown>;
    for (const seed of SEEDS) expect(compiled[seed], `seed ${seed}`).toEqual(recorded[seed]);
  });
});
