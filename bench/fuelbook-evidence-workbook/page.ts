// What the benchmark runs inside the page: the busy month's claim workspace, the
// evidence workbook built and packed, and its package opened again to verify the sheet
// names and the Claim Summary's three controls; each step timed by the page's own clock.
import JSZip from 'jszip';
import { buildClaimWorkspace } from '../../apps/fuelbook/web/src/lib/claim/claimWorkspace.ts';
import { buildDocumentWorkbookBytes, DOCUMENT_WORKBOOK_SHEET_NAMES } from '../../apps/fuelbook/web/src/lib/evidenceWorkbook/buildWorkbook.ts';
import type { DieselDocument, EvidenceRecord } from '../../apps/fuelbook/web/src/lib/model/document.ts';
import { busyFarm } from '../fuelbook-claim/claimDocuments.ts';

const AT = '2027-03-03T08:00:00.000Z';

/** The busy February 2027 with an import run and its evidence for each of its 8 weekly sheets. */
function busyMonthWithImports(): DieselDocument {
  const doc = busyFarm(1, 2027, 2);
  const evidence: EvidenceRecord[] = [];
  const imports = doc.sheets.map((sheet, n) => {
    const evidenceId = `ev-${sheet.id}`;
    evidence.push({
      id: evidenceId, kind: 'scan_page', localPath: `/data/entities/e1/evidence/returned-weekly-sheet-${String(n).padStart(64, '0')}.pdf`,
      mimeType: 'application/pdf', sheetId: sheet.id, pageNumbers: [1, 2, 3], formVersion: 'v1', businessCode: 'KARO', tankCode: sheet.identity.tankCode,
      isoWeek: sheet.identity.isoWeek, qualityWarnings: [], createdAt: AT, notes: '', identitySource: 'pdf_decoded', status: 'active',
    });
    const rows = doc.captureRows.filter((r) => r.sheetId === sheet.id).map((r) => ({
      printedRowNumber: r.rowNumber,
      fields: Object.fromEntries(['date', 'assetCode', 'litres', 'meterReading'].map((key) => [key, {
        source: { pageNumber: 1 + Math.floor((r.rowNumber - 1) / 10), region: `row ${r.rowNumber} ${key}` }, rawSuggestion: String(r[key] ?? ''),
        acceptedValue: r[key] ?? null, confidence: 'high', suggestionStatus: 'suggested', reviewState: 'confirmed', reviewedBy: 'AB', reviewedAt: AT,
        modelConfidence: 0.97, domainConfidence: 0.9, combinedConfidence: 0.93, alternatives: [{ value: '7', confidence: 0.02, source: 'model' }],
        validationWarnings: [], confidenceExplanation: 'Printed digits', cropHash: 'c'.repeat(64),
      }])),
    }));
    return {
      id: `import-${sheet.id}`, sheetId: sheet.id, printedSheetId: sheet.identity.sheetId, evidenceId, importedAt: AT, sha256: `${n}`.padStart(64, 'a'),
      pageNumbers: [1, 2, 3], pageProvenance: [1, 2, 3].map((p) => ({ decodedPageNumber: p, filePageNumber: p, alignment: { status: 'aligned', registrationMarks: 4, warnings: [] } })),
      recognition: { recognizerId: 'handwriting', recognizerVersion: '1', runtime: 'onnxruntime-web', runtimeVersion: '1.22.0', modelSha256: 'm'.repeat(64), recognitionDurationMs: 4200, warnings: [] },
      recognitionSummary: { pagesAligned: 3, occupiedRows: rows.length, suggestedFields: rows.length * 4, highConfidenceSuggestions: rows.length * 4, reviewRequiredFields: 0, unreadableFields: 0 },
      acknowledgement: { statement: 'Checked against the paper sheet', reviewer: 'AB', acknowledgedAt: AT },
      rows, close: { sourcePageNumber: 3, fields: {} },
    };
  });
  return { ...doc, evidence, weeklyPdfImports: imports };
}

const entities = (text: string) => text.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"').replace(/&apos;/g, "'").replace(/&amp;/g, '&');

/** The sheet names, the Claim Summary's control results (column E) and the Issue Register's last row, from the package. */
async function readBack(bytes: Uint8Array): Promise<{ names: string[]; results: string[]; issues: number }> {
  const zip = await JSZip.loadAsync(bytes);
  const text = (name: string) => zip.file(name)!.async('string');
  const names = [...(await text('xl/workbook.xml')).matchAll(/<sheet [^>]*name="([^"]*)"/g)].map((m) => entities(m[1]));
  const strings = [...(await text('xl/sharedStrings.xml')).matchAll(/<si>(.*?)<\/si>/gs)].map((m) => entities(m[1].replace(/<[^>]+>/g, '')));
  const summary = await text('xl/worksheets/sheet2.xml');
  const results = [...summary.matchAll(/<c r="E\d+"[^>]*t="s"[^>]*><v>(\d+)<\/v><\/c>/g)].map((m) => strings[Number(m[1])]).filter((v) => v === 'PASS' || v === 'FAIL');
  const rows = [...(await text('xl/worksheets/sheet8.xml')).matchAll(/<row r="(\d+)"/g)];
  return { names, results, issues: Number(rows[rows.length - 1]?.[1] ?? 0) };
}

const median = (xs: number[]) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];

export async function measure(runs: number) {
  const doc = busyMonthWithImports();
  const steps = { workspace: [] as number[], build: [] as number[], verify: [] as number[], total: [] as number[] };
  let facts = '';
  for (let i = 0; i <= runs; i++) {
    const t0 = performance.now();
    const workspace = buildClaimWorkspace({ ...doc }, { generatedAt: AT });
    const t1 = performance.now();
    const built = await buildDocumentWorkbookBytes(workspace, { mode: 'draft', generatedAt: AT });
    if (!built.ok) throw new Error(built.message);
    const t2 = performance.now();
    const { names, results, issues } = await readBack(built.value);
    if (names.join('|') !== DOCUMENT_WORKBOOK_SHEET_NAMES.join('|')) throw new Error(`sheets read back: ${names.join('|')}`);
    if (results.join() !== 'PASS,PASS,PASS') throw new Error(`controls read back: ${results.join()}`);
    const t3 = performance.now();
    if (i === 0) {
      facts = `${workspace.periodIssues.length} issues, ${doc.eligibilityReviewEvents.length} reviews, ${doc.sheets.length} sheets with ` +
        `${doc.weeklyPdfImports.length} imports; workbook ${(built.value.length / 1024).toFixed(0)} KiB, Issue Register ${issues} rows`;
      continue; // the first run warms up
    }
    steps.workspace.push(t1 - t0);
    steps.build.push(t2 - t1);
    steps.verify.push(t3 - t2);
    steps.total.push(t3 - t0);
  }
  return `${facts}\n  median of ${runs}: total ${median(steps.total).toFixed(0)} ms = workspace ${median(steps.workspace).toFixed(0)} + build and pack ` +
    `${median(steps.build).toFixed(0)} + read back and verify ${median(steps.verify).toFixed(0)} (slowest total ${Math.max(...steps.total).toFixed(0)} ms)`;
}
