// The window's word on what start-up found wrong with the register or the workspace
// file: each problem as the native side words it and, where a good backup exists,
// the choice to restore it. Nothing is restored unless the user presses Restore;
// "Not now" leaves the files as they are for this session. A data folder that cannot
// be written is named in a banner that stays for the session.
import { errorText } from '@tolvar/web/bridge';
import { useDialogFocus } from '@tolvar/web/dialog/dialogFocus.ts';
import { useEffect, useRef, useState } from 'react';
import { call, type StoreProblem } from '../../commands.ts';
import { startupCall } from '../../startupCalls.ts';
import { restoreLabel, storeFileTitle } from './storeRecoveryText.ts';

export function StoreRecoveryPrompt({ reload = () => window.location.reload() }: { reload?: () => void }) {
  const [problems, setProblems] = useState<StoreProblem[]>([]);
  const [readOnly, setReadOnly] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const first = useRef<HTMLButtonElement | null>(null);
  const dialog = useRef<HTMLDivElement | null>(null);

  useEffect(() => {
    let live = true;
    startupCall('get_store_recovery')
      .then((reply) => {
        if (!live) return;
        setProblems(reply.problems);
        setReadOnly(reply.readOnly ?? null);
      })
      // Outside the desktop program there is nothing to recover.
      .catch(() => undefined);
    return () => {
      live = false;
    };
  }, []);

  useDialogFocus(problems.length > 0, dialog, first);

  const banner = readOnly && (
    <p role="status" data-testid="read-only-banner" className="ldk-read-only-banner">
      {readOnly}
    </p>
  );
  if (problems.length === 0) return banner || null;

  const dismiss = () => {
    setFailure(null);
    setProblems([]);
  };
  const restore = async (problem: StoreProblem) => {
    setBusy(true);
    setFailure(null);
    try {
      await call('restore_store_backup', { file: problem.file });
      // Every screen reads the restored files afresh.
      reload();
    } catch (error) {
      setFailure(errorText(error));
      setBusy(false);
    }
  };

  const offered = problems.filter((p) => p.backupName !== null);
  return (
    <>
    {banner}
    <div className="ldk-modal-overlay">
      <div
        ref={dialog}
        className="ldk-modal"
        role="alertdialog"
        aria-modal="true"
        aria-labelledby="ldk-recovery-title"
        aria-describedby="ldk-recovery-problems"
        onKeyDown={(event) => {
          if (event.key === 'Escape' && !busy) dismiss();
        }}
      >
        <h2 id="ldk-recovery-title" className="text-base font-bold text-ink dark:text-slate-100">
          Your saved files need attention
        </h2>
        <div id="ldk-recovery-problems">
          {problems.map((problem) => (
            <section key={problem.file} className="mt-3" aria-label={storeFileTitle(problem.file)}>
              <h3 className="text-sm font-semibold text-ink dark:text-slate-100">{storeFileTitle(problem.file)}</h3>
              <p className="mt-1 text-sm text-gray-700 dark:text-slate-300">{problem.message}</p>
            </section>
          ))}
        </div>
        {failure && (
          <p role="alert" className="mt-3 text-sm text-red-700 dark:text-red-400">
            {failure}
          </p>
        )}
        <div className="mt-5 flex flex-wrap justify-end gap-2">
          {offered.map((problem, i) => (
            <button
              key={problem.file}
              ref={i === 0 ? first : undefined}
              type="button"
              className="ldk-btn-primary"
              disabled={busy}
              onClick={() => void restore(problem)}
            >
              {restoreLabel(problem)}
            </button>
          ))}
          <button
            ref={offered.length === 0 ? first : undefined}
            type="button"
            className="ldk-btn-ghost"
            disabled={busy}
            onClick={dismiss}
          >
            {offered.length === 0 ? 'Close' : 'Not now'}
          </button>
        </div>
      </div>
    </div>
    </>
  );
}
