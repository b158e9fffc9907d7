// The register picker: the client registers in the storage folder, most recently
// opened first, with create, refresh, remove and app settings.
import { useEffect, useMemo, useRef, useState } from 'react';
import { errorText } from '@tolvar/web/bridge';
import { RegisterPicker, type PickerEntry } from '@tolvar/web/picker/RegisterPicker.tsx';
import { AppLogo, Spinner } from '../components/controls.tsx';
import { useAppConfigActions, useAppConfigState } from '../providers/AppConfigProvider.tsx';
import { useAssetActions } from '../store/AssetProvider.tsx';
import { RegisterCorruptedError } from '../store/registerDocument.ts';
import type { RegisterSummary } from '../records.ts';
import { forgetRecentRegister, localStore, noteRecentRegister, readRecentRegisters } from '../lib/recentRegisters.ts';
import { orderRegisters, pickerName, pickerProblem, pickerSummary } from './pickerOrder.ts';
import { CreateRegisterDialog } from './CreateRegisterDialog.tsx';
import { RestoreDialog } from './RestoreDialog.tsx';
import { RemoveRegisterDialog, RemovedDialog, type RemovalResult } from './RemoveRegisterDialog.tsx';
import { AppSettingsDialog } from './AppSettingsDialog.tsx';

const TEXTS = {
  product: 'Tolvar Tools',
  tool: 'Assetdesk',
  create: 'Create new register',
  alertTitle: 'Could not continue',
  section: 'Registers',
  sectionLabel: 'Registers',
  opening: 'Opening…',
  remove: 'Remove register',
  removeName: (name: string) => `Remove ${name}`,
  emptySlot: 'Empty register slot',
  emptyTitle: 'No registers found',
  emptyText: 'Create your first register to get started. All data stays on this device — nothing is pre-loaded or synced from the cloud.',
  foot: 'Your data stays on your device.',
};

const CORRUPTED_NO_BACKUP = 'This register file is corrupted and no valid auto-backup was found. The file may need manual recovery.';

let openClicks = 0;

const RefreshIcon = () => (
  <svg viewBox="0 0 24 24" width="16" height="16" fill="none" stroke="currentColor" strokeWidth={2} strokeLinecap="round" aria-hidden="true">
    <path d="M20 11a8 8 0 1 0-2.3 5.7M20 4v7h-7" />
  </svg>
);
const GearIcon = () => (
  <svg viewBox="0 0 24 24" width="16" height="16" fill="none" stroke="currentColor" strokeWidth={2} aria-hidden="true">
    <circle cx="12" cy="12" r="3" />
    <path d="M12 2v3M12 19v3M2 12h3M19 12h3M4.9 4.9l2.1 2.1M17 17l2.1 2.1M4.9 19.1 7 17M17 7l2.1-2.1" />
  </svg>
);

