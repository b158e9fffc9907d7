// The guide's chapters, the screenshots' spoken descriptions and the start-slide maps.
import type { GuideScreenshotText } from '@tolvar/web/guide/guideContent.ts';
import type { GuideHelper, GuidePage, GuideTab, TaxGuideChapter } from './taxGuideTypes.ts';

export const TAX_GUIDE_CHAPTERS: TaxGuideChapter[] = [
  { order: 1, id: 'purpose', title: 'What Taxdesk does', summary: 'Understand the local corporate tax workpaper, its compiled outputs, and the review responsibility that remains with the user.', estimatedMinutes: 2 },
  { order: 2, id: 'open-create', title: 'Open or create a workbook', summary: 'Accept the disclaimer, open the correct saved entity, or create a separate workbook safely.', estimatedMinutes: 2 },
  { order: 3, id: 'setup', title: 'Setup', summary: 'Identify the entity, responsible person, financial year end, and valid tax rate.', estimatedMinutes: 2 },
  { order: 4, id: 'current-overview', title: 'Current Tax overview', summary: 'Start with accounting profit and use the live summary to understand the current computation.', estimatedMinutes: 3 },
  { order: 5, id: 'permanent-differences', title: 'Permanent differences', summary: 'Record non-reversing tax treatments with an Act reference, direction, and reviewable amount.', estimatedMinutes: 2 },
  { order: 6, id: 'temporary-differences', title: 'Temporary differences in current tax', summary: 'Record reversing current-tax adjustments and connect them to deferred-tax review without duplicating workpapers.', estimatedMinutes: 3 },
  { order: 7, id: 'assessed-loss', title: 'Assessed loss', summary: 'Review Section 20 utilisation separately from the recognised and unrecognised deferred-tax asset decision.', estimatedMinutes: 3 },
  { order: 8, id: 'cgt', title: 'CGT worksheet', summary: 'Use the dedicated worksheet to reverse the accounting disposal result and include the compiled capital-gain adjustment.', estimatedMinutes: 3 },
  { order: 9, id: 'farming', title: 'Farming / paragraph 12 worksheet', summary: 'Compile the farming profit limit and its limited capital-development deduction from one dedicated worksheet.', estimatedMinutes: 3 },
  { order: 10, id: 'current-balance', title: 'Current tax balance and provisional payments', summary: 'Trace current tax, withholding tax, provisional payments, and the closing payable or refundable balance.', estimatedMinutes: 3 },
  { order: 11, id: 'deferred-prior', title: 'Deferred Tax setup and prior-year review', summary: 'Compare the prior Tolvar schedule with the prior financial statements or trial balance before using openings.', estimatedMinutes: 3 },
  { order: 12, id: 'deferred-schedule', title: 'Deferred Tax schedule', summary: 'Choose manual or IAS 12 measured input, classify the item, inspect DTA/DTL movement, and link differences.', estimatedMinutes: 5 },
  { order: 13, id: 'reconciliation', title: 'Reconciliation / Review', summary: 'Explain the total tax expense, effective rate, assessed-loss effect, and every review warning.', estimatedMinutes: 3 },
  { order: 14, id: 'journals', title: 'Journals', summary: 'Inspect the derived, read-only current and deferred tax journals and trace them back to compiled inputs.', estimatedMinutes: 3 },
  { order: 15, id: 'disclosures', title: 'Disclosures', summary: 'Review derived note wording and tables that agree to the tax reconciliation.', estimatedMinutes: 3 },
  { order: 16, id: 'save-export', title: 'Save, open, export and print', summary: 'Control workbook persistence, warnings, Excel export, and PDF print output deliberately.', estimatedMinutes: 4 },
  { order: 17, id: 'year-roll', title: 'Roll to next year', summary: 'Create a new next-year workbook while preserving the source and reviewing every carried opening.', estimatedMinutes: 3 },
  { order: 18, id: 'troubleshooting', title: 'Troubleshooting and final review', summary: 'Resolve stale figures, incomplete inputs, persistence blockers, and final-review warnings from their source.', estimatedMinutes: 3 },
];

