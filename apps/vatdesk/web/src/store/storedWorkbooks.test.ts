// Stored workbooks of every shape, opened, computed and exported, give exactly what is
// recorded in the fixture from an earlier build of the reader, the engines and the
// working-paper writer: the store as a save writes it (with the stored members the
// reader narrowed put back), every period's figures, checklist
// and warning cards, the annual result, and each XML part of the working paper (its
// cells, formats and styles). Set VATDESK_WRITE_STORED_FIXTURE=1 to record the fixture
// again (only when a change of figures or of the working paper is intended).
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import JSZip from 'jszip';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { computeAnnualReconciliation } from '../engine/annual.ts';
import { listImportReviewItems } from '../engine/importReview.ts';
import { summariseVatYear, withComputation } from '../engine/monthly.ts';
import { buildMonthlyChecklist } from '../review/checklist.ts';
import { engineWarningCards } from '../review/warningCards.ts';
import { storedWorkbookSample } from '../testing/storedWorkbookSamples.ts';
import { buildWorkingPaperBytes } from '../workingPaper/build.ts';
import { storedDocument } from './keptMembers.ts';
import { readVatWorkbook } from './migrate.ts';
import { asSent } from '../testing/sentJson.ts';
import type { VatClient } from './records.ts';

const FIXTURE = new URL('./fixtures/stored-workbooks.json', import.meta.url);
const SEEDS = Array.from({ length: 160 }, (_, index) => index + 1);
const NOW = new Date('2026-04-01T10:00:00.000Z');

const outcome = <T>(work: () => T): T | { threw: string } => {
  try {
    return work();
  } catch (error) {
    return { threw: error instanceof Error ? error.message : String(error) };
  }
};

const plain = (value: unknown): unknown => (value === undefined ? null : JSON.parse(JSON.stringify(value)));
const sha = (bytes: string | Buffer) => createHash('sha256').update(bytes).digest('hex').slice(0, 24);
/** Long texts recorded by their SHA-256 to keep the fixture small. */
const digest = (value: unknown) => sha(JSON.stringify(value));

/** Each XML part of the package by its SHA-256: the workbook's content, independent of the zip's own dates. */
async function workingPaperParts(client: VatClient): Promise<Record<string, string> | { threw: string }> {
  try {
    const zip = await JSZip.loadAsync(await buildWorkingPaperBytes(client, { now: NOW }));
    const parts: Record<string, string> = {};
    for (const name of Object.keys(zip.files).sort()) {
      if (zip.files[name]!.dir) continue;
      parts[name] = sha(await zip.files[name]!.async('nodebuffer'));
    }
    return parts;
  } catch (error) {
    return { threw: error instanceof Error ? error.message : String(error) };
  }
}

async function clientFigures(client: VatClient): Promise<unknown> {
  const periods = Array.isArray(client.periods) ? client.periods : [];
  return plain({
    summary: outcome(() => summariseVatYear(periods, client.vatNumber)),
    periods: periods.map((period) =>
      outcome(() => {
        const computed = withComputation(period, client.vatNumber);
        return {
          computed: computed.computed,
          importReview: outcome(() => listImportReviewItems(period)),
          checklist: outcome(() => buildMonthlyChecklist(computed, 'en-ZA')),
          cards: digest(outcome(() => engineWarningCards(computed, client, 'en-ZA'))),
        };
      }),
    ),
    annual: outcome(() => computeAnnualReconciliation(client)),
    workingPaper: await workingPaperParts(client),
  });
}

async function openedAndComputed(seed: number): Promise<unknown> {
  let ids = 0;
  vi.spyOn(globalThis.crypto, 'randomUUID').mockImplementation(() => `00000000-0000-4000-8000-${String((ids += 1)).padStart(12, '0')}`);
  const read = outcome(() => readVatWorkbook(storedWorkbookSample(seed)));
  if ('threw' in read) return read;
  const clients = [];
  for (const client of read.store.clients) clients.push(await clientFigures(client));
  return { store: storedDocument(read.store, read.kept).document, clients };
}

describe('stored workbooks opened, computed and exported', () => {
  beforeAll(() => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(NOW);
  });
  afterAll(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  it('give the recorded store, figures and working paper for every seeded workbook', async () => {
    const opened: Record<number, unknown> = {};
    for (const seed of SEEDS) opened[seed] = await openedAndComputed(seed);
    if (process.env.VATDESK_WRITE_STORED_FIXTURE === '1') writeFileSync(FIXTURE, `${JSON.stringify(opened)}\n`);
    const recorded = JSON.parse(readFileSync(FIXTURE, 'utf8')) as Record<string, unknown>;
    for (const seed of SEEDS) expect(opened[seed], `seed ${seed}`).toEqual(recorded[seed]);
  }, 240_000);

  it('read back as saved, give the same store again', () => {
    for (const seed of SEEDS) {
      const read = outcome(() => readVatWorkbook(storedWorkbookSample(seed)));
      if ('threw' in read) continue;
      const saved = asSent(storedDocument(read.store, read.kept).document);
      const again = readVatWorkbook(saved);
      expect(storedDocument(again.store, again.kept).document, `seed ${seed}`).toEqual(saved);
      expect(plain(again.store), `seed ${seed}`).toEqual(plain(read.store));
    }
  });
});
