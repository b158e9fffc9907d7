// The workbook page's top bar: who and which year, the save and compile status, the
// review warning count, and every action on the open workbook.
import { useState, type ButtonHTMLAttributes, type ReactNode } from 'react';
import { errorText } from '@tolvar/web/bridge';
import { LoadingIndicator } from '@tolvar/web/LoadingIndicator.tsx';
import { useEscape } from '@tolvar/web/dialog/useEscape.ts';
import { BrandMark } from '../../components/BrandMark.tsx';
import { ConfirmDialog } from '../../components/ConfirmDialog.tsx';
import { toAmount } from '../../engine/amounts.ts';
import { formatPercentage } from '../../engine/moneyText.ts';
import { formatFyeLabel, saveStatusText } from '../../lib/labels.ts';
import { countReviewWarnings } from '../../lib/reviewWarnings.ts';
import { useTaxWorkbook } from '../../providers/TaxWorkbookProvider.tsx';
import { SavedWorkbookMenu } from './SavedWorkbookMenu.tsx';
import { ExportAction } from './ExportAction.tsx';

export function CornerDrawButton({ className, type = 'button', ...rest }: ButtonHTMLAttributes<HTMLButtonElement>) {
  return <button type={type} className={`tax-corner-draw${className ? ` ${className}` : ''}`} {...rest} />;
}

const plural = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;

interface RollQuestion {
  label: string;
  unsaved: boolean;
}

export interface WorkbookTopBarProps {
  onOpenGuide: () => void;
  /** After Edit setup has cleared `setupComplete`: the page root shows the setup form. */
  onEditSetup: () => void;
}

