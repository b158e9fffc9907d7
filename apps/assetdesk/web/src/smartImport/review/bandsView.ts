// What the review bands show, worked out from the review state: the rows the clean
// workbook holds back (judged by the same steps the download's build runs), the two
// bands of the export gates, and for the mode the user chose the cards with their
// pills, fixes and narratives, the bulk offers and the counts above the bands.
import type { CleanRows } from '../export/cleanRows.ts';
import { rowEntries } from '../export/rowEntries.ts';
import { type Bands, bands as gateBands } from '../gates/bands.ts';
import { isDuplicateItem } from '../gates/gateItem.ts';
import type { Narrative } from '../gates/narrative.ts';
import type { IssueGroup, SuggestedFix } from '../issueGroup.ts';
import { isReviewOnly, issueHelp, type IssueHelp, levelLabel } from '../issueTypes.ts';
import type { DownloadScan } from '../page/cleanDownload.ts';
import { judgedRows } from '../page/reviewFigures.ts';
import { convertAllFixes, focusedItems, hiddenCount, ignorableItems, isIgnorable } from '../reviewModes.ts';
import type { ItemRef } from './decisionActions.ts';
import { fixTooltip, itemRef } from './fixActions.ts';
import { isAre, plural } from './plural.ts';
import type { ReviewState } from './reviewState.ts';

/** The bands of the export gates over the rows the in-memory clean workbook writes or holds back. */
export interface ReviewBandsData {
  bands: Bands<IssueGroup>;
  /** Rows written to a class sheet of the clean workbook. */
  writtenRowIds: ReadonlySet<string>;
}

export type BandsState = Pick<ReviewState, 'rows' | 'decisions' | 'excludedSheets' | 'sheetMappings'>;

/** The bands for the review state and the rows as judged for export (the page judges them once for bands and figures). */
export function bandsOf(state: BandsState, items: readonly IssueGroup[], clean: CleanRows): ReviewBandsData {
  const entries = rowEntries(clean);
  return {
    bands: gateBands({ rows: state.rows, issueGroups: items, reconciliationEntries: entries, sheetMappings: state.sheetMappings, isIgnorable }),
    writtenRowIds: new Set(entries.filter((entry) => entry.bucket === 'written').map((entry) => entry.rowId)),
  };
}

/** The bands in one call, judging the rows first: for callers that do not keep the judgement. */
export const reviewBandsData = (state: BandsState, items: readonly IssueGroup[], scan: DownloadScan, confirmedTakeOnDate: string | null): ReviewBandsData =>
  bandsOf(state, items, judgedRows(state, items, scan, confirmedTakeOnDate));

export const BAND_HEADINGS = {
  mustFix: 'Must fix — these rows will NOT be imported',
  mustFixSentence: 'Every row currently held out of the clean template is named here with the exact reason.',
  check: 'Check — these rows will import as shown',
  checkSentence: 'Warnings do not change source figures. Duplicate groups need the one acknowledgement shown on their card.',
} as const;

export const MODE_DESCRIPTIONS = {
  focused: 'Shows every Must-fix item, every duplicate group that needs acknowledgement, and the most important importable checks.',
  comprehensive: 'Shows the same required items plus all optional checks, split-asset suggestions, and low-confidence review items.',
} as const;

/** The labels of the review buttons whose fix is a "keep" choice rather than a plain review. */
const REVIEW_LABELS: Readonly<Record<string, string>> = {
  'keep-transfer-movement-on-anomaly-list': 'Review anomaly treatment',
  'keep-disposal-evidence-out-of-active': 'Review disposal treatment',
  'keep-possible-disposals-as-review': 'Review disposal-pair treatment',
};

const ACCEPTING_ACTIONS: ReadonlySet<string> = new Set(['accept_warning', 'keep_useful_lives']);
const MAX_FIX_BUTTONS = 4;

export interface FixButton {
  fix: SuggestedFix;
  /** "Examples: {values}", or the fix's description. */
  tooltip: string;
}

export interface ItemCardView {
  item: IssueGroup;
  band: 'must_fix' | 'check';
  levelLabel: string;
  statusPill: string;
  /** "Review only - nothing merged or deleted" for the types that never change rows. */
  reviewOnly: boolean;
  acknowledgedPill: string | null;
  /** "{n} affected row(s) - {sheet} - Current: {label}". */
  rowsLine: string;
  help: IssueHelp;
  narrative: Narrative | undefined;
  /** Opens the item's review dialog: the fix it names, always as a review of the rows. */
  reviewFix: SuggestedFix;
  fixes: FixButton[];
  ignorable: boolean;
}

export interface BandLink {
  key: 'class_decisions' | 'reason_groups' | 'single_rows' | 'duplicates';
  label: string;
}

export interface BandsView {
  /** No review item at all: "No review items found". */
  empty: boolean;
  resolved: number;
  total: number;
  links: BandLink[];
  sheetOverrides: number;
  hidden: number;
  /** One rate conversion per sheet for "Convert all dep rates to useful life"; empty when not offered. */
  convertSheets: string[];
  /** What "Ignore all" takes: ignorable items touching no must-fix row. */
  ignorable: ItemRef[];
  mustFix: ItemCardView[];
  check: ItemCardView[];
  /** What "Accept all {n} warning(s)" takes. */
  acceptable: ItemRef[];
  /** Held-out rows listed under "View problem rows", structural rows apart. */
  problemRowCount: number;
  /** "Nothing needs your decision in Focused Review.": Focused mode, both bands empty and no row held back. */
  nothingToDecide: boolean;
  /** The hidden count sentence, or null when it is not shown. */
  hiddenSentence: string | null;
}

