// The kinds of review item: each one's default level, whether it only asks for a
// review (nothing is ever merged or deleted), and the help shown with it.
import type { IssueGroup, IssueLevel, IssueSeverity, IssueType } from './issueGroup.ts';

export interface IssueTypeInfo {
  level: IssueLevel;
  /** The item only records a review; rows are never merged, deleted or combined. */
  reviewOnly?: true;
  title: string;
  about: string;
  whatToDo: string;
  /** Absent where leaving the item changes nothing. */
  ifUnchanged?: string;
}

export const ISSUE_TYPES: Readonly<Record<IssueType, IssueTypeInfo>> = {
  missing_description: {
    level: 'blocking',
    title: 'Missing asset descriptions',
    about: 'These rows carry values but no description, and an asset cannot import without a name. Some registers write the name on its own line above the values — Smart Import remembers that label when it finds one.',
    whatToDo: 'Use the name written above each row, use the asset reference/code, add the name in the source workbook and rescan, or exclude the rows.',
    ifUnchanged: 'Rows without a usable description cannot be imported until this is resolved.',
  },
  missing_cost: {
    level: 'blocking',
    title: 'Cost column needs review',
    about: 'Tolvar could not find a reliable cost for some rows on this sheet. Cost is required before an asset can be imported.',
    whatToDo: 'Choose the correct cost column for this sheet, or exclude rows that are not assets (for example notes or subtotals).',
    ifUnchanged: 'Rows without a valid cost cannot be imported until this is resolved.',
  },
  ignored_columns: {
    level: 'informational',
    title: 'Columns not imported',
    about: 'Populated columns Smart Import deliberately does not read, named so nothing is dropped in silence.',
    whatToDo: 'Nothing — this is a record of what was left behind. Tax arrives afterwards via the tax template; movements (disposals, transfers) are recorded in the register, not imported.',
  },
  description_quality: {
    level: 'advisory',
    title: 'Description needs review',
    about: 'Some descriptions look like dates or are otherwise unclear. A poor description can also throw off automatic asset-class detection.',
    whatToDo: 'Keep the descriptions as shown, use the asset reference/code as the description, review individual rows, or exclude them.',
    ifUnchanged: 'These rows import with the description shown. The warning remains recorded for review.',
  },
  depreciation_terms: {
    level: 'advisory',
    title: 'Depreciation terms need review',
    about: 'Tolvar found a depreciation rate column. A value like 20 could mean 20 years, or a 20% rate (about 5 years) — these give very different depreciation, so Tolvar will not guess.',
    whatToDo: 'Choose whether to leave useful life blank for this sheet or convert the detected rate to a useful life, then confirm.',
    ifUnchanged: 'If left unresolved, useful life is left blank for this sheet\'s affected rows.',
  },
  depreciation_completion: {
    level: 'advisory',
    title: 'Assets that appear fully written off in the source register',
    about: 'These active assets still carry a value, but their source register shows no periodic depreciation charge or a nominal life that ended before the shared source period.',
    whatToDo: 'Review the source evidence and mark only assets that were already depreciation-complete at take-on.',
    ifUnchanged: 'Until decided, these rows stay out of the clean class sheets. Tolvar does not infer a plateau as an accounting fact.',
  },
  depreciation_interpretation: {
    level: 'advisory',
    title: 'Depreciation value needs interpretation',
    about: 'The useful life or depreciation rate on these rows is ambiguous. The review card shows the exact source value and the outcome of each available reading.',
    whatToDo: 'Review the candidate reading and confirm which interpretation is correct.',
    ifUnchanged: 'If left unresolved, Tolvar will not choose an interpretation on your behalf.',
  },
  suspicious_useful_life: {
    level: 'advisory',
    title: 'Suspicious useful life',
    about: 'The useful life looks unusual for this asset class. For example, a computer with a useful life of 20 may actually mean a 20% depreciation rate (about 5 years), not 20 years.',
    whatToDo: 'Convert this class’s rate-like values, or keep this class’s values as-is. Other asset classes are not changed by these actions.',
    ifUnchanged: 'If left unresolved, Tolvar will import the useful life exactly as shown, which may be incorrect.',
  },
  useful_life_threshold: {
    level: 'advisory',
    title: 'Useful life needs review',
    about: 'Some useful lives look long or unusual after conversion to years. Buildings at 2% (50 years) or 3% (~33 years) can be intentional; zero, negative, or extreme values are not.',
    whatToDo: 'Keep these useful lives as calculated, review individual rows, or exclude them. Class-aware thresholds apply.',
    ifUnchanged: 'Advisory long lives import as shown. Invalid or unusable values are listed separately in Must fix until corrected or excluded.',
  },
  fully_depreciated_blank_life: {
    level: 'informational',
    title: 'Fully depreciated assets with blank useful life',
    about: 'These assets appear fully depreciated — book value is zero or equal to residual value — so a blank useful life is normal for them.',
    whatToDo: 'No action is usually needed. Only review if you expect these assets to still be depreciating.',
  },
  land_has_depreciation_terms: {
    level: 'advisory',
    title: 'Land has depreciation terms',
    about: 'Land is not depreciated, but these rows carry a useful life or depreciation rate.',
    whatToDo: 'Confirm these rows are really land, or clear the depreciation terms in the source workbook.',
    ifUnchanged: 'If left unresolved, land will still import with a useful life or rate, which is unusual.',
  },
  financial_reconciliation: {
    level: 'advisory',
    title: 'Financial reconciliation mismatch',
    about: 'Cost less accumulated depreciation does not agree with the book value / NBV shown for these rows.',
    whatToDo: 'Choose whether to trust cost + accumulated depreciation, or cost + carrying value. Tolvar derives the other figure and records the decision.',
    ifUnchanged: 'These rows import as currently shown. The mismatch remains recorded for review.',
  },
  financial_integrity: {
    level: 'advisory',
    title: 'Financial values need review',
    about: 'Tolvar found values that look inconsistent — for example a book value above cost, a residual value above cost, or a zero cost.',
    whatToDo: 'Choose a financial treatment, review individual rows, or exclude them. Overlapping book-value cards for the same rows are resolved together.',
    ifUnchanged: 'These rows import as currently shown when Normal Import accepts them. Any exact Normal Import rejection is shown separately in Must fix.',
  },
  accdep_sign_convention: {
    level: 'informational',
    title: 'Accumulated depreciation sign convention',
    about: 'Accumulated depreciation appears as negative or mixed-sign values in this register.',
    whatToDo: 'Confirm how these values should be read. This is an informational check only.',
    ifUnchanged: 'Tolvar already reads a consistently negative column as positive for its checks. Your original file has not been changed.',
  },
  disposal_evidence: {
    level: 'blocking',
    title: 'Possible disposal row',
    about: 'This row has disposal evidence — such as a negative reversal, disposal proceeds, a disposal date, or write-off/scrapping wording.',
    whatToDo: 'Keep out of active assets if the disposal treatment is correct, or review the row if it should be an active asset.',
    ifUnchanged: 'These rows are already kept out of the class sheets, so no action is required unless the classification looks wrong.',
  },
  disposal_no_date: {
    level: 'advisory',
    title: 'Disposal amounts with no disposal date',
    about: 'This row carries disposal proceeds or a profit/loss on disposal, but no disposal date, so Tolvar cannot tell whether the asset was still held at the take-on date.',
    whatToDo: 'Confirm whether the asset was held at the take-on date. Keep it as an active asset, or exclude it deliberately.',
    ifUnchanged: 'Tolvar does not decide this for you: the asset imports as active unless you exclude it.',
  },
  possible_disposals: {
    level: 'blocking',
    title: 'Possible disposal pairs',
    about: 'Tolvar found positive and negative rows that may cancel each other out, which usually means an asset was disposed of.',
    whatToDo: 'Confirm each pair as a disposal, mark it as not a disposal, leave it unresolved, or keep the current disposal-review treatment.',
    ifUnchanged: 'Unresolved pairs stay out of the class sheets by default and are listed in Smart Import Disposals for manual review.',
  },
  duplicate_asset: {
    level: 'advisory', reviewOnly: true,
    title: 'Possible duplicate asset',
    about: 'These rows look like the same asset or the same cost line entered more than once. This is review-only — Tolvar will not merge, delete, or combine rows automatically.',
    whatToDo: 'Keep as separate assets if that matches the old register, or review further if cost may be double-counted.',
    ifUnchanged: 'These rows stay out of the template. Acknowledge this group once to import every row in it as a separate active asset.',
  },
  split_asset_candidate: {
    level: 'informational', reviewOnly: true,
    title: 'Possible split asset',
    about: 'These rows may be separate components of one larger asset (for example a pump, pipes, and installation for one irrigation system), or they may be valid separate assets. This is review-only — nothing is combined automatically.',
    whatToDo: 'Keep as separate assets if that matches the old register, or review further if they should be one asset.',
    ifUnchanged: 'If left unresolved, each row will still be imported as its own separate asset.',
  },
  unclassified_rows: {
    level: 'blocking',
    title: 'Rows need an asset class',
    about: 'Tolvar could not confidently place these rows into a Tolvar asset class, which affects depreciation and reporting. Ambiguous section headings such as Equipment or Fixed Assets - Other never silent-map — assign a class in the review table.',
    whatToDo: 'Assign a Tolvar class to these rows (for example Machinery or Office equipment), or exclude them from the import.',
    ifUnchanged: 'Rows without a class cannot be imported into a class sheet until this is resolved.',
  },
  transfer_movement: {
    level: 'blocking', reviewOnly: true,
    title: 'Transfer / reclassification / movement rows',
    about: 'These rows look like transfers, reclassifications, journals, corrections, or unmatched negative movements rather than active assets. Tolvar keeps them out of the clean class sheets and exports them to the Smart Import Anomalies sheet — nothing is deleted.',
    whatToDo: 'Keep on anomaly list if that treatment is correct, or review the source register if a row should be an active asset.',
    ifUnchanged: 'These rows will not import as active assets. They stay on the Smart Import Anomalies sheet for accountant review.',
  },
  missing_purchase_dates: {
    level: 'advisory',
    title: 'Assets with missing purchase dates',
    about: 'No purchase date was found. Fully depreciated take-on assets remain informational; active assets require an explicit paused-depreciation decision, a date, or anomaly routing.',
    whatToDo: 'Include without purchase dates with depreciation paused and Register Health flagged, add dates and re-scan, or move the rows to the Anomaly List.',
    ifUnchanged: 'Tolvar will not infer elapsed life. Without an explicit decision, active depreciating rows stay outside class sheets.',
  },
  zero_value_rows: {
    level: 'blocking',
    title: 'Zero-value / blank asset rows',
    about: 'Cost, accumulated depreciation, and book value are all zero or blank, and the description carries no meaning. These are probably empty lines or placeholders rather than assets. This is different from fully depreciated assets, which keep their cost and accumulated depreciation history in the register.',
    whatToDo: 'Move these rows to the Anomaly List, or complete them in the source workbook and re-scan. Nothing is deleted either way.',
    ifUnchanged: 'If left unchanged, these rows stay out of the active template and remain disclosed in Must fix / Smart Import Anomalies.',
  },
  class_conflict: {
    level: 'advisory',
    title: 'Class conflict needs review',
    about: 'A description keyword suggests a different asset class than the source sheet. Tolvar will not force the change — the old register and financial statements may have consistently treated these assets under the source sheet\'s class.',
    whatToDo: 'Choose the suggested class, keep the source sheet\'s class, or assign a different class. Either decision is recorded for the audit trail.',
    ifUnchanged: 'If left unresolved, these rows import using Tolvar\'s suggested class rather than the source sheet\'s class.',
  },
  ambiguous_cost_column: {
    level: 'blocking',
    title: 'Cost column is ambiguous',
    about: 'Tolvar found more than one plausible cost column on this sheet. Wide registers often carry tax, movement, monthly, or accumulated-depreciation columns that look numeric but are not the master cost.',
    whatToDo: 'Choose the master-register cost column near the description, purchase date, or useful-life fields.',
    ifUnchanged: 'If left unresolved, costs may be missing or mapped from the wrong column.',
  },
  sheet_class_decision: {
    level: 'blocking',
    title: 'Sheet class needs a decision',
    about: 'This sheet tab does not match a standard Tolvar asset class. You can map it to an existing class, create a custom class for the clean template, or exclude the sheet.',
    whatToDo: 'Map to an existing Tolvar class, create a custom class, or exclude the sheet.',
    ifUnchanged: 'If left unresolved, rows on this sheet stay unclassified and out of the clean template.',
  },
};

