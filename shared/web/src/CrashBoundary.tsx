// The crash screen: the error boundary every program wraps around its
// whole page, directly inside the root. A render failure below it replaces the page
// with a full-window panel that reassures, offers a reload, an optional way back and
// copyable technical details. Failures in event handlers or asynchronous code never
// reach it. Nothing is written to disk and the native side is not involved.
import { Component, type ErrorInfo, type ReactNode } from 'react';
import { copyTextToClipboard } from './clipboard.ts';

export interface CrashSecondaryAction {
  label: string;
  onSelect?: () => void;
}

export interface CrashBoundaryProps {
  /** The program's display name, written into the details text and the console line. */
  toolName: string;
  /** What "Reload Tolvar Tools" does; by default the page is reloaded. */
  reloadApplication?: () => void;
  /** A second button: its handler (if any) runs, then the page is drawn again from scratch. */
  secondaryAction?: CrashSecondaryAction;
  children?: ReactNode;
}

export type CopyStatus = 'idle' | 'copied' | 'failed';

interface CrashBoundaryState {
  /** Whether a render failure was caught (the thrown value itself may be null or undefined). */
  failed: boolean;
  error: unknown;
  componentStack: string;
  copyStatus: CopyStatus;
}

const INITIAL_STATE: CrashBoundaryState = {
  failed: false,
  error: null,
  componentStack: '',
  copyStatus: 'idle',
};

export const CRASH_TEXTS = {
  eyebrow: 'Tolvar Tools',
  title: 'Something went wrong',
  lead: 'This screen stopped unexpectedly, so Tolvar Tools did not continue with a partial display.',
  workNote:
    'Saved data on disk remains available. Work that had not yet been saved may need to be entered again after reloading.',
  reload: 'Reload Tolvar Tools',
  details: 'Technical details',
  detailsLabel: 'Error details',
  copy: 'Copy error details',
  copied: 'Error details copied.',
  copyFailed: 'Copy failed. Select the details above and copy them manually.',
  scriptStackLabel: 'Script stack:',
  componentStackLabel: 'Component stack:',
} as const;

/** The nine-line details text of a caught render failure. */
export function crashDetailsText(toolName: string, error: unknown, componentStack: string): string {
  const isError = error instanceof Error;
  const name = isError && typeof error.name === 'string' && error.name !== '' ? error.name : 'Error';
  let message: string;
  if (isError) {
    message = error.message !== '' ? error.message : '(no message)';
  } else {
    const text = stringOf(error);
    message = text !== '' ? text : '(no message)';
  }
  const stack = isError && typeof error.stack === 'string' && error.stack !== '' ? error.stack : '(not available)';
  const components = componentStack.trim();
  return [
    'Tolvar Tools error details',
    `Tool: ${toolName}`,
    `Error name: ${name}`,
    `Message: ${message}`,
    '',
    CRASH_TEXTS.scriptStackLabel,
    stack,
    '',
    CRASH_TEXTS.componentStackLabel,
    components !== '' ? components : '(not available)',
  ].join('\n');
}

function stringOf(value: unknown): string {
  try {
    return String(value);
  } catch {
    return '';
  }
}

export class CrashBoundary extends Component<CrashBoundaryProps, CrashBoundaryState> {
  state: CrashBoundaryState = INITIAL_STATE;

  static getDerivedStateFromError(error: unknown): Partial<CrashBoundaryState> {
    return { failed: true, error, componentStack: '', copyStatus: 'idle' };
  }

  componentDidCatch(error: unknown, info: ErrorInfo): void {
    this.setState({ componentStack: info.componentStack ?? '' });
    console.error(`[${this.props.toolName}] application render failed`, error, info);
  }

  handleReload = (): void => {
    if (this.props.reloadApplication) this.props.reloadApplication();
    else window.location.reload();
  };

  handleSecondaryAction = (): void => {
    this.props.secondaryAction?.onSelect?.();
    this.setState(INITIAL_STATE);
  };

  handleCopy = async (): Promise<void> => {
    if (!this.state.failed) return;
    const text = crashDetailsText(this.props.toolName, this.state.error, this.state.componentStack);
    try {
      await copyTextToClipboard(text);
      this.setState({ copyStatus: 'copied' });
    } catch {
      this.setState({ copyStatus: 'failed' });
    }
  };