export function WorkbookTopBar({ onOpenGuide, onEditSetup }: WorkbookTopBarProps) {
  const store = useTaxWorkbook();
  const { currentWorkbook: workbook, compiledOutput, unsavedChanges, needsRecompile, isSaving, isLoading, lastSavedAt, skippedWorkbookCount } = store;
  const [menuOpen, setMenuOpen] = useState(false);
  const [listOpen, setListOpen] = useState(false);
  const [roll, setRoll] = useState<RollQuestion>();
  const [blocked, setBlocked] = useState<string>();

  const closeMenu = () => {
    setMenuOpen(false);
    setListOpen(false);
  };
  useEscape(menuOpen && roll === undefined, closeMenu);

  const who = [workbook.companyName, workbook.responsiblePerson]
    .map((part) => (typeof part === 'string' ? part.trim() : ''))
    .filter((part) => part !== '')
    .join(' · ');
  const fye = formatFyeLabel(workbook.financialYearEnd);
  const rate = toAmount(workbook.taxRate);
  const warnings = countReviewWarnings(compiledOutput, workbook.deferredTax.priorYearReview);
  const status = saveStatusText(isSaving, unsavedChanges, lastSavedAt);

  const save = async () => {
    closeMenu();
    try {
      await store.saveWorkbook();
    } catch (error) {
      window.alert(`Save failed: ${errorText(error)}`);
    }
  };

  const toggleList = () => {
    const opening = !listOpen;
    setListOpen(opening);
    if (opening) store.refreshWorkbookList().catch((error: unknown) => window.alert(`Could not refresh workbooks: ${errorText(error)}`));
  };

  const load = async (id: string) => {
    closeMenu();
    try {
      await store.loadWorkbook(id);
    } catch (error) {
      window.alert(`Could not open workbook: ${errorText(error)}`);
    }
  };

  const remove = async (id: string) => {
    try {
      await store.deleteWorkbook(id);
    } catch (error) {
      window.alert(`Could not delete workbook: ${errorText(error)}`);
    }
  };

  const editSetup = () => {
    closeMenu();
    store.updateWorkbook({ setupComplete: false });
    onEditSetup();
  };

  const reset = () => {
    if (!window.confirm('Reset all tax data? Setup details are kept — only the tax entries will be cleared.')) return;
    closeMenu();
    store.resetWorkbook();
  };

  const askRoll = () => {
    if (unsavedChanges && !window.confirm('You have unsaved changes. Save this workbook before rolling forward — roll anyway using the figures currently on screen?')) return;
    setRoll({ label: fye || 'this workbook', unsaved: unsavedChanges });
  };

  const confirmRoll = async () => {
    setRoll(undefined);
    setBlocked(undefined);
    closeMenu();
    try {
      const rolled = await store.rollToNextYear();
      window.alert(
        `Rolled forward. You are now in the new workbook for ${formatFyeLabel(rolled.financialYearEnd)}. Review the opening balances before capturing the year.`,
      );
    } catch (error) {
      setBlocked(`Roll forward failed: ${errorText(error)}`);
    }
  };

  const print = () => {
    closeMenu();
    if (needsRecompile) {
      store.compileWorkbook();
      requestAnimationFrame(() => window.print());
    } else {
      window.print();
    }
  };

  const item = (label: ReactNode, action: () => void, extra: ButtonHTMLAttributes<HTMLButtonElement> = {}) => (
    <button type="button" role="menuitem" className="tax-menu-item" onClick={action} {...extra}>
      {label}
    </button>
  );

  return (
    <>
      <header className="topbar" data-guide-target="tax-topbar">
        <div className="topbar-brand">
          <BrandMark />
          <span className="topbar-name">Taxdesk</span>
          <LoadingIndicator size={11} speed={1.1} label="Taxdesk ready" className="tax-ready" />
        </div>
        <div className="topbar-entity">
          {who && (
            <span className="topbar-who" title={who}>
              {who}
            </span>
          )}
          {fye && <span className="topbar-chip">{fye}</span>}
          {rate > 0 && <span className="topbar-chip">Tax rate: {formatPercentage(rate)}</span>}
        </div>
        <div className="topbar-actions">
          {status && <span className={unsavedChanges && !isSaving ? 'topbar-status is-warn' : 'topbar-status'}>{status}</span>}
          {needsRecompile && <span className="topbar-status is-warn">Compiled figures updating</span>}
          {warnings > 0 && <span className="topbar-status is-warn">{plural(warnings, 'review warning', 'review warnings')}</span>}
          {skippedWorkbookCount > 0 && (
            <span className="topbar-status">{plural(skippedWorkbookCount, 'unreadable workbook skipped', 'unreadable workbooks skipped')}</span>
          )}
          <button type="button" className="tax-button tax-button-small" data-guide-target="tax-guide-entry-topbar" onClick={onOpenGuide}>
            Guide
          </button>
          <CornerDrawButton data-guide-target="tax-menu-save" disabled={isSaving} onClick={() => void save()}>
            Save
          </CornerDrawButton>
          <ExportAction onStart={closeMenu} />
          <div className="topbar-menu">
            <button type="button" className="tax-button tax-button-small" aria-haspopup="menu" aria-expanded={menuOpen} onClick={() => (menuOpen ? closeMenu() : setMenuOpen(true))}>
              Menu
            </button>
            {menuOpen && (
              <>
                <button type="button" className="tax-menu-layer" aria-label="Close workbook actions" tabIndex={-1} onClick={closeMenu} />
                <div className="tax-menu" role="menu" aria-label="Workbook actions" data-guide-target="tax-menu-actions">
                  {item('Open ▾', toggleList, { 'aria-expanded': listOpen })}
                  {listOpen && (
                    <SavedWorkbookMenu
                      workbooks={store.workbookList}
                      currentWorkbookId={store.currentWorkbookId}
                      busy={isSaving || isLoading}
                      onLoad={(id) => void load(id)}
                      onDelete={(id) => void remove(id)}
                    />
                  )}
                  {item('Edit setup', editSetup)}
                  {item('Reset workbook', reset)}
                  {item('Roll to next year', askRoll, {
                    disabled: isSaving,
                    title: "Create and open next year's workbook with this year's closings as openings",
                    'data-guide-target': 'tax-roll-action',
                  } as ButtonHTMLAttributes<HTMLButtonElement>)}
                  {item('Save as PDF', print, { 'data-guide-target': 'tax-menu-print' } as ButtonHTMLAttributes<HTMLButtonElement>)}
                </div>
              </>
            )}
          </div>
        </div>
      </header>
      {blocked && (
        <div role="alert" className="tax-banner tax-banner-danger no-print" data-guide-target="tax-action-blocker">
          <div>
            <p className="tax-banner-title">Workbook action blocked</p>
            <p className="tax-banner-text">{blocked}</p>
          </div>
          <button type="button" className="tax-button" onClick={() => setBlocked(undefined)}>
            Dismiss
          </button>
        </div>
      )}
      {roll && (
        <ConfirmDialog
          title={`Roll ${roll.label} into the next financial year?`}
          confirmLabel="Create next-year workbook"
          targetId="tax-roll-confirmation"
          body={
            <>
              {roll.unsaved && <p className="tax-warn-strong">You have unsaved changes. The roll will use the figures currently on screen.</p>}
              <p>
                A NEW workbook is created and opened; this one is kept unchanged. Closing balances become openings: assessed loss carried forward,
                the recognised/unrecognised DTA split, the closing tax balance, capital development balances, and the deferred tax schedule.
              </p>
              <p>Measured rows carry closing CA/TB to opening and wait for new closings. Current-year amounts reset to zero.</p>
            </>
          }
          onCancel={() => setRoll(undefined)}
          onConfirm={() => void confirmRoll()}
        />
      )}
    </>
  );
}
