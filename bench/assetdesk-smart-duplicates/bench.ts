// Duplicate groups over a 5,000-row staged register, as Smart Import runs them after the
// scan: rows indexed by reference and description word, each pair sharing a key compared.
// Three registers: a messy one (makes and models, shared words such as "laptop", some
// rows entered twice or split into components), one where every row shares one word
// ("Asset 1", "Asset 2", ...), and a hard one where large batches of near-identical
// rows ("Dell laptop 17", bought the same week at almost the same cost) share several
// words, so that most pairs compared are alike and match. Each figure is over the runs after a
// warm-up: mean, median, fastest and slowest wall time. Budget: under 2 s.
// Usage: npx vite-node bench/assetdesk-smart-duplicates/bench.ts [runs]
import { seededRandom } from '../../apps/assetdesk/web/src/engine/generatedRegister.ts';
import { allCandidatePairs, groupDuplicates, sharedKeyPairs, type PairSource } from '../../apps/assetdesk/web/src/smartImport/duplicateGroups.ts';
import type { StagedRow } from '../../apps/assetdesk/web/src/smartImport/stagedRow.ts';

const runs = Number(process.argv[2] ?? 5);
const ROWS = 5000;

const ITEMS: [string, string[]][] = [
  ['Computer', ['Dell Latitude 5420 laptop', 'HP ProBook 450 laptop', 'Lenovo ThinkPad T14 laptop', 'Dell OptiPlex desktop', 'HP LaserJet printer', 'Cisco network switch', 'Samsung 27 inch monitor']],
  ['Motor vehicles', ['Toyota Hilux 2.4 GD6 bakkie', 'Ford Ranger 2.2 bakkie', 'Isuzu D-Max single cab', 'VW Polo Vivo sedan', 'Toyota Quantum minibus']],
  ['Furniture & fittings', ['Office desk oak', 'Boardroom table', 'High back office chair', 'Steel filing cabinet', 'Reception counter']],
  ['Machinery', ['Atlas Copco compressor', 'Pump motor unit', 'Pump housing unit', 'Lathe machine', 'Hydraulic press', 'Forklift 2.5 ton']],
  ['Office equipment', ['Canon copier', 'Aircon split unit', 'Telephone PBX system', 'Projector Epson']],
];
const SHEETS = ['Computers', 'Vehicles', 'Furniture', 'Plant', 'Office'];

function stagedRow(sheet: string, sourceRow: number, assetClass: string, values: StagedRow['values']): StagedRow {
  return {
    id: `${sheet}_${sourceRow}`, sourceWorkbook: 'register.xlsx', sourceSheet: sheet, sourceRow, rawRow: {}, rowType: 'asset',
    status: 'ready', detectedClass: assetClass, suggestedClass: assetClass, detectionSource: 'sheet_name', confidence: 'medium',
    needsReview: false, reviewReason: '', mappingWarnings: [], reviewedForExport: false, values,
  };
}

function messyRegister(): StagedRow[] {
  const random = seededRandom(20261215);
  const int = (lo: number, hi: number) => lo + Math.floor(random() * (hi - lo + 1));
  const rows: StagedRow[] = [];
  for (let i = 0; i < ROWS; i += 1) {
    const kind = int(0, ITEMS.length - 1);
    const [assetClass, names] = ITEMS[kind]!;
    const sheet = SHEETS[kind]!;
    const previous = rows.length > 0 ? rows[int(0, rows.length - 1)]! : null;
    if (previous && random() < 0.04) {
      // The same line entered again further down, sometimes with a typing difference.
      const cost = (previous.values.cost ?? 0) + (random() < 0.5 ? 0 : int(1, 20));
      rows.push(stagedRow(previous.sourceSheet, rows.length + 3, previous.detectedClass!, { ...previous.values, cost }));
      continue;
    }
    const description = `${names[int(0, names.length - 1)]}${random() < 0.6 ? ` SN${int(10000, 99999)}` : ''}`;
    const values: StagedRow['values'] = {
      description,
      purchaseDate: `20${int(15, 24)}-${String(int(1, 12)).padStart(2, '0')}-${String(int(1, 28)).padStart(2, '0')}`,
      cost: int(1_000, 900_000) + int(0, 99) / 100,
    };
    if (random() < 0.7) values.referenceCode = `${sheet.slice(0, 2).toUpperCase()}-${String(int(1, 4000)).padStart(4, '0')}`;
    rows.push(stagedRow(sheet, rows.length + 3, assetClass, values));
  }
  return rows;
}

