// The "Weekly issue sheets" screen: generate one sheet per tank and ISO week, see
// overdue and duplicate sheets, print a sheet and jump to its capture. It keeps only
// the chosen tank, the typed week, the sheet being printed and the last message.
import { useState } from 'react';
import { HelperPanel } from '../../components/HelperPanel.tsx';
import { isoWeekOf } from '../../lib/model/isoWeeks.ts';
import { dedupeSheets, findOpenSheet, FORM_VERSION, isSheetOverdue, weeklySheetForm } from '../../lib/model/sheets.ts';
import { today } from '../../lib/model/units.ts';
import { generateWeeklySheet } from '../../lib/sheetStatus/index.ts';
import { useDocument } from '../../providers/DocumentProvider.tsx';
import { GenerateSheetCard } from './GenerateSheetCard.tsx';
import { SheetRegister } from './SheetRegister.tsx';
import { printWeeklySheet } from './sheetPrinting.ts';
import { tanksByCode } from '../../lib/model/setup.ts';

export interface WeeklySheetsScreenProps {
  onCaptureSheet?: (sheetId: string) => void;
}

const plural = (n: number, word: string) => `${n} ${word}${n === 1 ? '' : 's'}`;

export function WeeklySheetsScreen({ onCaptureSheet }: WeeklySheetsScreenProps) {
  const { doc, updateDoc } = useDocument();
  const [chosenTankId, setChosenTankId] = useState('');
  const [isoWeek, setIsoWeek] = useState(() => isoWeekOf(today()));
  const [printingId, setPrintingId] = useState<string | null>(null);
  const [message, setMessage] = useState('');

  const tanks = tanksByCode(doc.tanks.filter((t) => t.active));
  const tank = tanks.find((t) => t.id === chosenTankId) ?? tanks[0];
  const existing = tank ? findOpenSheet(doc.sheets, tank.id, isoWeek) : undefined;
  const day = today();
  const overdue = doc.sheets.filter((s) => isSheetOverdue(s, day));
  const duplicates = dedupeSheets(doc.sheets).removed;

  const generate = () => {
    const nowMs = Date.now();
    const made = generateWeeklySheet(doc, { tank, isoWeek, nowMs });
    if (!made.ok) {
      if (made.blocking) window.alert(made.message);
      else setMessage(made.message);
      return;
    }
    // Made again from the latest document with the same clock, so the stored sheet is the one announced.
    updateDoc((latest) => {
      const again = generateWeeklySheet(latest, { tank, isoWeek, nowMs });
      return again.ok ? again.doc : latest;
    });
    setMessage(made.message);
  };

  const print = async (sheetId: string) => {
    setPrintingId(sheetId);
    setMessage('');
    try {
      setMessage(await printWeeklySheet({ doc, updateDoc }, sheetId));
    } finally {
      setPrintingId(null);
    }
  };

  const removeDuplicates = () => {
    const { removed } = dedupeSheets(doc.sheets);
    if (removed === 0) return;
    updateDoc((latest) => ({ ...latest, sheets: dedupeSheets(latest.sheets).sheets }));
    setMessage(`Removed ${plural(removed, 'duplicate sheet')} (same tank + week).`);
  };

  return (
    <div className="space-y-6">
      <HelperPanel title={`Weekly bulk-tank issue sheets (form ${FORM_VERSION})`}>
        One sheet per tank per ISO week. Landscape A4, {weeklySheetForm.rowsPerPage} tall rows × {weeklySheetForm.issuePages} issue pages + close page,
        comb boxes for date / litres / asset, registration marks, QR (company · tank · week) and page barcodes for scan import.
      </HelperPanel>
      {message ? <p role="status" className="text-sm text-ink">{message}</p> : null}
      {overdue.length > 0 ? (
        <section className="card border-amber-300 bg-amber-50" aria-labelledby="weekly-overdue-heading">
          <h2 id="weekly-overdue-heading" className="font-semibold text-ink">Overdue / missing capture</h2>
          <ul className="mt-2 list-disc pl-5 text-sm">
            {overdue.map((s) => <li key={s.id}>{`${s.id}: ${s.status}`}</li>)}
          </ul>
        </section>
      ) : null}
      {duplicates > 0 ? (
        <section className="card flex flex-wrap items-center gap-3 border-amber-300 bg-amber-50">
          <p className="text-sm text-ink">{`${plural(duplicates, 'duplicate sheet')} for the same tank + week.`}</p>
          <button type="button" className="btn-secondary" onClick={removeDuplicates}>Remove duplicates</button>
        </section>
      ) : null}
      <GenerateSheetCard
        tanks={tanks}
        tankId={tank?.id ?? ''}
        isoWeek={isoWeek}
        existing={existing}
        onTank={setChosenTankId}
        onWeek={setIsoWeek}
        onGenerate={generate}
      />
      <SheetRegister sheets={doc.sheets} printingId={printingId} onPrint={(id) => void print(id)} onCapture={onCaptureSheet} />
    </div>
  );
}