export function PickerScreen() {
  const appState = useAppConfigState();
  const { refresh, noteRegisterOpened } = useAppConfigActions();
  const { loadRegister, setupRegister, restoreRegisterFromBackup } = useAssetActions();
  const [recent, setRecent] = useState(() => readRecentRegisters(localStore()));
  const [openingPath, setOpeningPath] = useState<string | null>(null);
  const [openError, setOpenError] = useState<string | null>(null);
  const [creating, setCreating] = useState(false);
  const [settingsOpen, setSettingsOpen] = useState(false);
  const [restoring, setRestoring] = useState<{ path: string; missing: boolean } | null>(null);
  const [removing, setRemoving] = useState<RegisterSummary | null>(null);
  const [removed, setRemoved] = useState<{ name: string; result: RemovalResult } | null>(null);

  const refreshed = useRef(false);
  useEffect(() => {
    // Once per showing: the list was never loaded, or a register was opened since.
    if (appState.isLoading || refreshed.current) return;
    refreshed.current = true;
    if (appState.registersLoadedAt === null || appState.registerOpenedSinceLoad) void refresh();
  }, [appState.isLoading, appState.registersLoadedAt, appState.registerOpenedSinceLoad, refresh]);

  const ordered = useMemo(() => orderRegisters(appState.registers, recent), [appState.registers, recent]);
  const openedAt = useMemo(() => new Map(recent.map((r) => [r.path, r.openedAt])), [recent]);
  const entries: PickerEntry[] = ordered.map((r) => ({
    id: r.path,
    name: pickerName(r),
    summary: pickerProblem(r) ?? pickerSummary(r, openedAt.get(r.path) ?? null),
  }));

  const opened = (path: string) => {
    setRecent(noteRecentRegister(localStore(), path));
    noteRegisterOpened();
  };

  const open = async (path: string) => {
    // A damaged or missing register with a backup goes straight to its restore.
    const listed = appState.registers.find((r) => r.path === path);
    if (listed && listed.state !== undefined && listed.state !== 'ok' && listed.backupAvailable) {
      setOpenError(null);
      setRestoring({ path, missing: listed.state === 'missing' });
      return;
    }
    const click = ++openClicks;
    console.info(`[ADK][register-open] click #${click} — open requested from the picker`);
    setOpeningPath(path);
    setOpenError(null);
    try {
      await loadRegister(path);
      opened(path);
      console.info(`[ADK][register-open] click #${click} → opened`);
    } catch (failure) {
      if (failure instanceof RegisterCorruptedError && failure.backupAvailable) {
        setRestoring({ path, missing: false });
        console.info(`[ADK][register-open] click #${click} → restore — the register did not open`);
      } else {
        setOpenError(failure instanceof RegisterCorruptedError ? CORRUPTED_NO_BACKUP : errorText(failure));
        console.info(`[ADK][register-open] click #${click} → failed — the register did not open`);
      }
    } finally {
      setOpeningPath(null);
    }
  };

  const listLoading = appState.isLoading && appState.registers.length === 0 && appState.registersLoadedAt === null;
  const alert = appState.error ?? openError;
  const notice = appState.configNotice
    ? { title: 'Check your settings.', text: appState.configNotice }
    : appState.registersError
      ? { title: 'Showing the last known list.', text: 'The register list could not be refreshed, so what you see below may be out of date. Use Refresh to try again.' }
      : null;
  return (
    <RegisterPicker
      texts={TEXTS}
      mark={<AppLogo />}
      greeting={{ headline: 'Your registers', line: 'Select a client register to open, or create a new one.' }}
      headlineId="adk-picker-headline"
      marks={{ pageTestId: 'register-picker' }}
      entries={entries}
      slots={5}
      canCreate
      createDisabled={openingPath !== null}
      onCreate={() => setCreating(true)}
      capacity={null}
      alert={alert}
      notice={notice}
      emptyAction={
        <button type="button" className="adk-btn-primary mt-3" onClick={() => setCreating(true)}>
          Create your first register
        </button>
      }
      openingId={openingPath}
      openDisabled={false}
      onOpen={(path) => void open(path)}
      canRemove
      removeDisabled={false}
      onRemove={(entry) => setRemoving(ordered.find((r) => r.path === entry.id) ?? null)}
      headerActions={
        <>
          <button type="button" className="adk-picker-icon-button" title="Refresh register list" aria-label="Refresh" onClick={() => void refresh()}>
            <RefreshIcon />
          </button>
          <button type="button" className="adk-picker-icon-button" title="App settings" aria-label="Settings" onClick={() => setSettingsOpen(true)}>
            <GearIcon />
          </button>
        </>
      }
      status={
        appState.isLoading && appState.registers.length > 0 ? (
          <p className="adk-muted flex items-center gap-2 text-sm" role="status">
            <span className="adk-picker-spinner" aria-hidden="true" /> Refreshing register list…
          </p>
        ) : null
      }
      listPlaceholder={listLoading ? <Spinner label="Loading registers…" large /> : undefined}
    >
      {creating && (
        <CreateRegisterDialog
          onClose={() => setCreating(false)}
          onCreate={async (setup) => {
            const path = await setupRegister(setup);
            await refresh();
            opened(path);
            setCreating(false);
          }}
        />
      )}
      {restoring && (
        <RestoreDialog
          missing={restoring.missing}
          onClose={() => setRestoring(null)}
          onRestore={async () => {
            await restoreRegisterFromBackup(restoring.path);
            opened(restoring.path);
            setRestoring(null);
          }}
        />
      )}
      {removing && (
        <RemoveRegisterDialog
          key={removing.path}
          register={removing}
          displayName={pickerName(removing)}
          onClose={() => setRemoving(null)}
          onRemoved={(result) => {
            setRecent(forgetRecentRegister(localStore(), removing.path));
            setRemoved({ name: pickerName(removing), result });
            setRemoving(null);
            void refresh();
          }}
        />
      )}
      {removed && <RemovedDialog displayName={removed.name} result={removed.result} onClose={() => setRemoved(null)} />}
      {settingsOpen && <AppSettingsDialog onClose={() => setSettingsOpen(false)} />}
    </RegisterPicker>
  );
}
