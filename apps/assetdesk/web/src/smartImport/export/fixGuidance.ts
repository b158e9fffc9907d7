// How to fix each row the clean workbook did not write, and where: by the row's reason,
// the fields the normal import refused, or the gate and items that hold it.
import type { IssueGroup } from '../issueGroup.ts';
import type { ReasonCode, ReconciliationEntry } from './reconciliation.ts';

export interface FixGuidance {
  howToFix: string;
  where: string;
}

const g = (howToFix: string, where: string): FixGuidance => ({ howToFix, where });

const ASSET_CLASS = g('Assign and confirm a Tolvar asset class for this asset, then re-download.', 'Needs Review table → Asset class');
const DESCRIPTION = g('Enter a usable asset description in the source workbook, then rescan and re-download.', 'Source workbook → description column');
const ANOMALY = g('In Tolvar: leave this row on the Anomaly List for separate review. Or: correct the movement in the source workbook and rescan.', 'Smart Import → Anomaly List; Source workbook → movement row');

const BY_REASON: Record<Exclude<ReasonCode, 'import_validation_blocked' | 'needs_review'>, FixGuidance> = {
  written_to_class_sheet: g('No action — this asset is already on its confirmed class sheet.', 'Asset class sheet'),
  disposal_timing_undetermined: g('Confirm the take-on date so Tolvar can decide whether this asset was still held, then re-download.', 'Smart Import wizard → Take-on date'),
  post_take_on_purchase: g('Finish the take-on import, then capture this asset as a normal addition in Tolvar.', 'Assetdesk → Add Asset'),
  disposal: g('Confirm the disposal treatment and date; restore the row only if it was held at take-on, then re-download.', 'Smart Import → Possible Disposals'),
  non_asset_row: g('No action — this structural source row is intentionally excluded from asset import.', 'Detail — All Rows'),
  total_control_row: g('No action if this is a total; if it is an asset, replace it with a complete asset row in the source workbook and rescan.', 'Source workbook → asset row'),
  anomaly_listed: ANOMALY,
  user_excluded: g('Restore this asset in the review table, resolve any highlighted fields, then re-download.', 'Needs Review table → Restore'),
  scan_excluded: g('The scan held this row back for the stated reason. Restore it in the review table if it is a real asset, then re-download.', 'Needs Review table → Restore'),
  contra_reconciling: g('No Tolvar action needed if the contra belongs to the source register\'s own history. To remove the difference, correct or net the line in the source workbook and rescan.', 'Source workbook → contra line'),
};

function fieldGuidance(field: string, message: string, offersConversion: boolean): FixGuidance {
  switch (field) {
    case 'assetClass':
      return g('Assign a Tolvar asset class to this asset, then re-download.', 'Needs Review table → Asset class');
    case 'name':
    case 'description':
      return DESCRIPTION;
    case 'purchaseDate':
      return g("In Tolvar: use 'Include without purchase dates — pause depreciation and flag Register Health'. Or: add the date in the source workbook and rescan.",
        'Must fix card → Include without purchase dates — pause depreciation and flag Register Health; Source workbook → purchase-date column');
    case 'cost':
      return g("In Tolvar: if the cost review card offers the correct source column, use its 'Use Column …' button. Or: enter a valid cost in the source workbook and rescan.",
        'Must fix card → Use Column …; Source workbook → cost column');
    case 'residualValue':
      return g('Correct the residual value in the source workbook, then rescan and re-download.', 'Source workbook → residual-value column');
    case 'usefulLife':
      return offersConversion
        ? g("In Tolvar: use 'Convert dep rate to useful life' for this sheet. Or: enter a valid useful life in the source workbook and rescan.",
          'Depreciation-term review card → Convert dep rate to useful life; Source workbook → useful-life column')
        : g("In Tolvar: if the useful-life review card offers the correct source column, use its 'Use Column …' button. Or: enter a valid useful life in the source workbook and rescan.",
          'Must fix card → Use Column …; Source workbook → useful-life column');
    case 'leaseTermYears':
      return g('Enter a positive whole-number lease term in years for this asset, then re-download.', 'Needs Review table → Lease term (years)');
    case 'takeOnDate':
      return g('Confirm a valid take-on date for this asset, then re-download.', 'Smart Import wizard → Take-on date');
    case 'takeOnAccDepreciation':
      return g("In Tolvar: use 'Use cost and source carrying value' if those figures are the reliable basis. Or: correct accumulated depreciation at take-on in the source workbook and rescan.",
        'Check card → Use cost and source carrying value; Source workbook → accumulated-depreciation column');
    case 'takeOnCarryingAmount':
      return g("In Tolvar: use 'Use cost and accumulated depreciation' if those figures are the reliable basis. Or: correct the carrying amount at take-on in the source workbook and rescan.",
        'Check card → Use cost and accumulated depreciation; Source workbook → carrying-amount column');
    case 'depreciationCompleteAtTakeOn':
      return g('Correct the depreciation-complete value to TRUE or blank in the source workbook, then rescan and re-download.', 'Source workbook → depreciation-complete column');
    case 'taxTreatment':
      return g('Correct or remove the unrecognised tax treatment in the source workbook, then rescan and re-download.', 'Source workbook → tax-treatment column');
    case 'takeOnAccTaxAllowances':
      return g('Remove or correct the accumulated tax allowance in the source workbook, then rescan and re-download.', 'Source workbook → accumulated-tax-allowance column');
    default:
      return g(`Correct this validation error in the source workbook: ${message} Then rescan and re-download.`, 'Source workbook → field named in Reason');
  }
}

