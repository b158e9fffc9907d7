// Step 1: create a protected project in a folder the user chooses, or open one with
// its passphrase. The screen only collects input; the shell does the work.
import { useEffect, useRef, useState } from 'react';
import { Notice } from '../../components/Notice.tsx';
import { chooseFolder } from '../../lib/pickers.ts';
import { cloudProvider } from './cloudFolder.ts';
import { HelpDialog } from './HelpDialog.tsx';
import { createFormError, openFormError } from './welcomeForm.ts';
import { errorText } from '@tolvar/web/bridge';

type Mode = 'none' | 'create' | 'open';

export interface WelcomeScreenProps {
  busy: boolean;
  desktop: boolean;
  onCreate: (folder: string, name: string, passphrase: string) => void;
  onOpen: (folder: string, passphrase: string) => void;
  onError: (message: string) => void;
}

export function WelcomeScreen({ busy, desktop, onCreate, onOpen, onError }: WelcomeScreenProps) {
  const [mode, setMode] = useState<Mode>('none');
  const [folder, setFolder] = useState('');
  const [name, setName] = useState('');
  const [passphrase, setPassphrase] = useState('');
  const [confirmation, setConfirmation] = useState('');
  const [formError, setFormError] = useState<string | null>(null);
  const [folderHelp, setFolderHelp] = useState(false);
  const [helpOpen, setHelpOpen] = useState(false);
  const [cloudAcknowledged, setCloudAcknowledged] = useState(false);
  const form = useRef<HTMLElement>(null);
  const browseButton = useRef<HTMLButtonElement>(null);

  // The opened form takes the keyboard at its first control, so a keyboard user goes on
  // from where the form begins rather than from the button that opened it.
  useEffect(() => {
    if (mode === 'none') return;
    form.current?.scrollIntoView?.({ behavior: 'smooth', block: 'start' });
    browseButton.current?.focus({ preventScroll: true });
  }, [mode]);

  const creating = mode === 'create';
  const provider = creating ? cloudProvider(folder) : null;
  const startsDisabled = busy || !desktop;

  const browse = async () => {
    try {
      const chosen = await chooseFolder(creating ? 'Choose a folder for the new project' : 'Choose the project folder');
      if (chosen !== null) setFolder(chosen);
    } catch (error) {
      onError(errorText(error));
    }
  };

  const submit = () => {
    setFormError(null);
    if (creating) {
      const error = createFormError({ folder, name, passphrase, confirmation, cloudAcknowledged });
      if (error) return setFormError(error);
      onCreate(folder, name, passphrase);
    } else {
      const error = openFormError(folder, passphrase);
      if (error) return setFormError(error);
      onOpen(folder, passphrase);
    }
  };

  return (
    <div className="sc-stack" data-testid="welcome-screen">
      <section className="sc-hero">
        <img src="./illustrations/sanitize-document.svg" width={140} height={140} alt="" aria-hidden="true" />
        <div>
          <h2 className="sc-h1">Prepare Excel files for AI</h2>
          <p className="sc-lead">Tolvar finds client-identifying information and creates safe copies. Your originals stay unchanged.</p>
          <p className="sc-strip">Local only · Encrypted vault · Human review before upload</p>
        </div>
      </section>

      <section className="sc-choices">
        <div className="sc-choice">
          <button type="button" className="sc-button sc-button--primary sc-button--large sc-folder-button" disabled={startsDisabled} onClick={() => setMode('create')}>
            <span className="sc-folder-icon" aria-hidden="true" />
            Choose Excel files
          </button>
          <p className="sc-small">Create a protected client project, then add one or more workbooks.</p>
        </div>
        <div className="sc-choice">
          <button type="button" className="sc-button sc-button--large" disabled={startsDisabled} onClick={() => setMode('open')}>
            Open a previous project
          </button>
          <p className="sc-small">Continue a workspace and reuse its encrypted placeholder mapping.</p>
        </div>
        <button type="button" className="sc-link" onClick={() => setHelpOpen(true)}>
          How does this work?
        </button>
      </section>

      {!desktop && (
        <Notice tone="error">
          The desktop backend is not available. This browser preview cannot access local files or the encrypted vault; use the installed
          Tolvar Scrubber desktop program.
        </Notice>
      )}

      {mode !== 'none' && (
        <section ref={form} className="sc-panel" data-testid="project-form">
          <h2 className="sc-h2">{creating ? 'Create a new project' : 'Open an existing project'}</h2>
          <p className="sc-lead">
            {creating
              ? 'Choose where this client or engagement workspace should live. Tolvar will keep the sensitive mapping vault encrypted inside that folder.'
              : 'Choose the same folder you originally selected when you created the project. Tolvar will unlock the encrypted mapping vault from there.'}
          </p>
          <div className="sc-helper">
            <div className="sc-helper__head">
              <strong>{creating ? 'What is a sanitizer project?' : 'What folder should I choose?'}</strong>
              {creating && (
                <button
                  type="button"
                  className="sc-help-toggle"
                  title="Explain which folder to choose"
                  aria-expanded={folderHelp}
                  onClick={() => setFolderHelp((open) => !open)}
                >
                  ?
                </button>
              )}
            </div>
            {creating ? (
              <ul>
                <li>It is a normal local folder for one sanitizing job, such as one client or audit file set.</li>
                <li>
                  Tolvar creates <code>.tolvar-sanitizer</code> for private project data and <code>sanitized-output</code> for exports.
                </li>
                <li>
                  The encrypted vault remembers which real values map to placeholders like <code>Client-0001</code>. Keep the passphrase safe.
                </li>
              </ul>
            ) : (
              <ul>
                <li>Select the client or engagement folder you used when you created the project.</li>
                <li>
                  Do not select an Excel file. Select the folder that contains <code>.tolvar-sanitizer</code>.
                </li>
                <li>The passphrase unlocks the encrypted mapping vault. If you lost it, Tolvar cannot recover it.</li>
              </ul>
            )}
            {creating && folderHelp && (
              <div className="sc-helper__detail" data-testid="folder-help">
                <p>
                  When you have many Excel files for one client or engagement, first create or choose one normal Windows folder for that job:
                  it is the container of the work, for example <code>Documents\Clients\ACME-2026-audit</code>.
                </p>
                <p>The original workbooks may sit in a subfolder of it, or you can add them from elsewhere later.</p>
                <p>
                  "Create project" makes <code>.tolvar-sanitizer</code> (private encrypted project data and the mapping vault) and{' '}
                  <code>sanitized-output</code> (the sanitized Excel, CSV, Markdown and safe report files).
                </p>
                <p>
                  The next screen is where you add the actual Excel files. This screen is only choosing where the sanitizer project itself should
                  live.
                </p>
              </div>
            )}
          </div>

          <label className="sc-field">
            <span>Project folder</span>
            <span className="sc-row">
              <input className="sc-input sc-grow" readOnly placeholder="No folder selected" value={folder} aria-label="Project folder" />
              <button ref={browseButton} type="button" className="sc-button" disabled={busy} onClick={browse}>
                Browse…
              </button>
            </span>
          </label>

          {provider && (
            <div className="sc-notice sc-notice--warning" data-testid="cloud-warning">
              <p>
                This folder appears to be synchronised to {provider}. Tolvar processes files on this computer, but the project folder may also be
                uploaded by {provider}. Choose a non-synchronised folder when client policy requires fully local storage.
              </p>
              <label className="sc-check">
                <input type="checkbox" checked={cloudAcknowledged} onChange={(event) => setCloudAcknowledged(event.target.checked)} />
                I understand and want to continue with this folder.
              </label>
            </div>
          )}

          {creating && (
            <label className="sc-field">
              <span>Project name (e.g. client code - never use it to store the real client name if you prefer)</span>
              <input className="sc-input" value={name} onChange={(event) => setName(event.target.value)} />
            </label>
          )}

          <label className="sc-field">
            <span>Vault passphrase{creating && ' (min 8 characters - it cannot be recovered if lost)'}</span>
            <input
              className="sc-input"
              type="password"
              value={passphrase}
              onChange={(event) => setPassphrase(event.target.value)}
              onKeyDown={(event) => {
                if (event.key === 'Enter' && !creating && !busy) submit();
              }}
            />
          </label>
          {creating && (
            <label className="sc-field">
              <span>Confirm passphrase</span>
              <input
                className="sc-input"
                type="password"
                value={confirmation}
                onChange={(event) => setConfirmation(event.target.value)}
                onKeyDown={(event) => {
                  if (event.key === 'Enter' && !busy) submit();
                }}
              />
            </label>
          )}

          {formError && <Notice tone="error" testId="form-error">{formError}</Notice>}

          <div className="sc-row">
            <button type="button" className="sc-button sc-button--primary" disabled={busy} onClick={submit}>
              {creating ? 'Create project' : 'Unlock and open'}
            </button>
            <button type="button" className="sc-button" disabled={busy} onClick={() => setMode('none')}>
              Cancel
            </button>
          </div>
        </section>
      )}

      {helpOpen && <HelpDialog onClose={() => setHelpOpen(false)} />}
    </div>
  );
}