export const ISSUE_TYPE_NAMES = Object.keys(ISSUE_TYPES) as IssueType[];

export const defaultLevel = (type: IssueType): IssueLevel => ISSUE_TYPES[type].level;
export const isReviewOnly = (type: IssueType): boolean => ISSUE_TYPES[type].reviewOnly === true;

const SEVERITY_LABELS: Record<IssueSeverity, string> = {
  high: 'High priority', medium: 'Medium priority', low: 'Low priority', info: 'Informational',
};
const LEVEL_LABELS: Record<IssueLevel, string> = { blocking: 'Blocking', advisory: 'Advisory', informational: 'Informational' };

export const severityLabel = (severity: IssueSeverity): string => SEVERITY_LABELS[severity];
export const levelLabel = (level: IssueLevel): string => LEVEL_LABELS[level];

export interface IssueHelp {
  title: string;
  about: string;
  whatToDo: string;
  ifUnchanged?: string;
}

const FALLBACK_HELP: IssueHelp = {
  title: 'Review needed',
  about: 'Tolvar flagged these rows for review.',
  whatToDo: 'Review the affected rows before exporting the clean template.',
};

export const BLANK_LIFE_TITLE_END = 'Useful life column is blank';
const BLANK_LIFE_HELP: IssueHelp = {
  title: 'Useful life column is blank',
  about: 'The useful-life column is present, but its included rows are blank. Tolvar will not claim that a depreciation rate was found or invent a useful life.',
  whatToDo: 'Review the blank useful-life values and decide whether to complete them in the source register or set them in Tolvar after import.',
  ifUnchanged: 'If left unresolved, useful life remains blank for the affected rows.',
};

/** "About this issue", "What to do" and "If left unchanged" for one item. */
export function issueHelp(item: Pick<IssueGroup, 'issueType' | 'title'>): IssueHelp {
  if (item.issueType === 'depreciation_terms' && item.title.endsWith(BLANK_LIFE_TITLE_END)) return BLANK_LIFE_HELP;
  const info = (ISSUE_TYPES as Partial<Record<string, IssueTypeInfo>>)[item.issueType];
  if (!info) return FALLBACK_HELP;
  const { title, about, whatToDo, ifUnchanged } = info;
  return ifUnchanged === undefined ? { title, about, whatToDo } : { title, about, whatToDo, ifUnchanged };
}
