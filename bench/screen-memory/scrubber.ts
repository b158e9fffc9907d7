// scrubber's walk: a new project for a client folder, a general-ledger export of
// 200,000 cells added and scanned to the Review screen of everything found; each finding
// decided (the high-confidence ones approved at once, the column headings taken for
// names confirmed as false positives) and on to the Export screen with all four outputs
// chosen; then the export, verified, to its Summary.
import { LEDGER_CELLS, ledgerPath, projectFolder, seedScrubberFiles } from './scrubberData.ts';
import type { Scenario } from './scenario.ts';

const cells = LEDGER_CELLS.toLocaleString('en-ZA');

export const scrubber: Scenario = {
  program: 'scrubber',
  title: 'Tolvar Scrubber',
  seed(_dataDir, dir) {
    seedScrubberFiles(dir);
  },
  // The folder dialog of "Browse…", then the file dialog of "Add Excel files…".
  dialogs: (dir) => [projectFolder(dir), ledgerPath(dir)],
  steps: `(t) => {
    const PASSPHRASE = 'Karoo-2026!';
    const field = (labelStart) => [...document.querySelectorAll('label')].find((l) => l.textContent.trim().startsWith(labelStart))?.querySelector('input');
    const screen = (id) => document.querySelector('[data-testid="' + id + '-screen"]');
    const idle = () => !document.querySelector('[data-testid="busy-overlay"]');
    const banner = () => document.querySelector('[data-testid="error-banner"]')?.textContent ?? null;
    // Waits for a screen with no work running over it; a failure shown in the banner ends the wait.
    const shown = (id) => t.waitFor(() => {
      if (idle() && banner() !== null) throw new Error('the page shows: ' + banner());
      return screen(id) && idle();
    }, 'the ' + id + ' screen');
    // With the Pending filter on: the first finding still undecided, or 'none' once the table says so.
    const nextPending = () =>
      t.waitFor(() => document.querySelector('[data-testid="review-table"] tbody tr[data-entry-id]') ?? (t.text('No entries match') && 'none'), 'the pending findings');
    return [
      async () => {
        await t.clickButton('Choose Excel files');
        await t.clickButton('Browse…');
        await t.waitFor(() => field('Project folder')?.value, 'the chosen project folder');
        t.type(field('Project name'), 'KAROO-2026');
        t.type(field('Vault passphrase'), PASSPHRASE);
        t.type(field('Confirm passphrase'), PASSPHRASE);
        await t.clickButton('Create project');
        await shown('project');
        await t.clickButton('Add Excel files…');
        await t.waitFor(() => document.querySelector('.sc-file') && idle(), 'the ledger in the list of workbooks');
        await t.clickButton('Scan workbooks');
        await shown('review');
        const rows = await t.waitFor(() => document.querySelectorAll('[data-testid="review-table"] tbody tr[data-entry-id]').length, 'the findings drawn');
        const total = document.querySelector('[data-testid="review-totals"] dd').textContent;
        return { name: 'Review of ' + total + ' findings, ${cells} cells', rows };
      },
      async () => {
        await t.clickButton('Approve all pending high-confidence');
        t.type(document.querySelector('select[aria-label="Status filter"]'), 'pending');
        let falsePositives = 0;
        // What the scan took for names but is not: the ledger's column headings.
        for (let row = await nextPending(); row !== 'none'; row = await nextPending()) {
          const id = row.dataset.entryId;
          await t.clickButton('Confirm false positive', row);
          falsePositives++;
          await t.waitFor(() => !document.querySelector('tr[data-entry-id="' + id + '"]'), 'the decided finding gone from the pending ones');
        }
        await t.clickButton('Continue to export');
        await shown('export');
        document.querySelector('[data-testid="export-screen"] details').open = true;
        await t.frames();
        for (const label of ['Per-sheet CSV files', 'AI-oriented Markdown export', 'JSON sanitization report']) {
          const box = [...document.querySelectorAll('label.sc-check')].find((l) => l.textContent.trim() === label).querySelector('input');
          if (!box.checked) box.click();
        }
        // The export is pressed in the next step. Meanwhile the screen's formula preview reads
        // the ledger again; the reading, taken once the window is still, comes after it.
        await t.waitFor(() => t.button('Create and verify safe copies') && document.querySelectorAll('[data-testid="export-screen"] input[type="checkbox"]:checked').length === 4, 'all four outputs chosen, the export open to press');
        const mappings = document.querySelector('[data-testid="readiness"] dd').textContent;
        return { name: 'Export screen, ' + mappings + ' mappings', falsePositives };
      },
      async () => {
        await t.clickButton('Create and verify safe copies');
        await shown('summary');
        const verified = document.querySelector('[data-testid="summary-verified"]').textContent;
        const box = document.querySelector('.sc-warnings-box');
        const warnings = box ? Number.parseInt(box.getAttribute('aria-label'), 10) : document.querySelectorAll('.sc-warnings li').length;
        const replacements = Number(/([0-9]+) replacement/.exec(verified)[1]);
        return { name: 'Summary after exporting ${cells} cells', replacements, warnings };
      },
    ];
  }`,
};
