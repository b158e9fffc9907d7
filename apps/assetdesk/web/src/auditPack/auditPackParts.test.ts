// @vitest-environment node
// The audit pack's package, part by part, for seeded registers of every size and year
// end: each part's text (cells, shared strings, styles, merges, views, drawings) must
// equal the digest recorded in the fixture from an earlier build of the writer. Only
// the package's creation and modification times are left out. Set
// ASSETDESK_WRITE_AUDIT_PACK_FIXTURE=1 to record the fixture again (only when a change
// of the pack's content is intended).
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import JSZip from 'jszip';
import { describe, expect, it } from 'vitest';
import { generateAssets, seededRandom } from '../engine/generatedRegister.ts';
import { normaliseRegister } from '../model/register.ts';
import { buildAuditPackData } from './auditPackData.ts';
import { auditPackBytes } from './auditPackWorkbook.ts';

const FIXTURE = new URL('./fixtures/audit-pack-parts.json', import.meta.url);
const SEEDS = Array.from({ length: 18 }, (_, index) => index + 1);
const SIZES = [0, 1, 2, 5, 12, 40, 90, 250];
const COMPANIES = ['Acme & Sons (Pty) Ltd', 'Karoo Boerdery', 'A very long company name that runs over the width of its column (Pty) Ltd', '=Formula Trading'];

function seededPack(seed: number) {
  const random = seededRandom(seed * 7919);
  const pick = <T>(list: readonly T[]) => list[Math.floor(random() * list.length)]!;
  const fyEndMonth = pick([2, 2, 6, 12]);
  const register = normaliseRegister({
    fyEndMonth,
    taxRate: pick([27, 28]),
    registerSettings: {
      companyName: pick(COMPANIES),
      responsiblePerson: pick(['J Smith', '', '-K Dlamini']),
      isFarmingEntity: random() < 0.3,
      depreciationConvention: pick(['Monthly', 'Daily', 'Full year']),
    },
    assets: generateAssets(SIZES[seed % SIZES.length]!, seed, fyEndMonth),
    registerAuditLog: random() < 0.5 ? [] : [{ timestamp: '2025-03-01T00:00:00Z', field: 'taxRate', oldValue: 28, newValue: 27, reason: 'Rate change', category: 'tax' }],
  });
  const projection = random() < 0.25 ? 'Projection: figures assume no further additions.' : null;
  const data = buildAuditPackData(register, pick([2021, 2024, 2025, 2026, 2027]), { generatedAt: '2026-03-10T09:00:00Z', appVersion: '0.2.1', projectionDisclaimer: projection });
  // A tie-out that disagrees is marked on its own row only.
  const tieOuts = data.tieOuts.map((tie) => (random() < 0.3 ? { ...tie, comparedTo: tie.comparedTo + 1, difference: tie.difference - 1, agrees: false } : tie));
  return { ...data, tieOuts };
}

const WRITE_TIMES = /<dcterms:(created|modified)[^>]*>[^<]*<\/dcterms:\1>/g;

async function partDigests(bytes: Uint8Array): Promise<Record<string, string>> {
  const zip = await JSZip.loadAsync(bytes);
  const digests: Record<string, string> = {};
  for (const name of Object.keys(zip.files).sort()) {
    const file = zip.files[name]!;
    if (file.dir) continue;
    const content = name === 'docProps/core.xml' ? (await file.async('string')).replace(WRITE_TIMES, '') : await file.async('uint8array');
    digests[name] = createHash('sha256').update(content).digest('hex');
  }
  return digests;
}

describe('audit pack package', () => {
  it('holds the recorded parts for every seeded register', async () => {
    const packs: Record<string, Record<string, string>> = {};
    for (const seed of SEEDS) packs[seed] = await partDigests(await auditPackBytes(seededPack(seed)));
    if (process.env.ASSETDESK_WRITE_AUDIT_PACK_FIXTURE === '1') writeFileSync(FIXTURE, `${JSON.stringify(packs, null, 1)}\n`);
    const recorded = JSON.parse(readFileSync(FIXTURE, 'utf8')) as Record<string, Record<string, string>>;
    for (const seed of SEEDS) expect(packs[seed], `seed ${seed}`).toEqual(recorded[seed]);
  }, 120_000);
});
