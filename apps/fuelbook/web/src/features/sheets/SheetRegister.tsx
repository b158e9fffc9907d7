// The register of generated sheets in document order, with print and capture actions.
import { useEffect, useRef } from 'react';
import { HeadingRow } from '../../components/FormParts.tsx';
import { sheetStatusBadgeClass } from '../../lib/model/captureRows.ts';
import type { WeeklySheet } from '../../lib/model/document.ts';

export interface SheetRegisterProps {
  sheets: readonly WeeklySheet[];
  printingId: string | null;
  onPrint(sheetId: string): void;
  onCapture?: (sheetId: string) => void;
}

export function SheetRegister({ sheets, printingId, onPrint, onCapture }: SheetRegisterProps) {
  // A print button is disabled while its sheet is prepared, which takes the keyboard off
  // it; when the print is done the keyboard goes back to it.
  const printButtons = useRef(new Map<string, HTMLButtonElement>());
  const wasPrinting = useRef<string | null>(null);
  useEffect(() => {
    if (wasPrinting.current && printingId === null) printButtons.current.get(wasPrinting.current)?.focus();
    wasPrinting.current = printingId;
  }, [printingId]);
  if (sheets.length === 0) {
    return <p className="card text-sm text-muted" data-guide-target="weekly-register">No sheets yet.</p>;
  }
  return (
    <div className="card overflow-x-auto p-0" data-guide-target="weekly-register">
      <table className="w-full border-collapse text-left" aria-label="Weekly sheets">
        <thead>
          <HeadingRow headings={['Sheet ID', 'Week', 'Status', 'Pages', 'Actions']} />
        </thead>
        <tbody>
          {sheets.map((sheet) => (
            <tr key={sheet.id} className="border-0 border-b border-solid border-line last:border-b-0" data-sheet-id={sheet.id}>
              <td className="td font-mono text-sm" data-guide-target="weekly-identity" data-guide-record-id={sheet.id}>{sheet.id}</td>
              <td className="td whitespace-nowrap">{sheet.identity?.isoWeek}</td>
              <td className="td">
                <span className={sheetStatusBadgeClass(sheet.status)} data-guide-target="weekly-lifecycle" data-guide-record-id={sheet.id}>
                  {sheet.status}
                </span>
              </td>
              <td className="td tabular-nums">{sheet.pages.length}</td>
              <td className="td">
                <div className="flex flex-wrap gap-2">
                  <button
                    type="button"
                    className="btn-secondary"
                    data-guide-target="weekly-print"
                    data-guide-record-id={sheet.id}
                    aria-label={`Print / PDF ${sheet.id}`}
                    disabled={printingId === sheet.id}
                    ref={(button) => {
                      if (button) printButtons.current.set(sheet.id, button);
                      else printButtons.current.delete(sheet.id);
                    }}
                    onClick={() => onPrint(sheet.id)}
                  >
                    {printingId === sheet.id ? 'Preparing…' : 'Print / PDF'}
                  </button>
                  {onCapture ? (
                    <button
                      type="button"
                      className="btn-secondary"
                      data-guide-target="weekly-capture-link"
                      data-guide-record-id={sheet.id}
                      aria-label={`Capture this sheet ${sheet.id}`}
                      onClick={() => onCapture(sheet.id)}
                    >
                      Capture this sheet →
                    </button>
                  ) : null}
                </div>
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
