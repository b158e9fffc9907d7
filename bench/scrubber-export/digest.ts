// The export's outputs over the generated corpus, the leak fixtures and seeded ledgers,
// as one line per part: workbook, part, SHA-256 of the part's text (the sanitized copy
// unzipped part by part; core.xml without its times, which are the clock's) and of
// the CSV and Markdown. Run before and after a change to the export and diff the two:
// an identical listing shows the outputs unchanged cell for cell.
// Usage: npx vite-node bench/scrubber-export/digest.ts > digest.txt
import { createHash } from 'node:crypto';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import ExcelJS from 'exceljs';
import JSZip from 'jszip';
import { writeCorpus } from '../../apps/scrubber/web/corpus/writeCorpus.ts';
import { seededRandom } from '../../apps/scrubber/web/corpus/seed.ts';
import { bindToProject } from '../../apps/scrubber/web/src/export/projectBinding.ts';
import { buildReplacer } from '../../apps/scrubber/web/src/export/replacer.ts';
import { sanitizedCopy } from '../../apps/scrubber/web/src/export/sanitizedCopy.ts';
import { buildCsvFiles, buildMarkdown } from '../../apps/scrubber/web/src/export/textExports.ts';
import { collectWorkbookDetections, fileNameDetections } from '../../apps/scrubber/web/src/scan/collectDetections.ts';
import { scanWorkbook } from '../../apps/scrubber/web/src/scan/scanWorkbook.ts';
import { approveEntry } from '../../apps/scrubber/web/src/vault/decisions.ts';
import { ingestDetections, newMappingVault } from '../../apps/scrubber/web/src/vault/mappingVault.ts';
import { replacementRules } from '../../apps/scrubber/web/src/vault/vaultStats.ts';
import { loadWorkbook } from '../../apps/scrubber/web/src/workbook/loadWorkbook.ts';
import { LEDGER_HEADINGS, ledgerRow, vaultOf500 } from './ledger.ts';

const hash = (text: string) => createHash('sha256').update(text).digest('hex').slice(0, 16);
const lines: string[] = [];

async function digest(label: string, bytes: Uint8Array, replacer: ReturnType<typeof buildReplacer>): Promise<void> {
  const copy = await sanitizedCopy(await loadWorkbook(bytes), label, replacer, true);
  const zip = await JSZip.loadAsync(await bindToProject(copy.data, 'digest'));
  for (const name of Object.keys(zip.files).sort()) {
    if (zip.files[name]!.dir) continue;
    let text = await zip.files[name]!.async('string');
    if (name === 'docProps/core.xml') text = text.replace(/<dcterms:(created|modified)[^>]*>[^<]*<\/dcterms:\1>/g, '');
    lines.push(`${label}\t${name}\t${hash(text)}`);
  }
  lines.push(`${label}\treplaced\t${copy.replaced}\twarnings\t${hash(JSON.stringify(copy.warnings))}`);
  for (const csv of buildCsvFiles(copy.values!.sheets, 'out', replacer)) lines.push(`${label}\tcsv ${csv.fileName}\t${hash(csv.content)}`);
  const markdown = buildMarkdown({ projectName: 'Digest', workbookLabel: 'out', runAt: '', appVersion: '0', sheets: copy.values!.sheets, warnings: [], replacer });
  lines.push(`${label}\tmarkdown\t${hash(markdown)}`);
}

/** Every detection of the workbooks approved, as a reviewer who accepts them all would. */
async function approvedReplacer(paths: string[]) {
  const vault = newMappingVault('digest', 'Digest', '0.2.1');
  const detections = [];
  for (const path of paths) {
    const scanned = await scanWorkbook(new Uint8Array(readFileSync(path)), basename(path));
    detections.push(...collectWorkbookDetections(scanned), ...fileNameDetections(basename(path)));
  }
  ingestDetections(vault, detections, paths.map((p) => basename(p)));
  for (const entry of vault.entries) approveEntry(vault, entry.id);
  return buildReplacer(replacementRules(vault));
}

const folder = mkdtempSync(join(tmpdir(), 'scrubber-digest-'));
try {
  const corpus = await writeCorpus(folder);
  const leaks = join(import.meta.dirname, '../../apps/scrubber/web/src/export/leaks/fixtures');
  const fixtures = readdirSync(leaks).filter((f) => f.endsWith('.xlsx')).map((f) => join(leaks, f));
  for (const paths of [corpus.paths, fixtures]) {
    const replacer = await approvedReplacer(paths);
    for (const path of paths) await digest(basename(path), new Uint8Array(readFileSync(path)), replacer);
  }
  // Seeded ledgers: the bench's rows in a shuffled order, with rich text, links and notes.
  const ledgerReplacer = buildReplacer(replacementRules(vaultOf500()));
  for (const seed of [1, 2, 3]) {
    const random = seededRandom(seed);
    const workbook = new ExcelJS.Workbook();
    const sheet = workbook.addWorksheet('Ledger');
    sheet.addRow(LEDGER_HEADINGS);
    for (let r = 1; r < 2_000; r++) {
      const values = ledgerRow(Math.floor(random() * 100_000));
      const row = sheet.addRow(values);
      if (random() < 0.05) row.getCell(10).value = { richText: [{ text: String(values[0]), font: { bold: true } }, { text: ` ${String(values[5])}` }] };
      if (random() < 0.05) row.getCell(3).value = { text: String(values[5]), hyperlink: `mailto:${String(values[5]).replace(' ', '.')}@example.co.za` };
      if (random() < 0.05) row.getCell(2).note = `Checked with ${String(values[0])}`;
    }
    await digest(`ledger-${seed}`, new Uint8Array(await workbook.xlsx.writeBuffer()), ledgerReplacer);
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
}
console.log(lines.join('\n'));