const unique = (texts: string[]) => [...new Set(texts)];

function validationGuidance(entry: ReconciliationEntry, related: readonly IssueGroup[]): FixGuidance {
  const offersConversion = related.some((item) => item.issueType === 'depreciation_terms' && item.suggestedFixes.some((fix) => fix.label === 'Convert dep rate to useful life'));
  let errors = entry.validationErrors;
  if (errors.length === 0 && entry.reason.includes('Lease term (years) is required')) errors = [{ field: 'leaseTermYears', message: entry.reason }];
  if (errors.length === 0) {
    return g('Correct every validation error shown in Reason in the source workbook, then rescan and re-download.', 'Source workbook → fields named in Reason');
  }
  const pieces = errors.map((error) => fieldGuidance(error.field, error.message, offersConversion));
  return g(unique(pieces.map((p) => p.howToFix)).join(' '), unique(pieces.map((p) => p.where)).join('; '));
}

function reviewGuidance(entry: ReconciliationEntry, related: readonly IssueGroup[]): FixGuidance {
  const gate = entry.eligibilityGate;
  if (gate === 'asset_class_required' || entry.eligibilityReason.includes('Choose and confirm an asset class')) return ASSET_CLASS;
  if (gate === 'invalid_description') return DESCRIPTION;
  if (gate === 'review_required') return g('Review the row and tick Reviewed, then re-download.', 'Needs Review table → Reviewed');
  if (gate === 'disposal_pair_unresolved' || gate === 'disposal_evidence' || gate === 'negative_disposal_row') {
    return g('Confirm whether this row is a disposal before re-downloading.', 'Smart Import → Possible Disposals');
  }
  if (gate === 'anomaly_listed') return ANOMALY;
  if (gate === 'row_status') return g('Restore this row and complete its highlighted review fields, then re-download.', 'Needs Review table → Restore');
  const holding = related.filter((item) => entry.issueGroupIds.includes(item.id));
  const types = new Set((holding.length ? holding : related).map((item) => item.issueType));
  if (types.has('duplicate_asset')) return g('Acknowledge that this duplicate group must import as separate assets, then re-download.', 'Check band → Keep as separate assets');
  if (types.has('depreciation_completion')) {
    return g('Confirm the fully-written-off suggestion with Mark as depreciation complete; if it is wrong, correct the source evidence and rescan.', 'Must fix card → Mark as depreciation complete');
  }
  if (types.has('unclassified_rows') || types.has('class_conflict')) return ASSET_CLASS;
  if (types.has('transfer_movement')) {
    return g("In Tolvar: use 'Keep on anomaly list' to accept separate review outside active import. Or: correct the transfer or reclassification in the source workbook and rescan.",
      'Must fix card → Keep on anomaly list; Source workbook → transfer/reclassification row');
  }
  if (types.has('zero_value_rows')) {
    return g("In Tolvar: use 'Move zero-value rows to Anomaly List' to keep them traceable outside active import. Or: enter the asset balances in the source workbook and rescan.",
      'Must fix card → Move zero-value rows to Anomaly List; Source workbook → asset balances');
  }
  return g('Resolve the named blocking review item for this asset, then re-download.', 'Must fix card → Review rows');
}

/** What to do about the entry, and where; `issueGroups` are the items covering its row. */
export function fixGuidance(entry: ReconciliationEntry, issueGroups: readonly IssueGroup[]): FixGuidance {
  if (entry.reasonCode === 'import_validation_blocked') return validationGuidance(entry, issueGroups);
  if (entry.reasonCode === 'needs_review') return reviewGuidance(entry, issueGroups);
  return BY_REASON[entry.reasonCode];
}
