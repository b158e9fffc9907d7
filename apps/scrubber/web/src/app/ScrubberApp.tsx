// scrubber's page: the header, the bar of five steps, the current screen, the error
// banner, the footer and the busy overlay. It holds the open project in memory and
// runs every long operation under one busy guard; a failure ends in the banner.
import { Suspense, useCallback, useEffect, useReducer, useRef, useState, type ReactNode } from 'react';
import { errorText } from '@tolvar/web/bridge';
import { laterComponent } from '@tolvar/web/laterComponent';
import { FocusOnOpen } from '../components/FocusOnOpen.tsx';
import { ProductMark } from '../components/ProductMark.tsx';
import { ScanCue } from '../components/ScanCue.tsx';
import type { ExportOptions, ExportSummary } from '../export/runExport.ts';
import { WelcomeScreen } from '../features/welcome/WelcomeScreen.tsx';
import { isDesktopShell } from '../lib/nativeCommands.ts';
import { chooseWorkbooks } from '../lib/pickers.ts';
import { baseName } from '../project/paths.ts';
import {
  addSourceWorkbooks,
  createProject,
  openProject,
  removeSourceWorkbook,
  saveProject,
  type ProjectSession,
} from '../project/projectOperations.ts';
import { addFilesMessage, BUSY, scanFailureMessage, STEPS, type StepId } from './steps.ts';

// The screens after the welcome and the workbook work behind them load on first use,
// so the welcome screen starts without the spreadsheet library. A step is shown once its
// screen's script is in, so the page never stands empty between the overlay and the screen.
const later = {
  project: laterComponent(() => import('../features/project/ProjectScreen.tsx').then((m) => m.ProjectScreen)),
  review: laterComponent(() => import('../features/review/ReviewScreen.tsx').then((m) => m.ReviewScreen)),
  export: laterComponent(() => import('../features/export/ExportScreen.tsx').then((m) => m.ExportScreen)),
  summary: laterComponent(() => import('../features/export/SummaryScreen.tsx').then((m) => m.SummaryScreen)),
};
const ProjectScreen = later.project.Component;
const ReviewScreen = later.review.Component;
const ExportScreen = later.export.Component;
const SummaryScreen = later.summary.Component;

/** Fetches a step's screen; a failed fetch is left for the screen's own load to show. */
const screenReady = (step: StepId) => (step === 'welcome' ? Promise.resolve() : later[step].load().catch(() => undefined));

export const FOOTER =
  'Local-only tool: no cloud calls, no telemetry. Reduces confidentiality risk but does not guarantee POPIA or legal compliance - review all output before uploading anywhere. The mapping vault (.tolvar-sanitizer\\vault.enc.json) can re-identify data: protect it.';