function everyRowSharesAWord(): StagedRow[] {
  return Array.from({ length: ROWS }, (_, i) => stagedRow('Register', i + 3, 'Machinery', {
    referenceCode: `FA-${String(i + 1).padStart(5, '0')}`, description: `Asset ${i + 1}`, purchaseDate: '2024-04-01', cost: 1_000 + i,
  }));
}

/** Batches of near-identical rows: most pairs in a batch match, and batches share words with each other. */
function nearIdenticalBatches(): StagedRow[] {
  const random = seededRandom(17);
  const int = (lo: number, hi: number) => lo + Math.floor(random() * (hi - lo + 1));
  const models = ['Dell laptop 17', 'Dell laptop 15', 'Dell laptop 14 inch', 'HP laptop 17', 'Lenovo laptop 17', 'Dell desktop 17', 'Dell monitor 27 inch', 'HP monitor 24 inch'];
  return Array.from({ length: ROWS }, (_, i) => {
    const model = models[int(0, models.length - 1)]!;
    const batch = int(0, 3);
    const day = 1 + batch * 7 + int(0, 3);
    const values: StagedRow['values'] = {
      description: random() < 0.2 ? `${model} ${['black', 'silver', 'i7', 'refurbished'][int(0, 3)]}` : model,
      purchaseDate: `2024-03-${String(day).padStart(2, '0')}`,
      cost: 18_500 + batch * 250 + (random() < 0.5 ? 0 : int(-40, 40)) + int(0, 99) / 100,
    };
    if (random() < 0.5) values.referenceCode = `IT-${String(int(1, 1500)).padStart(4, '0')}`;
    return stagedRow(random() < 0.7 ? 'Computers' : 'IT equipment', i + 3, 'Computer', values);
  });
}

const stats = (times: number[]) => {
  const sorted = [...times].sort((a, b) => a - b);
  const mean = sorted.reduce((sum, t) => sum + t, 0) / sorted.length;
  return `mean ${mean.toFixed(0)} ms, median ${sorted[Math.floor(sorted.length / 2)]!.toFixed(0)} ms, fastest ${sorted[0]!.toFixed(0)} ms, slowest ${sorted.at(-1)!.toFixed(0)} ms`;
};

function counted(source: PairSource): { source: PairSource; count: () => number } {
  let pairs = 0;
  return {
    source: (candidates, visit) => source(candidates, (i, j) => {
      pairs += 1;
      visit(i, j);
    }),
    count: () => pairs,
  };
}

function measure(name: string, rows: StagedRow[]) {
  const probe = counted(sharedKeyPairs);
  const groups = groupDuplicates(rows, probe.source);
  const times: number[] = [];
  for (let i = 0; i < runs; i += 1) {
    const start = performance.now();
    groupDuplicates(rows, sharedKeyPairs);
    times.push(performance.now() - start);
  }
  const byType = new Map<string, number>();
  for (const group of groups) byType.set(group.type, (byType.get(group.type) ?? 0) + 1);
  console.log(`${name}: ${rows.length} rows, ${probe.count()} of ${(rows.length * (rows.length - 1)) / 2} pairs compared, ${groups.length} groups (${[...byType].map(([type, n]) => `${type} ${n}`).join(', ')})`);
  console.log(`  duplicate groups: ${stats(times)} (budget 2000 ms)`);
}

const messy = messyRegister();
const worst = everyRowSharesAWord();
const hard = nearIdenticalBatches();
groupDuplicates(messy, sharedKeyPairs);
measure('messy register', messy);
measure('every row shares a word', worst);
measure('near-identical batches', hard);
const start = performance.now();
groupDuplicates(messy, allCandidatePairs);
console.log(`for contrast, every pair of the messy register compared once: ${(performance.now() - start).toFixed(0)} ms`);
