// The "Weekly sheet capture" page: the sheet being captured, a picker for the others, and
// the capture of the chosen sheet. The draft is written to the document before another
// sheet is opened; a new selection is reported back to the shell.
import { useEffect, useState, type ReactNode } from 'react';
import { useDocument } from '../../providers/DocumentProvider.tsx';
import type { WeeklySheet } from '../../lib/model/document.ts';
import { defaultCaptureSheetId, formatWeekRange, isReadOnlySheetStatus, sheetStatusBadgeClass } from '../../lib/model/captureRows.ts';
import type { Navigate } from '../../lib/pages.ts';
import { HelperPanel } from '../../components/HelperPanel.tsx';
import { SheetCapture, type ImportSlotProps } from './SheetCapture.tsx';

export interface CaptureScreenProps {
  selectedSheetId?: string | null;
  onSelectedSheetIdChange?(sheetId: string | null): void;
  onNavigate?: Navigate;
  /** The returned-PDF import panel of a sheet, which the shell supplies. */
  renderImportPanel?(props: ImportSlotProps): ReactNode;
}

export const CAPTURE_INTRO =
  'Import the returned PDF into a reviewable draft — it files the signed PDF as evidence at the same time. Then validate the current rows and confirm posting to the tank ledger. Draft changes save automatically.';

const cmp = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);

const sheetLabel = (s: WeeklySheet) =>
  `${s.identity?.tankCode ?? ''} · ${formatWeekRange(s.weekStart, s.weekEnd)} · ${s.status}${isReadOnlySheetStatus(s.status) ? ' (view)' : ''}`;

export function CaptureScreen({ selectedSheetId, onSelectedSheetIdChange, onNavigate, renderImportPanel }: CaptureScreenProps) {
  const { doc } = useDocument();
  const [importing, setImporting] = useState(false);
  const [resume, setResume] = useState<{ sheetId: string; path: string } | null>(null);
  const chosen = defaultCaptureSheetId(doc.sheets, selectedSheetId ?? undefined);
  useEffect(() => {
    if (chosen !== (selectedSheetId ?? null)) onSelectedSheetIdChange?.(chosen);
  }, [chosen, selectedSheetId, onSelectedSheetIdChange]);

  const sheet = doc.sheets.find((s) => s.id === chosen);
  if (!sheet) {
    return (
      <div className="space-y-4">
        <HelperPanel title="Weekly sheet capture">{CAPTURE_INTRO}</HelperPanel>
        <p>Generate a weekly sheet first, then capture rows here.</p>
      </div>
    );
  }
  const ordered = doc.sheets.slice().sort((a, b) => cmp(a.weekStart, b.weekStart) || cmp(a.identity?.sheetId ?? '', b.identity?.sheetId ?? ''));

  return (
    <div className="space-y-4">
      <HelperPanel title="Weekly sheet capture">{CAPTURE_INTRO}</HelperPanel>
      <section className="card flex flex-wrap items-center gap-3" aria-label="Sheet being captured">
        <div>
          <p className="font-semibold" data-testid="capture-sheet-id">{sheet.identity?.sheetId ?? sheet.id}</p>
          <p className="text-sm">
            {sheet.identity?.tankCode} · {formatWeekRange(sheet.weekStart, sheet.weekEnd)}{' '}
            <span className={sheetStatusBadgeClass(sheet.status)} data-testid="capture-sheet-status">{sheet.status}</span>
          </p>
        </div>
        {ordered.length > 1 ? (
          <label className="ml-auto flex items-center gap-2">
            <span className="text-sm font-semibold">Other sheets</span>
            <select className="input" value={sheet.id} disabled={importing} onChange={(e) => onSelectedSheetIdChange?.(e.target.value)}>
              {ordered.map((s) => (
                <option key={s.id} value={s.id}>{sheetLabel(s)}</option>
              ))}
            </select>
          </label>
        ) : null}
      </section>
      <SheetCapture
        key={sheet.id}
        sheet={sheet}
        onNavigate={onNavigate}
        onClosedOut={() => onSelectedSheetIdChange?.(null)}
        onOpenSheet={(sheetId, path) => {
          setResume({ sheetId, path });
          onSelectedSheetIdChange?.(sheetId);
        }}
        resumePath={resume?.sheetId === sheet.id ? resume.path : null}
        onResumeTaken={() => setResume(null)}
        onImporting={setImporting}
        renderImportPanel={renderImportPanel}
      />
    </div>
  );
}
