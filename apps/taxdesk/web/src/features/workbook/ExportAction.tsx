// Export workbook: recompiles stale figures, asks first when there are review
// warnings, then writes the Excel file where the user chooses.
import { useState } from 'react';
import { errorText } from '@tolvar/web/bridge';
import { ConfirmDialog } from '../../components/ConfirmDialog.tsx';
import type { CompiledOutput } from '../../engine/compile.ts';
import { exportTaxWorkbook } from '../../lib/export/exportTaxWorkbook.ts';
import { countReviewWarnings } from '../../lib/reviewWarnings.ts';
import { useTaxWorkbook } from '../../providers/TaxWorkbookProvider.tsx';

interface ExportQuestion {
  warnings: number;
  output: CompiledOutput;
}

export function ExportAction({ onStart }: { onStart: () => void }) {
  const { currentWorkbook, compiledOutput, needsRecompile, compileWorkbook } = useTaxWorkbook();
  const [running, setRunning] = useState(false);
  const [question, setQuestion] = useState<ExportQuestion>();

  const outputNow = () => (needsRecompile ? compileWorkbook() : compiledOutput);

  const run = async (output: CompiledOutput) => {
    setQuestion(undefined);
    onStart();
    setRunning(true);
    try {
      const result = await exportTaxWorkbook(currentWorkbook, output);
      if ('error' in result) window.alert(`Export failed: ${result.error}`);
    } catch (error) {
      window.alert(`Export failed: ${errorText(error)}`);
    } finally {
      setRunning(false);
    }
  };

  const start = () => {
    const output = outputNow();
    const warnings = countReviewWarnings(output, currentWorkbook.deferredTax.priorYearReview);
    if (warnings > 0) setQuestion({ warnings, output });
    else void run(output);
  };

  const label = running ? 'Exporting…' : needsRecompile ? 'Export workbook (will recompile)' : 'Export workbook';
  return (
    <>
      <button
        type="button"
        className="tax-corner-draw"
        data-guide-target="tax-menu-export"
        disabled={running}
        title={!running && needsRecompile ? 'Pending changes will be recompiled on export' : undefined}
        onClick={start}
      >
        {label}
      </button>
      {question && (
        <ConfirmDialog
          title="Export workbook with review warnings?"
          confirmLabel="Export anyway"
          targetId="tax-export-confirmation"
          body={
            <>
              <p>
                This workbook has {question.warnings} review {question.warnings === 1 ? 'warning' : 'warnings'}. The Warnings sheet will be included.
              </p>
              <p>Export anyway?</p>
            </>
          }
          onCancel={() => setQuestion(undefined)}
          onConfirm={() => void run(question.output ?? outputNow())}
        />
      )}
    </>
  );
}