/** What each screenshot shows, read out in place of the image. */
export const TAX_GUIDE_SCREENSHOTS: GuideScreenshotText[] = [
  { id: 'disclaimer', altText: 'The Taxdesk disclaimer panel explaining that figures need professional review before use.' },
  { id: 'startup-saved', altText: 'The startup page listing saved sample workbooks by entity and year, with the create button.' },
  { id: 'setup', altText: 'The setup form with company name, responsible person, financial year end and tax rate filled in.' },
  { id: 'accounting-profit', altText: 'The Current Tax page with accounting profit before tax entered and the live summary beside it.' },
  { id: 'current-summary', altText: 'The Current Tax summary cards showing taxable income, current tax and the closing tax balance.' },
  { id: 'permanent-differences', altText: 'The permanent differences table with an Act reference, direction and amount for each sample line.' },
  { id: 'temporary-differences', altText: 'The temporary differences table in Current Tax with reversing adjustments and their link badges.' },
  { id: 'deferred-linked', altText: 'A deferred tax schedule row linked to its temporary difference, with the consistency check agreeing.' },
  { id: 'assessed-loss-calculation', altText: 'The assessed-loss section showing the opening balance, utilisation and the balance carried forward.' },
  { id: 'assessed-loss-recognition', altText: 'The assessed-loss recognition inputs splitting the deferred tax asset into recognised and unrecognised.' },
  { id: 'cgt-workpaper', altText: 'The CGT worksheet with proceeds, base cost and the inclusion of the net capital gain in taxable income.' },
  { id: 'cgt-warnings', altText: 'The CGT worksheet with its review warnings listed beside the disposal facts that raised them.' },
  { id: 'farming-workpaper', altText: 'The farming worksheet with farming income, capital development expenditure and the limited deduction.' },
  { id: 'current-balance', altText: 'The current tax balance section with provisional payments, withholding tax and the closing balance.' },
  { id: 'prior-year-agrees', altText: 'The prior-year review table on Deferred Tax with each row compared to the prior statements and agreeing.' },
  { id: 'prior-year-investigate', altText: 'The prior-year review table with one row marked Investigate and another with incomplete prior figures.' },
  { id: 'deferred-overview', altText: 'The Deferred Tax page overview with the schedule totals and the button that opens the full workspace.' },
  { id: 'deferred-measured', altText: 'A measured deferred tax row with carrying amount and tax base, and the DTA or DTL it derives at the rate.' },
  { id: 'deferred-manual', altText: 'A manual deferred tax row with its position chosen and the opening and closing magnitudes typed in.' },
  { id: 'deferred-incomplete', altText: 'A measured deferred tax row with a blank closing tax base and the incomplete inputs warning beside it.' },
  { id: 'reconciliation-summary', altText: 'The Reconciliation / Review page with tax expense, effective rate and the statutory rate reconciliation.' },
  { id: 'reconciliation-warning', altText: 'The review warnings panel listing each warning with the place in the workbook that raised it.' },
  { id: 'current-journal', altText: 'The Journals page with the derived current tax journal, its accounts and its debit and credit lines.' },
  { id: 'deferred-journal', altText: 'The Journals page with the deferred tax journal lines traced to the schedule rows they come from.' },
  { id: 'disclosure-detail', altText: 'The Disclosures page with the deferred tax note table and the effective tax rate reconciliation note.' },
  { id: 'disclosure-note', altText: 'The Disclosures page header and the income tax expense note derived from the compiled sample workbook.' },
  { id: 'menu-actions', altText: 'The workbook top bar with Save and the open Menu listing Open, Edit setup, Reset and Roll to next year.' },
  { id: 'export-warning', altText: 'The export question that counts the review warnings and offers to export anyway with a Warnings sheet.' },
  { id: 'export-ready', altText: 'The workbook top bar showing the saved status and no warnings, ready for the Excel export of the result.' },
  { id: 'roll-confirmation', altText: 'The year-roll question explaining that a new workbook is created and which balances become openings.' },
  { id: 'rolled-workbook', altText: 'The new next-year sample workbook open on Current Tax, with its carried openings shown in the summary.' },
  { id: 'guide-troubleshooting', altText: 'The Guide Centre troubleshooting view with searchable control questions and their short answers.' },
  { id: 'reconciliation-clean', altText: 'The Reconciliation / Review page with no review warnings left and the detail agreeing to the expense.' },
];

export const START_BY_PAGE: Record<GuidePage, string> = {
  disclaimer: 'professional-judgement',
  startup: 'startup-open-saved',
  setup: 'setup-identity',
  workbook: 'current-summary-metrics',
};

export const START_BY_TAB: Record<GuideTab, string> = {
  current: 'current-summary-metrics',
  deferred: 'deferred-overview',
  reconciliation: 'reconciliation-summary',
  journals: 'journal-current',
  disclosure: 'disclosure-notes',
};

export const START_BY_HELPER: Record<GuideHelper, string> = {
  'assessed-loss': 'assessed-loss-calculation',
  cgt: 'cgt-inputs',
  farming: 'farming-inputs',
  'deferred-workspace': 'deferred-measured-row',
};

/** Callout targets whose markers stand on the top rail unless a slide says otherwise. */
export const TAX_TOP_RAIL_TARGETS: ReadonlySet<string> = new Set(['tax-topbar', 'tax-tabs', 'tax-menu-actions', 'tax-guide-troubleshooting']);
