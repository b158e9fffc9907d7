// The walkthrough's closing chapters: classification and mixed-use review, sign-off and
// VAT201, the evidence workbook, and the dashboard, reports and troubleshooting.
import type { GuideSlideInput } from '@tolvar/web/guide/guideContent.ts';
import { GUIDE_RECORDS } from './fuelGuideScreenshots.ts';
import { callout } from './guideSlideInput.ts';

const onBakkieIssue = { movementId: GUIDE_RECORDS.bakkieIssue };

export const REVIEW_SLIDES: GuideSlideInput[] = [
  {
    id: 'auto-100', chapterId: 'classification', screenshotId: 'eligibility-automatic', page: 'eligibility',
    title: 'Why an issue is classified at 100%',
    sentence: 'An issue to tractor TR01 for ORCH orchard work is classified fully eligible automatically: both the asset and the activity qualify.',
    steps: [
      'Open the automatic section of the eligibility review.',
      'Read the reason beside each automatic line.',
      'Open any line you doubt and review it yourself.',
    ],
    whyItMatters: 'Automatic classification applies the registers’ defaults; it is a suggestion you remain responsible for.',
    expectedResult: 'The automatic summary counts the litres classified at 100%.',
    callouts: [
      callout('eligibility-auto-section', 'Automatic lines', 'Issues classified from the registers.'),
      callout('eligibility-auto-summary', 'Summary', 'Litres classified automatically.'),
    ],
  },
  {
    id: 'auto-0', chapterId: 'classification', screenshotId: 'eligibility-automatic', page: 'eligibility',
    title: 'Why an issue is classified at 0%',
    sentence: 'An issue for ROAD, or to generator GE01, is classified not eligible automatically because the activity or the asset does not qualify.',
    steps: [
      'Find the line in the automatic section.',
      'Read the rule that gave 0%.',
      'Correct the register only when the default itself was wrong.',
    ],
    whyItMatters: 'Conservative defaults keep non-qualifying use out of the claim unless evidence shows otherwise.',
    expectedResult: 'The litres stay recorded but are not claimed.',
    callouts: [callout('eligibility-auto-section', 'Not eligible', 'Lines excluded by a default.')],
  },
  {
    id: 'attention', chapterId: 'classification', screenshotId: 'eligibility-attention', page: 'eligibility', quickTour: true, navigateOptions: onBakkieIssue,
    title: 'Issues that need attention',
    sentence: 'Issues that the registers cannot decide, such as the bakkie’s mixed use or the DEPENDS activity, wait in attention for a reviewer.',
    steps: [
      'Open the attention section.',
      'Choose a decision for each issue: eligible, not eligible or apportioned.',
      'Enter the percentage, your initials and a note of the evidence.',
      'Save the review.',
    ],
    whyItMatters: 'The period cannot be signed off while any issue is unresolved.',
    expectedResult: 'The attention section is empty.',
    callouts: [
      callout('eligibility-attention', 'Attention', 'Issues waiting for a decision.'),
      callout('eligibility-review-card', 'Review card', 'Decision, percentage, initials and note.'),
    ],
  },
  {
    id: 'mixed', chapterId: 'classification', screenshotId: 'eligibility-attention', page: 'eligibility', navigateOptions: onBakkieIssue,
    title: 'Apportion a mixed-use issue',
    sentence: 'The bakkie’s issue is apportioned by the share of qualifying use shown in its logbook, for example 40% for orchard trips.',
    steps: [
      'Choose apportioned as the decision.',
      'Enter the percentage supported by the logbook.',
      'Name the evidence in the note.',
    ],
    whyItMatters: 'An apportionment without evidence would not survive an audit.',
    warning: 'Do not use a percentage that the client cannot support with records.',
    expectedResult: 'The issue shows its eligible litres at the reviewed share.',
    callouts: [
      callout('eligibility-percentage', 'Percentage', 'The qualifying share of this issue.'),
      callout('eligibility-review-card', 'Review card', 'The decision and its evidence.'),
    ],
  },
  {
    id: 'override-save', chapterId: 'classification', screenshotId: 'eligibility-saved', page: 'eligibility', navigateOptions: onBakkieIssue,
    title: 'Save the review',
    sentence: 'Saving a review records an event with the decision, percentage, initials, note and time; it overrides the automatic result.',
    steps: [
      'Check the decision and the percentage.',
      'Save the review.',
      'Read the saved event in the review history.',
    ],
    whyItMatters: 'Reviews are events, never edits: the history shows every decision taken.',
    expectedResult: 'The issue leaves attention and shows as reviewed.',
    callouts: [
      callout('eligibility-history', 'Review history', 'Every saved decision for the issue.'),
      callout('eligibility-auto-summary', 'Totals', 'Updated with the reviewed litres.'),
    ],
  },
  {
    id: 'review-history', chapterId: 'classification', screenshotId: 'eligibility-saved', page: 'eligibility', navigateOptions: onBakkieIssue,
    title: 'Review history',
    sentence: 'A later review replaces an earlier one for the claim, while both stay in the issue’s history.',
    steps: [
      'Open the issue’s history.',
      'Read each decision with its reviewer and time.',
      'Review again if new evidence arrives before sign-off.',
    ],
    whyItMatters: 'The history answers who decided what, and when.',
    expectedResult: 'The latest review counts and the earlier ones remain visible.',
    callouts: [callout('eligibility-history', 'History', 'All reviews of the issue.')],
  },
  {
    id: 'period-signoff', chapterId: 'signoff-vat', screenshotId: 'eligibility-signoff', page: 'eligibility', quickTour: true,
    title: 'Sign off the period',
    sentence: 'Sign-off records that every issue of July 2026 is classified and the tank weeks are reconciled, with the reviewer’s initials.',
    steps: [
      'Resolve every issue in attention.',
      'Reconcile every tank week of the period.',
      'Enter your initials and a note.',
      'Sign off.',
    ],
    whyItMatters: 'The VAT201 review and the final workbook rest on a signed-off period.',
    expectedResult: 'The period shows as signed off.',
    callouts: [callout('eligibility-signoff', 'Sign-off', 'Initials, note and the sign-off action.')],
  },
  {
    id: 'vat-blocked', chapterId: 'signoff-vat', screenshotId: 'vat201-blocker', page: 'vat201',
    title: 'Why the VAT201 summary is blocked',
    sentence: 'The VAT201 support summary waits for the period’s sign-off, and its blocker names that first missing step.',
    steps: [
      'Read the blocker’s title and summary.',
      'Use its action to open the step it names.',
      'Return once the step is done.',
    ],
    whyItMatters: 'VAT201 figures from an unreviewed period would not be supported.',
    expectedResult: 'The blocker disappears once the earlier step is complete.',
    callouts: [
      callout('vat201-blocker', 'Workflow blocker', 'The first missing earlier step.'),
      callout('vat201-current', 'Status', 'Whether the summary is current.'),
    ],
  },
  {
    id: 'vat-current', chapterId: 'signoff-vat', screenshotId: 'vat201-current', page: 'vat201', quickTour: true,
    title: 'Review the VAT201 support summary',
    sentence: 'The summary gives the eligible litres and refund amount for Part C of the VAT201, and a controlled review records that you checked it.',
    steps: [
      'Check the figures against the eligible litres report.',
      'Enter your initials and a review note.',
      'Record the VAT201 review.',
    ],
    whyItMatters: 'The reviewed summary is what you carry to the return you submit yourself.',
    expectedResult: 'The status shows the review as current.',
    callouts: [
      callout('vat201-current', 'Current figures', 'The period’s VAT201 support.'),
      callout('vat201-review', 'Controlled review', 'Initials and note of the reviewer, against the exact snapshot.'),
    ],
  },
  {
    id: 'stale-controls', chapterId: 'signoff-vat', screenshotId: 'dashboard-active', page: 'dashboard',
    title: 'When controls become stale',
    sentence: 'A change after sign-off or the VAT201 review, such as a new posted row, makes those controls stale until they are done again.',
    steps: [
      'Read the next action on the dashboard: it names the stale control.',
      'Review the changed issues.',
      'Sign off and review the VAT201 summary again.',
    ],
    whyItMatters: 'A control that no longer matches the records proves nothing.',
    warning: 'Do not export final evidence while any control is stale.',
    expectedResult: 'Every control is current again.',
    callouts: [
      callout('dashboard-next-action', 'Next action', 'The control to redo first.'),
      callout('dashboard-claim-position', 'Claim position', 'Unresolved and stale litres the change left.'),
    ],
  },
  {
    id: 'draft-final', chapterId: 'evidence', screenshotId: 'exports-blocker', page: 'exports',
    title: 'Draft and final evidence workbooks',
    sentence: 'A draft workbook can be exported at any time for review; the final workbook needs every control of the period to be complete.',
    steps: [
      'Export a draft to review the figures with the client.',
      'Read the blockers that still stand before the final export.',
      'Complete them, then export the final workbook.',
    ],
    whyItMatters: 'A draft is marked as draft on every sheet, so it cannot be mistaken for final evidence.',
    expectedResult: 'You know which controls stand between the draft and the final workbook.',
    callouts: [
      callout('exports-blockers', 'Blockers', 'What the final export still waits for.'),
      callout('exports-draft-button', 'Export draft', 'A workbook marked as draft.'),
    ],
  },
  {
    id: 'final-workbook', chapterId: 'evidence', screenshotId: 'exports-ready', page: 'exports', quickTour: true,
    title: 'Export the final evidence workbook',
    sentence: 'The final workbook holds the period’s ledger, sheets, reconciliations, reviews, sign-off and VAT201 review as accountant evidence.',
    steps: [
      'Check that no blocker remains.',
      'Export the final workbook and choose where to save it.',
      'File it with the period’s retained evidence.',
    ],
    whyItMatters: 'The workbook is the audit file for the claim, built from the same records the screens show.',
    expectedResult: 'The final workbook is saved and recorded as an export event.',
    callouts: [
      callout('exports-final-button', 'Export final', 'Writes the final evidence workbook.'),
      callout('exports-workbook-contents', 'Contents', 'The sheets the workbook holds.'),
    ],
  },
  {
    id: 'evidence-index', chapterId: 'evidence', screenshotId: 'exports-ready', page: 'exports',
    title: 'The evidence index',
    sentence: 'The Evidence Index sheet lists every retained source: returned sheet PDFs with their hashes, invoices and dip records.',
    steps: [
      'Open the Evidence Index in the exported workbook.',
      'Check that every sheet and invoice has its evidence.',
      'Keep the listed files with the workbook.',
    ],
    whyItMatters: 'The index lets a reviewer find the source behind every figure.',
    expectedResult: 'Every figure traces to a retained source.',
    callouts: [callout('exports-evidence-index', 'Evidence Index', 'The retained sources of the period.')],
  },
  {
    id: 'asset-activity-history', chapterId: 'evidence', screenshotId: 'asset-history', page: 'assets',
    navigateOptions: { assetId: GUIDE_RECORDS.tractor },
    title: 'Asset and activity histories',
    sentence: 'Each asset and activity keeps a fuel history across periods, here tractor TR01’s issues and their classifications.',
    steps: [
      'Open the asset from the register.',
      'Read its fuel history and the scope it covers.',
      'Compare its litres with its work, for example hours or hectares.',
    ],
    whyItMatters: 'A machine that uses far more than its work explains is a question the client must answer.',
    expectedResult: 'TR01’s history lists its issues in the period.',
    callouts: [
      callout('asset-history', 'Fuel history', 'Issues to this asset, in the period or all time.'),
    ],
  },
  {
    id: 'dashboard-next', chapterId: 'dashboard-troubleshooting', screenshotId: 'dashboard-active', page: 'dashboard',
    title: 'Work from the dashboard',
    sentence: 'The dashboard shows the claim position of the selected period and names the next action that moves it on.',
    steps: [
      'Select the period.',
      'Read the claim position: litres issued, eligible and excluded.',
      'Follow the next action.',
    ],
    whyItMatters: 'One place shows what is done, what is waiting and what blocks the claim.',
    expectedResult: 'The next action opens the page that needs you.',
    callouts: [
      callout('dashboard-next-action', 'Next action', 'The step to take now.'),
      callout('dashboard-claim-position', 'Claim position', 'Litres and refund of the period so far.'),
    ],
  },
  {
    id: 'dashboard-complete', chapterId: 'dashboard-troubleshooting', screenshotId: 'dashboard-complete', page: 'dashboard',
    title: 'A completed period',
    sentence: 'When every stage is done, the dashboard shows the period complete with its final claim position and no action left.',
    steps: [
      'Check every workflow stage is complete.',
      'Read the final claim position.',
      'Confirm that no action is required for the period.',
    ],
    whyItMatters: 'A complete period is the state in which the evidence workbook was exported.',
    expectedResult: 'Every stage shows as complete.',
    callouts: [
      callout('dashboard-workflow', 'Stages', 'All complete for the period.'),
      callout('dashboard-claim-position', 'Claim position', 'The final figures.'),
      callout('dashboard-next-action', 'No action required', 'Nothing is left to do in this period.'),
    ],
  },
  {
    id: 'audit-exception', chapterId: 'dashboard-troubleshooting', screenshotId: 'audit-exceptions', page: 'audit',
    title: 'Audit log and control weaknesses',
    sentence: 'The audit log lists control weaknesses found in the records, such as the 12 L shortage, each with a note and an action.',
    steps: [
      'Read each issue and its severity.',
      'Add a note of what was done about it.',
      'Resolve or accept the issue with your initials.',
    ],
    whyItMatters: 'Weaknesses noted and answered show a reviewer that the controls were applied.',
    expectedResult: 'Every issue carries a note.',
    callouts: [
      callout('audit-issues', 'Issue list', 'Control weaknesses of the period.'),
      callout('audit-controls', 'Note and actions', 'How the first issue is answered.'),
    ],
  },
  {
    id: 'sample-demo', chapterId: 'dashboard-troubleshooting', screenshotId: 'sample-demo', page: 'dashboard',
    title: 'Explore the sample demo',
    sentence: 'The sample demo is a separate fictional workspace for practice; a demo tag marks every page while it is open.',
    steps: [
      'Open the sample demo from the welcome page.',
      'Explore or reset it freely.',
      'Use the return button in the header to go back to client data.',
    ],
    whyItMatters: 'Practice on sample data keeps the client’s records untouched.',
    expectedResult: 'The header shows the demo tag until you return.',
    callouts: [
      callout('sample-demo-indicator', 'Demo tag', 'Shows that the sample is open.'),
      callout('sample-demo-return', 'Return to client data', 'Leaves the sample workspace.'),
    ],
  },
  {
    id: 'next-period', chapterId: 'dashboard-troubleshooting', screenshotId: 'dashboard-complete', page: 'dashboard',
    title: 'Start the next period',
    sentence: 'After the final export and the period lock, the next claim period starts from the accepted closing dips of the last one.',
    steps: [
      'Lock the completed period.',
      'Create the next period on Claim periods.',
      'Generate the next week’s sheets.',
    ],
    whyItMatters: 'Closing stock carried forward keeps the tank ledger continuous across periods.',
    expectedResult: 'The new period is selected and its dashboard names the first step.',
    callouts: [
      callout('dashboard-next-action', 'Start the next period', 'Opens Claim periods to start or select the next one.'),
      callout('dashboard-workflow', 'Stages', 'Complete for the locked period.'),
    ],
  },
];