export function ScrubberApp() {
  const [step, setStep] = useState<StepId>('welcome');
  const [project, setProject] = useState<ProjectSession | null>(null);
  const [busyText, setBusyText] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [summary, setSummary] = useState<ExportSummary | null>(null);
  const [restored, setRestored] = useState<string | null>(null);
  // The project is changed in place by its operations; this redraws after each change.
  const [, redraw] = useReducer((n: number) => n + 1, 0);
  const running = useRef(false);
  const desktop = isDesktopShell();

  // Each step opens at its top, wherever the previous one was scrolled to.
  useEffect(() => {
    window.scrollTo(0, 0);
  }, [step]);

  /** Runs one long operation: its text in the overlay, the banner cleared first and any failure shown in it. */
  const guarded = useCallback(async (text: string, operation: () => Promise<void>) => {
    if (running.current) return;
    running.current = true;
    setBusyText(text);
    setError(null);
    try {
      await operation();
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      running.current = false;
      setBusyText(null);
      redraw();
    }
  }, []);

  const create = (folder: string, name: string, passphrase: string) =>
    guarded(BUSY.create, async () => {
      const [created] = await Promise.all([createProject(folder, name, passphrase), screenReady('project')]);
      setProject(created);
      setStep('project');
    });

  const open = (folder: string, passphrase: string) =>
    guarded(BUSY.open, async () => {
      const [opened] = await Promise.all([openProject(folder, passphrase), screenReady('project')]);
      setProject(opened);
      setStep('project');
    });

  const addFiles = (current: ProjectSession) =>
    guarded(BUSY.addFiles, async () => {
      const paths = await chooseWorkbooks();
      if (paths.length === 0) return;
      const result = addSourceWorkbooks(current, paths);
      const message = addFilesMessage(result.duplicates, result.rejected, baseName);
      if (message) setError(message);
      await saveProject(current);
    });

  const scan = (current: ProjectSession) =>
    guarded(BUSY.scan, async () => {
      const { scanAllWorkbooks } = await import('../scan/scanAllWorkbooks.ts');
      const outcome = await scanAllWorkbooks(current);
      if (outcome.filesFailed > 0) setError(scanFailureMessage(outcome.filesFailed));
      if (outcome.filesScanned > 0) {
        await screenReady('review');
        setStep('review');
      }
    });

  const save = (current: ProjectSession) =>
    guarded(BUSY.save, async () => {
      if (current.dirty) await saveProject(current);
    });

  const runExport = (current: ProjectSession, options: ExportOptions) =>
    guarded(BUSY.export, async () => {
      const { exportWithHistory } = await import('../export/runExport.ts');
      const [exported] = await Promise.all([exportWithHistory(current, options), screenReady('summary')]);
      setSummary(exported);
      setStep('summary');
    });

  const restore = (current: ProjectSession) =>
    guarded(BUSY.restore, async () => {
      const paths = await chooseWorkbooks();
      if (paths.length === 0) return;
      setRestored(null);
      const { restoreMessage, restoreOriginalNames } = await import('../restore/restoreWorkbook.ts');
      setRestored(restoreMessage(await restoreOriginalNames(current, paths[0]!)));
    });

  /** Moves as soon as the next screen's script is in; a dirty project is saved alongside. */
  const goTo = (current: ProjectSession, next: StepId) => {
    if (current.dirty) void save(current);
    void screenReady(next).then(() => setStep(next));
  };

  const markChanged = (current: ProjectSession) => {
    current.dirty = true;
    redraw();
  };

  const busy = busyText !== null;
  let screen: ReactNode = null;
  if (step === 'welcome') {
    screen = <WelcomeScreen busy={busy} desktop={desktop} onCreate={create} onOpen={open} onError={setError} />;
  } else if (project && step === 'project') {
    screen = (
      <ProjectScreen
        project={project}
        busy={busy}
        onAddFiles={() => addFiles(project)}
        onRemoveFile={(path) => {
          removeSourceWorkbook(project, path);
          redraw();
        }}
        onScan={() => scan(project)}
        onSave={() => save(project)}
        onGoReview={() => goTo(project, 'review')}
        onRestore={() => restore(project)}
        restoreMessage={restored}
      />
    );
  } else if (project && step === 'review') {
    screen = (
      <ReviewScreen
        project={project}
        busy={busy}
        onMutated={() => markChanged(project)}
        onError={setError}
        onGoExport={() => goTo(project, 'export')}
        onGoProject={() => goTo(project, 'project')}
      />
    );
  } else if (project && step === 'export') {
    screen = <ExportScreen project={project} busy={busy} onExport={(options) => runExport(project, options)} onBack={() => goTo(project, 'review')} />;
  } else if (project && step === 'summary' && summary) {
    screen = <SummaryScreen summary={summary} onBackToReview={() => goTo(project, 'review')} onBackToProject={() => goTo(project, 'project')} />;
  }

  const current = STEPS.findIndex((s) => s.id === step);
  return (
    <div className="sc-page">
      <header className="sc-header">
        <div className="sc-brand">
          <ProductMark />
          <div>
            <h1 className="sc-title">Tolvar Scrubber</h1>
            <p className="sc-tagline">Sanitize client Excel files before using AI</p>
          </div>
        </div>
        <div className="sc-pills">
          <span className="sc-pill">Tolvar Tools</span>
          <span className="sc-pill">Excel only · Local only</span>
          {project && (
            <span className="sc-pill sc-pill--project" data-testid="project-pill">
              {project.meta.projectName}
            </span>
          )}
          <ScanCue />
          <span className="sc-vault-note">Vault encrypted on disk</span>
        </div>
      </header>

      <nav aria-label="Sanitizer progress">
        <ol className="sc-stepbar">
          {STEPS.map((s, i) => {
            const state = i < current ? 'done' : i === current ? 'active' : 'todo';
            return (
              <li key={s.id} className={`sc-step sc-step--${state}`} aria-current={state === 'active' ? 'step' : undefined}>
                <span className="sc-step__number">{state === 'done' ? '✓' : i + 1}</span>
                <span className="sc-step__label">{s.label}</span>
              </li>
            );
          })}
        </ol>
      </nav>

      <main className="sc-main">
        {error !== null && (
          <div className="sc-banner" role="alert" data-testid="error-banner">
            <span>{error}</span>
            <button type="button" className="sc-button sc-button--small" onClick={() => setError(null)}>
              Dismiss
            </button>
          </div>
        )}
        <Suspense fallback={null}>
          {step !== 'welcome' && <FocusOnOpen key={step} within=".sc-main" />}
          {screen}
        </Suspense>
      </main>

      <footer className="sc-footer">{FOOTER}</footer>

      {busyText !== null && (
        <div className="sc-overlay" data-testid="busy-overlay">
          <div className="sc-overlay__box" role="status" aria-live="polite">
            <span className="sc-spinner" aria-hidden="true" />
            {busyText}
          </div>
        </div>
      )}
    </div>
  );
}
