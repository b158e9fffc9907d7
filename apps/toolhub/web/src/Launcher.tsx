// The launcher page: greeting, five tiles with live availability, the
// VAT chooser, one launch at a time, and the footer with the readiness indicator.
import { useCallback, useEffect, useRef, useState } from 'react';
import { errorText } from '@tolvar/web/bridge';
import { useDecorationRun } from '@tolvar/web/decorationRun.ts';
import { loadToolAvailability } from './availability.ts';
import { launchTool, type LaunchCommand, type ToolAvailability } from './commands.ts';
import { pickGreeting } from './greeting.ts';
import { Spinner } from './icons.tsx';
import { ToolCard } from './ToolCard.tsx';
import { VatChooser } from './VatChooser.tsx';
import {
  TOOL_TILES,
  initialStatuses,
  readinessSummary,
  statusesFromAvailability,
  tileIsLaunching,
  tileNumber,
  tileStatus,
  unavailableText,
  unknownStatuses,
  type ToolStatus,
  type ToolStatuses,
  type ToolTile,
} from './tools.ts';

export const VERSION = '0.2.1';
/** How long the page stays busy after a successful launch, while the program starts. */
export const STARTED_WAIT_MS = 2800;
export const SUPPORT_ADDRESS = 'support@tolvar.co.za';

export interface LauncherProps {
  loadAvailability?: () => Promise<ToolAvailability[]>;
  launch?: (command: LaunchCommand) => Promise<unknown>;
  chooseGreeting?: () => string;
  startedWaitMs?: number;
}

function wait(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

export function Launcher({
  loadAvailability = loadToolAvailability,
  launch = launchTool,
  chooseGreeting = pickGreeting,
  startedWaitMs = STARTED_WAIT_MS,
}: LauncherProps) {
  const [greeting] = useState(chooseGreeting);
  const [statuses, setStatuses] = useState<ToolStatuses>(initialStatuses);
  const [launching, setLaunching] = useState<LaunchCommand | null>(null);
  const [busyMessage, setBusyMessage] = useState<string | null>(null);
  const [alertMessage, setAlertMessage] = useState<string | null>(null);
  const [chooserOpen, setChooserOpen] = useState(false);
  // The gate of the one launch at a time, also between two clicks before a redraw.
  const launchingRef = useRef<LaunchCommand | null>(null);
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    let live = true;
    loadAvailability().then(
      (rows) => {
        if (live) setStatuses(statusesFromAvailability(Array.isArray(rows) ? rows : []));
      },
      () => {
        if (live) setStatuses(unknownStatuses());
      },
    );
    return () => {
      live = false;
      mounted.current = false;
    };
  }, [loadAvailability]);

  const openTool = useCallback(
    async (command: LaunchCommand, label: string) => {
      if (launchingRef.current !== null) return;
      launchingRef.current = command;
      setAlertMessage(null);
      setLaunching(command);
      setBusyMessage(`Opening ${label}…`);
      try {
        await launch(command);
        if (mounted.current) {
          setChooserOpen(false);
          setBusyMessage(`Starting ${label}…`);
        }
        await wait(startedWaitMs);
      } catch (failure) {
        if (mounted.current) setAlertMessage(errorText(failure, `Failed to launch ${label}.`));
      } finally {
        launchingRef.current = null;
        if (mounted.current) {
          setLaunching(null);
          setBusyMessage(null);
        }
      }
    },
    [launch, startedWaitMs],
  );

  const openVatChooser = useCallback(() => {
    setAlertMessage(null);
    setChooserOpen(true);
  }, []);

  const openFromChooser = useCallback(
    (command: LaunchCommand, label: string) => {
      if (launchingRef.current !== null) return;
      const own = statuses[command];
      if (own.status === 'unavailable') {
        setAlertMessage(unavailableText(own, label));
        return;
      }
      void openTool(command, label);
    },
    [openTool, statuses],
  );

  const activateTile = useCallback(
    (tile: ToolTile, status: ToolStatus) => {
      if (status.status === 'unavailable') {
        setAlertMessage(unavailableText(status, tile.label));
        return;
      }
      if (launchingRef.current !== null) return;
      if (tile.id === 'vat') openVatChooser();
      else void openTool(tile.command, tile.label);
    },
    [openTool, openVatChooser],
  );

  const readiness = readinessSummary(statuses);
  const busy = launching !== null;

  return (
    <div className="th-page">
      <Decoration />
      <div className="th-column">
        <header className="th-header">
          <div className="th-brand">
            <img className="th-brand__mark" src="/brand/tolvar-tools-mark.svg" alt="Tolvar" width="52" height="52" />
            <span className="th-brand__name">Tolvar Tools</span>
          </div>
          <span className="th-version">v{VERSION}</span>
        </header>

        <main className="th-main">
          <section className="th-welcome">
            <h1 className="th-greeting">{greeting}</h1>
            <p className="th-subline">Open the tool you need and get straight to work.</p>
          </section>

          {alertMessage !== null ? (
            <div className="th-alert" role="alert">
              <strong>Tool could not be opened</strong>
              <span>{alertMessage}</span>
            </div>
          ) : null}

          {busyMessage !== null ? (
            <p className="th-busy" role="status" aria-live="polite">
              <Spinner />
              <span>{busyMessage}</span>
            </p>
          ) : null}

          <section className={`th-tools${busy ? ' is-busy' : ''}`} aria-label="Tolvar tools" aria-busy={busy}>
            {TOOL_TILES.map((tile, index) => {
              const tileLaunching = tileIsLaunching(tile, launching);
              return (
                <ToolCard
                  key={tile.id}
                  tile={tile}
                  number={tileNumber(index)}
                  status={tileStatus(tile, statuses)}
                  launching={tileLaunching}
                  blocked={busy && !tileLaunching}
                  onActivate={activateTile}
                />
              );
            })}
          </section>
        </main>

        <footer className="th-footer">
          <div className="th-footer__links">
            <a className="th-footer__link" href={`mailto:${SUPPORT_ADDRESS}?subject=Tolvar%20Tools%20Support`}>
              <span className="th-help-mark" aria-hidden="true">
                ?
              </span>
              Help &amp; Support
            </a>
            <a className="th-footer__link" href={`mailto:${SUPPORT_ADDRESS}?subject=Tool%20Suggestion`}>
              Suggest a tool
            </a>
          </div>
          <p className="th-readiness" role="status" aria-live="polite" data-tone={readiness.tone}>
            <span className="th-readiness__dot" aria-hidden="true" />
            <span className="th-readiness__label">{readiness.label}</span>
          </p>
        </footer>
      </div>

      {chooserOpen ? (
        <VatChooser
          launching={launching}
          busyMessage={busyMessage}
          onChoose={openFromChooser}
          onClose={() => setChooserOpen(false)}
        />
      ) : null}
    </div>
  );
}

/**
 * The margins' animated decoration: shown at 1060 px wide or more, at rest under reduced
 * motion. It moves for a few seconds after the window was shown or given the keyboard,
 * then holds where it is.
 */
function Decoration() {
  const moving = useDecorationRun();
  return (
    <div className={moving ? 'th-decoration is-moving' : 'th-decoration'} aria-hidden="true">
      <span className="th-rule th-rule--left">
        <span className="th-light th-light--green" />
      </span>
      <span className="th-rule th-rule--right">
        <span className="th-light th-light--blue" />
      </span>
      <span className="th-shape th-shape--dot" />
      <span className="th-shape th-shape--ring" />
      <span className="th-shape th-shape--diamond" />
      <span className="th-shape th-shape--green-ring" />
    </div>
  );
}