  render(): ReactNode {
    if (!this.state.failed) return this.props.children;
    const { toolName, secondaryAction } = this.props;
    const details = crashDetailsText(toolName, this.state.error, this.state.componentStack);
    const status =
      this.state.copyStatus === 'copied'
        ? CRASH_TEXTS.copied
        : this.state.copyStatus === 'failed'
          ? CRASH_TEXTS.copyFailed
          : '';
    return (
      <main className="tolvar-crash">
        <style>{CRASH_STYLES}</style>
        <section className="tolvar-crash__panel" aria-labelledby="tolvar-crash-title">
          <p className="tolvar-crash__eyebrow">{CRASH_TEXTS.eyebrow}</p>
          <h1 id="tolvar-crash-title" className="tolvar-crash__title">
            {CRASH_TEXTS.title}
          </h1>
          <p className="tolvar-crash__lead">{CRASH_TEXTS.lead}</p>
          <p className="tolvar-crash__note">{CRASH_TEXTS.workNote}</p>
          <div className="tolvar-crash__actions">
            <button
              type="button"
              className="tolvar-crash__button tolvar-crash__button--primary"
              onClick={this.handleReload}
            >
              {CRASH_TEXTS.reload}
            </button>
            {secondaryAction ? (
              <button type="button" className="tolvar-crash__button" onClick={this.handleSecondaryAction}>
                {secondaryAction.label}
              </button>
            ) : null}
          </div>
          <details className="tolvar-crash__details">
            <summary>{CRASH_TEXTS.details}</summary>
            <pre className="tolvar-crash__diagnostics" aria-label={CRASH_TEXTS.detailsLabel}>
              {details}
            </pre>
            <div className="tolvar-crash__copy-row">
              <button type="button" className="tolvar-crash__button" onClick={() => void this.handleCopy()}>
                {CRASH_TEXTS.copy}
              </button>
              <p className="tolvar-crash__status" role="status">
                {status}
              </p>
            </div>
          </details>
        </section>
      </main>
    );
  }
}

/** The crash screen's own style sheet, carried in its own style element so that the
 * screen renders correctly even when the program's style sheet failed. */
export const CRASH_STYLES = `
.tolvar-crash {
  --crash-paper: var(--paper, var(--bg, #f5f2ea));
  --crash-panel: var(--surface, #fffdf8);
  --crash-ink: var(--ink, #17212b);
  --crash-muted: var(--muted, #5e6871);
  --crash-border: var(--border, #c9c4b8);
  --crash-signal: var(--signal, #1d7f78);
  box-sizing: border-box;
  min-height: 100vh;
  display: grid;
  place-items: center;
  padding: 32px 20px;
  background: var(--crash-paper);
  color: var(--crash-ink);
  font-family: "Source Sans 3", "Segoe UI", system-ui, sans-serif;
}
.tolvar-crash *, .tolvar-crash *::before, .tolvar-crash *::after { box-sizing: border-box; }
.tolvar-crash__panel {
  width: min(680px, 100%);
  border: 1px solid var(--crash-border);
  border-radius: 18px;
  background: var(--crash-panel);
  padding: clamp(24px, 5vw, 44px);
  box-shadow: 0 18px 50px rgba(23, 33, 43, 0.12);
}
.tolvar-crash__eyebrow {
  color: var(--crash-signal);
  font-size: 12px;
  font-weight: 800;
  letter-spacing: 0.14em;
  text-transform: uppercase;
  margin: 0 0 10px;
}
.tolvar-crash__title {
  font-family: "Source Serif 4", Georgia, serif;
  font-size: clamp(30px, 6vw, 44px);
  line-height: 1.05;
  margin: 0;
}
.tolvar-crash__lead { font-size: 17px; line-height: 1.55; margin: 18px 0 0; }
.tolvar-crash__note { color: var(--crash-muted); font-size: 14px; line-height: 1.55; margin: 12px 0 0; }
.tolvar-crash__actions { display: flex; flex-wrap: wrap; gap: 10px; margin-top: 24px; }
.tolvar-crash__button {
  border-radius: 999px;
  min-height: 42px;
  border: 1px solid var(--crash-ink);
  padding: 9px 18px;
  background: transparent;
  color: var(--crash-ink);
  font: inherit;
  font-weight: 750;
  cursor: pointer;
}
.tolvar-crash__button:hover { background: rgba(23, 33, 43, 0.06); }
.tolvar-crash__button:focus-visible {
  outline: 3px solid color-mix(in srgb, var(--crash-signal) 40%, transparent);
  outline-offset: 3px;
}
.tolvar-crash__button--primary { background: var(--crash-ink); color: var(--crash-panel); }
.tolvar-crash__button--primary:hover { background: color-mix(in srgb, var(--crash-ink) 88%, white); }
.tolvar-crash__details {
  margin-top: 28px;
  border-top: 1px solid var(--crash-border);
  padding-top: 20px;
}
.tolvar-crash__details summary { font-weight: 750; cursor: pointer; }
.tolvar-crash__diagnostics {
  max-height: 240px;
  overflow: auto;
  margin: 14px 0 0;
  border: 1px solid var(--crash-border);
  border-radius: 10px;
  padding: 14px;
  background: rgba(23, 33, 43, 0.04);
  font-family: "IBM Plex Mono", ui-monospace, monospace;
  font-size: 12px;
  line-height: 1.55;
  white-space: pre-wrap;
  word-break: break-all;
  overflow-wrap: anywhere;
  user-select: text;
  -webkit-user-select: text;
}
.tolvar-crash__copy-row { display: flex; flex-wrap: wrap; align-items: center; gap: 12px; margin-top: 12px; }
.tolvar-crash__status { color: var(--crash-muted); font-size: 13px; margin: 0; }
@media (max-width: 520px) {
  .tolvar-crash__actions { flex-direction: column; width: 100%; }
  .tolvar-crash__button { width: 100%; }
}
`;
