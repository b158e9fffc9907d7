// Two companies on disk for a removal: the first open, the second with returned weekly
// sheet PDFs stored through the program's own command and filed as its evidence; and
// what an independent reader (openpyxl and Base64) finds in a saved retention workbook.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { PDFDocument, StandardFonts } from 'pdf-lib';
import { claimFixture } from '../../../apps/fuelbook/web/src/lib/claim/testing/claimFixture';
import type { DieselDocument } from '../../../apps/fuelbook/web/src/lib/model/document';
import { freshDir } from '../../lib/paths';
import type { Testhost } from '../../lib/testhost';

/** The company that is removed. */
export const SECOND = 'ent-walk-second';
export const SECOND_NAME = 'Rietvlei Citrus Boerdery';

async function sheetPdf(week: string): Promise<Uint8Array> {
  const pdf = await PDFDocument.create();
  const page = pdf.addPage([595, 842]);
  page.drawText(`Weekly diesel issue sheet ${week}`, { x: 48, y: 780, size: 16, font: await pdf.embedFont(StandardFonts.Helvetica) });
  return pdf.save();
}

const sha256 = (bytes: Uint8Array) => createHash('sha256').update(bytes).digest('hex');

async function invoked<T>(host: Testhost, command: string, args?: unknown): Promise<T> {
  const reply = await host.invoke(command, args);
  if (!reply.ok) throw new Error(`${command}: ${JSON.stringify(reply.error)}`);
  return reply.value as T;
}

export interface Workspace {
  revision: number;
  activeEntityId: string;
  entities: { id: string; name: string; kind: string; createdAt: string; updatedAt: string }[];
}

/** Two companies: the first open, the second with one returned sheet PDF per week filed as its evidence; the PDFs by stored path. */
export async function twoCompanies(host: Testhost, weeks: readonly string[]): Promise<{ first: string; pdfs: Record<string, Uint8Array> }> {
  const { workspace } = await invoked<{ workspace: Workspace }>(host, 'load_diesel_workspace');
  const first = workspace.activeEntityId;
  await invoked(host, 'save_diesel_document', { entityId: first, expectedWorkspaceRevision: workspace.revision, allowUnregisteredEntity: false, document: claimFixture() });
  const second: DieselDocument = { ...claimFixture(), business: { ...claimFixture().business, name: SECOND_NAME } };
  await invoked(host, 'save_diesel_document', { entityId: SECOND, expectedWorkspaceRevision: workspace.revision, allowUnregisteredEntity: true, document: second });
  const at = '2026-04-15T08:00:00.000Z';
  const entry = { id: SECOND, name: SECOND_NAME, kind: 'client', createdAt: at, updatedAt: at };
  let ws = await invoked<Workspace>(host, 'save_diesel_workspace', {
    expectedRevision: workspace.revision, workspace: { ...workspace, activeEntityId: SECOND, entities: [...workspace.entities, entry] },
  });

  const incoming = freshDir('fuelbook-returned');
  const pdfs: Record<string, Uint8Array> = {};
  for (const week of weeks) {
    const bytes = await sheetPdf(week);
    const source = join(incoming, `week ${week}.pdf`);
    writeFileSync(source, bytes);
    const stored = await invoked<{ managedPath: string; sha256: string }>(host, 'store_returned_weekly_sheet_pdf', {
      entityId: SECOND, sourcePath: source, expectedSha256: sha256(bytes),
    });
    pdfs[`evidence/returned-weekly-sheet-${stored.sha256}.pdf`] = bytes;
    second.evidence.push({
      id: `ev-${week}`, kind: 'weekly_sheet_pdf', localPath: stored.managedPath, mimeType: 'application/pdf', sheetId: '', formVersion: '',
      businessCode: '', tankCode: 'TA1', isoWeek: week, qualityWarnings: [], createdAt: at, notes: '', sha256: stored.sha256,
      originalFilename: `week ${week}.pdf`,
    } as DieselDocument['evidence'][number]);
  }
  await invoked(host, 'save_diesel_document', { entityId: SECOND, expectedWorkspaceRevision: ws.revision, allowUnregisteredEntity: false, document: second });
  // The open company carries its business name, so opening it saves no rename.
  const entities = ws.entities.map((e) => (e.id === first ? { ...e, name: claimFixture().business.name } : e));
  ws = await invoked<Workspace>(host, 'save_diesel_workspace', { expectedRevision: ws.revision, workspace: { ...ws, activeEntityId: first, entities } });
  return { first, pdfs };
}

// What an independent reader finds in the saved workbook: its sheet names, the
// document joined from its chunks, and each stored file decoded from Base64.
const READER = String.raw`
import base64, json, sys
from openpyxl import load_workbook
book = load_workbook(sys.argv[1], read_only=True)
def rows(name):
    it = book[name].iter_rows(values_only=True)
    header = list(next(it))
    return [dict(zip(header, r)) for r in it if any(v is not None for v in r)]
full = sorted(rows("Full Data Archive"), key=lambda r: int(r["Chunk"]))
files = {}
for r in sorted(rows("Evidence File Archive"), key=lambda r: int(r["Chunk"])):
    files[r["Stored path"]] = files.get(r["Stored path"], "") + (r["Base64"] or "")
print(json.dumps({"sheets": book.sheetnames, "document": "".join(r["JSON"] for r in full),
                  "files": {p: base64.b64encode(base64.b64decode(t)).decode() for p, t in files.items()}}))
`;

export function readBackup(path: string): { sheets: string[]; document: string; files: Record<string, string> } {
  return JSON.parse(execFileSync('/usr/bin/python3', ['-c', READER, path], { encoding: 'utf8', maxBuffer: 256 << 20 }));
}
