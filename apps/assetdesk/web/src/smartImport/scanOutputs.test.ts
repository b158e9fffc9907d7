// @vitest-environment node
// Smart Import's scan and its review items over seeded messy registers (title rows,
// blank lines, headers in many wordings, repeated header rows, totals, text dates and
// amounts, duplicates) must equal the digests recorded in the fixture from an earlier
// build. Set ASSETDESK_WRITE_SCAN_FIXTURE=1 to record the fixture again (only when a
// change of what the scan finds is intended).
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { generateAssets, seededRandom } from '../engine/generatedRegister.ts';
import { sheetJsWorkbook, type Cell, type SheetSpec } from '../import/testWorkbooks.ts';
import { buildReviewItems } from './buildReviewItems.ts';
import { initialSheetClassDecisions } from './classDecisions.ts';
import { scan } from './scan.ts';

const FIXTURE = new URL('./fixtures/scan-outputs.json', import.meta.url);
const SEEDS = Array.from({ length: 12 }, (_, index) => index + 1);
const HEADINGS: readonly (readonly string[])[] = [
  ['Asset no', 'Asset code', 'Ref', 'Tag'],
  ['Description', 'Asset description', 'Item', 'Beskrywing'],
  ['Purchase date', 'Date Purchased', 'Acquired', 'Date of purchase'],
  ['Cost', 'Cost Price', 'Original cost', 'Cost (R)'],
  ['Acc dep', 'Accum W&T', 'Accumulated depreciation', 'Acc depr'],
  ['NBV', 'Carrying amount', 'Book value', 'Net book value'],
  ['Location', 'Site', 'Branch', 'Tax value'],
];

function seededWorkbook(seed: number): Uint8Array {
  const random = seededRandom(seed * 104729);
  const pick = <T>(list: readonly T[]) => list[Math.floor(random() * list.length)]!;
  const assets = generateAssets(20 + Math.floor(random() * 60), seed, 2);
  const sheetCount = 1 + Math.floor(random() * 3);
  const sheets: SheetSpec[] = [];
  for (let s = 0; s < sheetCount; s++) {
    const headers = HEADINGS.map((names) => pick(names));
    const rows: Cell[][] = [['Fixed asset register'], ...(random() < 0.5 ? [[]] : []), headers];
    assets.filter((_, i) => i % sheetCount === s).forEach((asset, i) => {
      const cost = asset.cost ?? 1000;
      const date = asset.purchaseDate && asset.purchaseDate < '2026-01-01' ? asset.purchaseDate : '2024-04-01';
      const [y, m, d] = date.split('-');
      const text = random() < 0.3;
      rows.push([
        `A-${seed}${s}${String(i).padStart(3, '0')}`,
        random() < 0.1 ? `${asset.name}` : `${asset.name} ${pick(['laptop', 'desk', 'bakkie', 'server rack', 'chair'])}`,
        text ? `${d}/${m}/${y}` : { date },
        text ? `R ${cost.toFixed(2).replace('.', ',')}` : cost,
        Math.round(cost * 40) / 100,
        Math.round(cost * 60) / 100,
        pick(['Head office', 'Durban', '']),
      ]);
      if (random() < 0.04) rows.push([...(rows.at(-1) as Cell[])]);
      if (random() < 0.03) rows.push([]);
      if (random() < 0.02) rows.push(headers);
    });
    if (random() < 0.6) rows.push(['Total', '', '', 123456.78]);
    sheets.push({ name: pick(['Computers', 'Vehicles', 'Furniture', 'Register', 'Sheet']) + (s + 1), rows });
  }
  return sheetJsWorkbook(sheets);
}

async function scanDigest(seed: number): Promise<string> {
  const scanned = await scan(seededWorkbook(seed), 'register.xlsx');
  const items = buildReviewItems({
    rows: scanned.rows, sheetReviews: scanned.sheetReviews, sheetMappings: scanned.sheetMappings, disposalOverrides: [],
    depreciationTreatmentOverrides: [], depreciationCompletionDecisions: [], mappingOverrides: [], issueAcknowledgements: [],
    anomalyDecisions: [], sheetClassDecisions: initialSheetClassDecisions(scanned.sheetReviews, scanned.rows), confirmedTakeOnDate: null,
  });
  return createHash('sha256').update(JSON.stringify({ scanned, items })).digest('hex');
}

describe('Smart Import scan', () => {
  it('finds what was recorded in every seeded messy register', async () => {
    const digests: Record<string, string> = {};
    for (const seed of SEEDS) digests[seed] = await scanDigest(seed);
    if (process.env.ASSETDESK_WRITE_SCAN_FIXTURE === '1') writeFileSync(FIXTURE, `${JSON.stringify(digests, null, 1)}\n`);
    const recorded = JSON.parse(readFileSync(FIXTURE, 'utf8')) as Record<string, string>;
    for (const seed of SEEDS) expect(digests[seed], `seed ${seed}`).toBe(recorded[seed]);
  }, 120_000);
});
