// The Troubleshooting & Controls questions, each leading to the slides that explain it and
// to the live page where it is resolved.
import type { TaxGuideTopic } from './taxGuideTypes.ts';

export const TAX_GUIDE_TOPICS: TaxGuideTopic[] = [
  {
    id: 'open-workbook', question: 'Why can’t I open the workbook?', slideIds: ['startup-open-saved', 'setup-identity'], page: 'startup',
    answer: 'A workbook opens only once its setup is complete: company name, responsible person, financial year end and a rate from 1% to 100%. A file counted as unreadable on the startup list is left untouched; restore it from a backup.',
    searchTerms: ['open disabled', 'unreadable workbook', 'setup incomplete'],
  },
  {
    id: 'invalid-tax-rate', question: 'Why is the tax rate invalid?', slideIds: ['setup-identity', 'current-summary-metrics'], page: 'setup',
    answer: 'The rate must be a percentage above 0 and at most 100, such as 27. Check Setup for a blank or zero rate, and remember that changing the rate later needs the declaration.',
    searchTerms: ['zero rate', 'rate validation', '1% 100%'],
  },
  {
    id: 'compiled-updating', question: 'Why are compiled figures updating?', slideIds: ['current-summary-metrics', 'disclosure-agreement', 'export-ready-state'], page: 'workbook', navigateOptions: { tab: 'current' },
    answer: 'After an input changes, the workbook recompiles and the banner says the figures are updating. Wait for the banner to clear before reading the outputs, saving a PDF or exporting.',
    searchTerms: ['stale totals', 'recompile', 'dirty banner'],
  },
  {
    id: 'current-tax-unexpected', question: 'Why does Current Tax not agree with my expectation?', slideIds: ['current-accounting-profit', 'current-summary-metrics', 'permanent-add', 'temporary-add', 'assessed-loss-calculation', 'current-tax-charge'], page: 'workbook', navigateOptions: { tab: 'current' },
    answer: 'Start from accounting profit before tax and check each difference for its sign and direction. Then check the assessed-loss set-off and the rate in the top bar.',
    searchTerms: ['taxable income wrong', 'unexpected current tax', 'sign'],
  },
  {
    id: 'assessed-loss-unrecognised', question: 'Why is the assessed-loss DTA partly unrecognized?', slideIds: ['assessed-loss-recognition', 'reconciliation-summary'], page: 'workbook', navigateOptions: { tab: 'current', helperWorksheet: 'assessed-loss' },
    answer: 'Only the part of the asset you recorded as recognised is carried in deferred tax; the rest is shown as unrecognised. Check the recognition decision in the assessed-loss section and its line in the reconciliation.',
    searchTerms: ['unrecognised DTA', 'partial recognition', 'assessed loss'],
  },
  {
    id: 'farming-limited', question: 'Why is a farming deduction limited?', slideIds: ['farming-inputs', 'farming-limit'], page: 'workbook', navigateOptions: { tab: 'current', helperWorksheet: 'farming' },
    answer: 'Capital development expenditure under paragraph 12 is deductible only up to farming income. The excess is carried forward in the farming worksheet and comes back next year.',
    searchTerms: ['paragraph 12', 'allowed deduction', 'capital development'],
  },
  {
    id: 'deferred-incomplete', question: 'Why does a deferred-tax row say incomplete inputs?', slideIds: ['deferred-measured-row', 'deferred-incomplete-inputs'], page: 'workbook', navigateOptions: { tab: 'deferred', helperWorksheet: 'deferred-workspace' },
    answer: 'A measured row needs both the closing carrying amount and the closing tax base; a blank is not read as zero. Open the workspace and enter the missing closing figure.',
    searchTerms: ['blank not zero', 'closing CA', 'closing TB'],
  },
  {
    id: 'manual-versus-measured', question: 'What is the difference between Manual and IAS 12 measured?', slideIds: ['deferred-overview', 'deferred-measured-row', 'deferred-manual-row'], page: 'workbook', navigateOptions: { tab: 'deferred' },
    answer: 'A measured row derives the asset or liability from carrying amount and tax base at the rate. A manual row takes the position and the opening and closing magnitudes as you type them.',
    searchTerms: ['input mode', 'DTA DTL', 'carrying amount tax base'],
  },
  {
    id: 'prior-year-investigate', question: 'Why does prior-year review say investigate?', slideIds: ['prior-year-setup', 'prior-year-investigate'], page: 'workbook', navigateOptions: { tab: 'deferred' },
    answer: 'The opening of that row differs from the prior financial statements or trial balance by more than half a cent. Compare both figures with the signed statements and correct the wrong one.',
    searchTerms: ['prior FS', 'trial balance', 'variance'],
  },
  {
    id: 'temporary-deferred-mismatch', question: 'Why does the temporary difference not agree to the deferred-tax movement?', slideIds: ['temporary-link'], page: 'workbook', navigateOptions: { tab: 'deferred' },
    answer: 'The linked row\'s movement at the rate should equal the temporary difference entered in Current Tax. Check both for the year\'s movement, the sign and a second entry of the same item.',
    searchTerms: ['link review', 'consistency check', 'does not agree'],
  },
  {
    id: 'unusual-effective-rate', question: 'Why is the effective tax rate unusual?', slideIds: ['permanent-add', 'reconciliation-summary', 'reconciliation-warnings'], page: 'workbook', navigateOptions: { tab: 'reconciliation' },
    answer: 'Large permanent differences, an unrecognised deferred tax asset or a prior-year adjustment move the effective rate away from the statutory rate. Read the reconciliation line by line to find the item.',
    searchTerms: ['ETR', 'statutory rate', 'tax expense'],
  },
  {
    id: 'review-warnings', question: 'Why are there review warnings?', slideIds: ['reconciliation-warnings', 'export-with-warnings', 'final-review-checklist'], page: 'workbook', navigateOptions: { tab: 'reconciliation' },
    answer: 'Each warning is a check that needs your attention, such as a rule warning on a difference or a prior-year row to investigate. Open Reconciliation / Review and resolve each at the place it names.',
    searchTerms: ['warning count', 'requires review', 'amber'],
  },
  {
    id: 'save-failed', question: 'Why did Save fail?', slideIds: ['save-open-workbook'], page: 'workbook',
    answer: 'The message names the reason, such as a full disk or a folder that cannot be written. The previous saved copy is kept; fix the cause and choose Save again before closing.',
    searchTerms: ['could not save', 'unsaved changes', 'storage'],
  },
  {
    id: 'export-failed', question: 'Why did Export fail?', slideIds: ['export-with-warnings', 'export-ready-state'], page: 'workbook', navigateOptions: { tab: 'reconciliation' },
    answer: 'The export could not write the Excel file, often because the file is open in another program or the folder is read-only. Close the file or choose another folder, then export again.',
    searchTerms: ['excel failed', 'file permission', 'export error'],
  },
  {
    id: 'warnings-sheet', question: 'What does the Warnings sheet mean?', slideIds: ['reconciliation-warnings', 'export-with-warnings'], page: 'workbook', navigateOptions: { tab: 'reconciliation' },
    answer: 'When you export anyway, the file gets a Warnings sheet listing every review warning that was open. Resolve them in the workbook and export again for a clean file.',
    searchTerms: ['Excel warnings', 'export anyway', 'review sheet'],
  },
  {
    id: 'roll-carry-forward', question: 'What does Roll to next year carry forward?', slideIds: ['roll-preview', 'roll-review-openings'], page: 'workbook', navigateOptions: { tab: 'current' },
    answer: 'The assessed loss, the recognised and unrecognised split, the closing tax balance, capital development balances and the deferred tax schedule become openings. Current-year amounts start at zero in the new workbook.',
    searchTerms: ['year roll', 'new workbook', 'opening balances'],
  },
  {
    id: 'return-saved-entity', question: 'How do I return to another saved entity?', slideIds: ['startup-open-saved', 'save-open-workbook'], page: 'workbook',
    answer: 'Save the open workbook, then choose Open in the Menu and pick the entity. The program asks before leaving unsaved changes.',
    searchTerms: ['switch entity', 'open saved workbook', 'back to startup'],
  },
];
