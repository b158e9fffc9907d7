// The item kinds: every one has its level and help, and a kind without help falls back.
import { describe, expect, it } from 'vitest';
import type { IssueType } from './issueGroup.ts';
import { ISSUE_TYPE_NAMES, ISSUE_TYPES, isReviewOnly, issueHelp, levelLabel, severityLabel } from './issueTypes.ts';

describe('issue types', () => {
  it('has twenty-six kinds, each with its texts', () => {
    expect(ISSUE_TYPE_NAMES).toHaveLength(26);
    for (const type of ISSUE_TYPE_NAMES) {
      const info = ISSUE_TYPES[type];
      expect([info.title, info.about, info.whatToDo].every((text) => text.length > 10), type).toBe(true);
    }
    const withoutWarning = ISSUE_TYPE_NAMES.filter((type) => ISSUE_TYPES[type].ifUnchanged === undefined);
    expect(withoutWarning).toEqual(['ignored_columns', 'fully_depreciated_blank_life']);
  });

  it('levels by kind', () => {
    const byLevel = (level: string) => ISSUE_TYPE_NAMES.filter((type) => ISSUE_TYPES[type].level === level);
    expect(byLevel('blocking')).toEqual([
      'missing_description', 'missing_cost', 'disposal_evidence', 'possible_disposals', 'unclassified_rows', 'transfer_movement',
      'zero_value_rows', 'ambiguous_cost_column', 'sheet_class_decision',
    ]);
    expect(byLevel('informational')).toEqual(['ignored_columns', 'fully_depreciated_blank_life', 'accdep_sign_convention', 'split_asset_candidate']);
    expect(ISSUE_TYPE_NAMES.filter(isReviewOnly)).toEqual(['duplicate_asset', 'split_asset_candidate', 'transfer_movement']);
  });

  it('gives the help of a kind, and the general help for an unknown kind', () => {
    expect(issueHelp({ issueType: 'missing_cost', title: 'FAR - Cost column needs review' })).toEqual({
      title: 'Cost column needs review',
      about: 'Tolvar could not find a reliable cost for some rows on this sheet. Cost is required before an asset can be imported.',
      whatToDo: 'Choose the correct cost column for this sheet, or exclude rows that are not assets (for example notes or subtotals).',
      ifUnchanged: 'Rows without a valid cost cannot be imported until this is resolved.',
    });
    expect(issueHelp({ issueType: 'something_new' as IssueType, title: 'x' })).toEqual({
      title: 'Review needed',
      about: 'Tolvar flagged these rows for review.',
      whatToDo: 'Review the affected rows before exporting the clean template.',
    });
    expect(issueHelp({ issueType: 'depreciation_terms', title: 'FAR - Depreciation rate found' }).title).toBe('Depreciation terms need review');
  });

  it('labels severities and levels', () => {
    expect((['high', 'medium', 'low', 'info'] as const).map(severityLabel)).toEqual(['High priority', 'Medium priority', 'Low priority', 'Informational']);
    expect((['blocking', 'advisory', 'informational'] as const).map(levelLabel)).toEqual(['Blocking', 'Advisory', 'Informational']);
  });
});