/** The fix the review button stands for: the item's "keep" or review fix, opening the dialog. */
export function reviewFixOf(item: IssueGroup): SuggestedFix {
  const keep = item.suggestedFixes.find((fix) => REVIEW_LABELS[fix.id] !== undefined);
  if (keep) return { ...keep, label: REVIEW_LABELS[keep.id], action: 'review_rows' };
  const review = item.suggestedFixes.find((fix) => fix.action === 'review_rows');
  return { id: review?.id ?? `${item.id}-review-rows`, label: 'Review rows', description: review?.description ?? '', action: 'review_rows' };
}

function fixButtons(item: IssueGroup, reviewFix: SuggestedFix): FixButton[] {
  return item.suggestedFixes
    .filter((fix) => fix.id !== reviewFix.id && !(item.acknowledged && ACCEPTING_ACTIONS.has(fix.action)))
    .slice(0, MAX_FIX_BUTTONS)
    .map((fix) => ({ fix, tooltip: fixTooltip(fix) }));
}

function rowsLine(item: IssueGroup): string {
  const sheet = item.sheetName ?? (item.sourceSheetNames?.length ? item.sourceSheetNames.join(', ') : '');
  return `${plural(item.affectedRowIds.length, 'affected row')}${sheet ? ` - ${sheet}` : ''}${item.currentMapping ? ` - Current: ${item.currentMapping.label}` : ''}`;
}

function card(item: IssueGroup, band: 'must_fix' | 'check', data: ReviewBandsData, held: ReadonlySet<string>): ItemCardView {
  const redHeld = item.affectedRowIds.some((id) => held.has(id));
  let statusPill = 'Will import as shown';
  if (band === 'must_fix') statusPill = 'Blocks export until decided';
  else if (item.issueType === 'duplicate_asset' && !item.acknowledged) statusPill = 'Acknowledge this group to import';
  else if (redHeld) statusPill = 'Warning itself imports; red reason still blocks';
  let acknowledgedPill: string | null = null;
  if (item.acknowledged) {
    if (redHeld) acknowledgedPill = 'Accepted — red reason still blocks';
    else if (item.affectedRowIds.length > 0 && item.affectedRowIds.every((id) => data.writtenRowIds.has(id))) acknowledgedPill = 'Accepted — included in clean template';
    else acknowledgedPill = 'Acknowledged — see the row outcome above';
  }
  const reviewFix = reviewFixOf(item);
  return {
    item, band, statusPill, acknowledgedPill, reviewFix,
    levelLabel: levelLabel(item.issueLevel),
    reviewOnly: isReviewOnly(item.issueType),
    rowsLine: rowsLine(item),
    help: issueHelp(item),
    narrative: data.bands.narratives[item.id],
    fixes: fixButtons(item, reviewFix),
    ignorable: band === 'check' && isIgnorable(item),
  };
}

/** "{n} optional review item(s) is hidden. …" with "are" for several. */
export const hiddenItemsSentence = (hidden: number): string =>
  `${plural(hidden, 'optional review item')} ${isAre(hidden)} hidden. Switch to Comprehensive Review to inspect split-asset suggestions and informational warnings.`;

export function bandsView(data: ReviewBandsData, items: readonly IssueGroup[], state: Pick<ReviewState, 'decisions' | 'view'>): BandsView {
  const { bands } = data;
  const mode = state.view.mode;
  const held = new Set(bands.mustFixRowIds);
  // Must fix shows every item in either mode; Check follows the mode.
  const inMode = new Set(focusedItems(items, mode).map((item) => item.id));
  const mustFix = bands.shownMustFixItems.map((item) => card(item, 'must_fix', data, held));
  const check = bands.shownCheckItems.filter((item) => inMode.has(item.id)).map((item) => card(item, 'check', data, held));
  const acceptable = bands.shownCheckItems
    .filter((item) => !item.acknowledged && (isDuplicateItem(item) || item.suggestedFixes.some((fix) => ACCEPTING_ACTIONS.has(fix.action))))
    .map(itemRef);

  const classDecisions = bands.mustFixItems.length - bands.shownMustFixItems.length;
  const duplicates = items.filter((item) => item.issueType === 'duplicate_asset' && !item.acknowledged).length;
  const links: BandLink[] = ([
    ['class_decisions', classDecisions, 'class decision'],
    ['reason_groups', bands.reasonGroups.length, 'grouped red reason'],
    ['single_rows', bands.individualRows.length, 'single red row'],
    ['duplicates', duplicates, 'duplicate acknowledgement'],
  ] as const).filter(([, count]) => count > 0).map(([key, count, word]) => ({ key, label: plural(count, word) }));

  const hidden = hiddenCount(items);
  const problemRowCount = bands.individualRows.length + bands.reasonGroups.reduce((sum, group) => sum + group.rows.length, 0);
  const nothingToDecide = mode === 'focused' && mustFix.length === 0 && check.length === 0 && bands.mustFixRowIds.length === 0;
  return {
    empty: items.length === 0,
    resolved: items.filter((item) => item.acknowledged).length,
    total: items.length,
    links,
    sheetOverrides: state.decisions.mappingOverrides.length + state.decisions.treatmentOverrides.length,
    hidden,
    convertSheets: [...new Set(convertAllFixes(items).map((fix) => fix.sheetName ?? ''))].filter((sheet) => sheet !== ''),
    ignorable: ignorableItems(items, held).map(itemRef),
    mustFix,
    check,
    acceptable,
    problemRowCount,
    nothingToDecide,
    hiddenSentence: mode === 'focused' && hidden > 0 ? hiddenItemsSentence(hidden) : null,
  };
}
