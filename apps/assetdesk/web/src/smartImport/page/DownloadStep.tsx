// The download of the clean workbook: build it, ask where to save it, write it. A
// failure goes to the page's error line with the native sentence and nothing says
// the file was saved; a cancelled dialog stays quiet.
import { useState } from 'react';
import { cleanWorkbookFileName, saveCleanWorkbook } from './saveCleanWorkbook.ts';
import { errorText } from '@tolvar/web/bridge';

export interface DownloadStepProps {
  sourceName: string | null;
  /** Whether the review allows a download now. */
  enabled: boolean;
  build(): Promise<Uint8Array>;
  onError(message: string | null): void;
}

export function DownloadStep({ sourceName, enabled, build, onError }: DownloadStepProps) {
  const [saving, setSaving] = useState(false);
  const [savedPath, setSavedPath] = useState<string | null>(null);

  async function download() {
    setSaving(true);
    setSavedPath(null);
    onError(null);
    try {
      const outcome = await saveCleanWorkbook(sourceName, await build());
      if (outcome.kind === 'saved') setSavedPath(outcome.path);
      else if (outcome.kind === 'failed') onError(outcome.message);
    } catch (error) {
      onError(errorText(error));
    } finally {
      setSaving(false);
    }
  }

  return (
    <div className="flex flex-wrap items-center gap-3" data-testid="smart-import-download">
      {/* While it saves the button keeps the keyboard: a control disabled under focus drops it to the page. */}
      <button type="button" className="adk-btn-primary" disabled={!enabled} aria-disabled={saving} onClick={() => (saving ? undefined : void download())}>
        {saving ? 'Preparing…' : 'Download Clean Tolvar Import Template'}
      </button>
      <span className="adk-muted text-xs">{cleanWorkbookFileName(sourceName)}</span>
      {savedPath && (
        <p className="w-full text-sm" role="status" data-testid="smart-import-saved">
          Clean import template saved to {savedPath}.
        </p>
      )}
    </div>
  );
}
