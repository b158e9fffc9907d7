// "Signed paper on file": the evidence record the sheet's import filed, whether its
// identity was read from the PDF, its file-quality warnings, the records it replaced and,
// for a scan page filed by hand, its correction.
import { useDocument } from '../../providers/DocumentProvider.tsx';
import { isReadOnlySheetStatus } from '../../lib/model/captureRows.ts';
import type { DieselDocument, WeeklySheet } from '../../lib/model/document.ts';
import { formatLongDate } from '../../lib/model/units.ts';
import { identityReadFromFile, sheetEvidence } from './sheetEvidence.ts';
import { canCorrectEvidence } from './evidenceCorrection.ts';
import { CorrectEvidence } from './CorrectEvidence.tsx';

const fileName = (path: string) => path.split(/[\\/]/).pop() ?? path;

export function EvidenceOnFile({ doc, sheet }: { doc: DieselDocument; sheet: WeeklySheet }) {
  const { isNative } = useDocument();
  const { active, superseded } = sheetEvidence(doc, sheet);
  if (!active && superseded.length === 0) return null;
  const warnings = active?.qualityWarnings?.length ?? 0;
  return (
    <div className="card space-y-2" aria-label="Signed paper on file">
      <h3 className="font-semibold">Signed paper on file</h3>
      <p className="text-sm">The import files the signed PDF as append-only evidence itself. This is the record it kept.</p>
      {superseded.map((e) => (
        <p key={e.id} className="text-sm text-muted">
          Superseded {formatLongDate((e.supersededAt ?? '').slice(0, 10))} — {e.supersededReason || 'corrected'}. Replaced by the record below.
        </p>
      ))}
      {active ? (
        <div className="text-sm">
          {active.localPath ? (
            <p>Attached file: <strong>{fileName(active.localPath)}</strong></p>
          ) : (
            <p>Signed paper-sheet reference recorded{active.notes ? `: ${active.notes}` : ''}</p>
          )}
          <p>
            {identityReadFromFile(active)
              ? 'Identity read from the PDF.'
              : 'Identity unverified — the sheet identity was not read from the file. Check it matches this sheet.'}
          </p>
          {warnings > 0 ? <p>Review note: this evidence has {warnings} file-quality warning{warnings === 1 ? '' : 's'}.</p> : null}
        </div>
      ) : null}
      {canCorrectEvidence(active, isNative, isReadOnlySheetStatus(sheet.status)) ? (
        <CorrectEvidence record={active} sheet={sheet} />
      ) : null}
    </div>
  );
}
