// "App settings": the storage folder and the theme of this machine.
import { useState } from 'react';
import { errorText } from '@tolvar/web/bridge';
import { Modal } from '../components/Modal.tsx';
import { openFileDialog } from '../exports/fileDialogs.ts';
import { useAppConfigActions, useAppConfigState } from '../providers/AppConfigProvider.tsx';
import { DEFAULT_APP_CONFIG } from '../providers/appConfig.ts';
import { applyTheme } from '../providers/theme.ts';

export function AppSettingsDialog({ onClose }: { onClose(): void }) {
  const { config, clientsDir } = useAppConfigState();
  const { saveConfig, setStorageDirectory } = useAppConfigActions();
  const [folder, setFolder] = useState(config?.storageDirectory ?? '');
  const [theme, setTheme] = useState(String(config?.theme ?? 'light'));
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const browse = async () => {
    try {
      const chosen = await openFileDialog({ title: 'Choose data storage folder', directory: true, multiple: false });
      if (typeof chosen === 'string') setFolder(chosen);
    } catch (failure) {
      setError(errorText(failure));
    }
  };
  const save = async () => {
    setBusy(true);
    setError(null);
    try {
      const trimmed = folder.trim();
      if (trimmed && trimmed !== (config?.storageDirectory ?? '')) await setStorageDirectory(trimmed);
      await saveConfig({ ...(config ?? DEFAULT_APP_CONFIG), storageDirectory: trimmed || null, theme });
      applyTheme(theme);
      onClose();
    } catch (failure) {
      setError(errorText(failure));
      setBusy(false);
    }
  };
  return (
    <Modal
      title="App settings"
      subtitle="Machine-level preferences — not stored in client registers."
      onClose={onClose}
      busy={busy}
      footer={
        <>
          <button type="button" className="adk-btn" disabled={busy} onClick={onClose}>
            Cancel
          </button>
          <button type="button" className="adk-btn-primary" disabled={busy} onClick={() => void save()}>
            {busy ? 'Saving…' : 'Save settings'}
          </button>
        </>
      }
    >
      <div>
        <label className="adk-label" htmlFor="adk-settings-folder">
          Data storage folder
        </label>
        <p className="adk-help mb-1">Client registers live in a clients subfolder. Point this to OneDrive or Dropbox to sync between machines.</p>
        <div className="flex gap-2">
          <input id="adk-settings-folder" className="adk-input" placeholder="Default app data location" value={folder} disabled={busy} onChange={(e) => setFolder(e.target.value)} />
          <button type="button" className="adk-btn" disabled={busy} onClick={() => void browse()}>
            Browse
          </button>
        </div>
        {clientsDir && (
          <p className="adk-help" data-testid="settings-active-path">
            Active path: <span className="adk-mono">{clientsDir}</span>
          </p>
        )}
      </div>
      <fieldset>
        <legend className="adk-label">UI theme</legend>
        <div className="flex gap-4 text-sm">
          {[
            ['system', 'System'],
            ['light', 'Light'],
            ['dark', 'Dark'],
          ].map(([value, label]) => (
            <label key={value} className="flex items-center gap-1">
              <input type="radio" name="adk-theme" checked={theme === value} disabled={busy} onChange={() => setTheme(value!)} />
              {label}
            </label>
          ))}
        </div>
      </fieldset>
      {error && (
        <p className="adk-error" role="alert">
          {error}
        </p>
      )}
    </Modal>
  );
}
