// The fields of the scan's review records that the clean workbook reads: review items
// and sheet reviews. Any record carrying these fields will do.
import type { SheetReview } from '../sheetReview.ts';

export type IssueSeverity = 'high' | 'medium' | 'low' | 'info';
export type IssueLevel = 'blocking' | 'advisory' | 'informational';

export interface SuggestedFixView {
  id: string;
  label: string;
  action: string;
}

export interface IssueGroupView {
  id: string;
  issueType: string;
  severity: IssueSeverity;
  issueLevel: IssueLevel;
  title: string;
  description: string;
  sheetName?: string | null;
  affectedRowIds: string[];
  affectedRowCount: number;
  currentMapping?: { field: string; columnIndex: number | null; label: string } | null;
  suggestedFixes: SuggestedFixView[];
  acknowledged?: boolean;
  /** Shown in Focused Review; hidden items show only in Comprehensive Review. */
  focusedReviewVisible?: boolean;
  /** The item type's "What to do" text. */
  whatToDo?: string;
  reviewOnly?: boolean;
}

/** The fields of a sheet review that the summary reads. */
export type SheetReviewView = Pick<SheetReview, 'sheetName' | 'action' | 'defaultAction' | 'reason' | 'warnings' | 'rowCount'>;
