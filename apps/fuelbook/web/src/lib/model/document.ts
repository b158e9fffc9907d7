// The company document: one JSON value per company holding its setup, its litre
// ledger in integer millilitres, purchases, tank weeks, weekly sheets with their
// captured rows and evidence, claim periods, review trails and settings. Keys a stored
// document has and these records do not name are kept as they are.
export const DOCUMENT_SCHEMA_VERSION = 5;

type Open = { [key: string]: unknown };

export type Sector = 'Farming' | 'Mining' | 'Forestry' | 'Other';

export interface BusinessProfile extends Open {
  id: string;
  contactName: string;
  reviewerInitials: string;
  name: string;
  vatNumber: string;
  dieselRefundRegistered: boolean;
  sector: Sector;
  notes: string;
}

export type AccountKind = 'supplier' | 'unexplained_variance' | 'recorded_loss' | 'tank' | 'asset' | 'portable_batch';

export interface LedgerAccount extends Open {
  id: string;
  kind: AccountKind;
  label: string;
  entityId?: string;
  active: boolean;
}

export interface Tank extends Open {
  id: string;
  code: string;
  name: string;
  location: string;
  capacityLitres: number;
  accountId: string;
  active: boolean;
}

export type AssetType = 'Tractor' | 'Bakkie' | 'Harvester' | 'Pump' | 'Generator' | 'Truck' | 'Other';
export type DefaultUsage = 'eligible' | 'non_eligible' | 'mixed' | 'pending_review';

/** A machine or vehicle that receives diesel (kept under the key `assets`). */
export interface Machine extends Open {
  id: string;
  code: string;
  name: string;
  assetType: AssetType;
  accountId: string;
  defaultUsage: DefaultUsage;
  tankCapacityLitres?: number;
  active: boolean;
}

export interface Operator extends Open {
  id: string;
  code: string;
  name: string;
  active: boolean;
}

export type Location = Operator;

export interface PortableBatch extends Open {
  id: string;
  code: string;
  name: string;
  accountId: string;
  active: boolean;
}

export type ActivityEligibility = 'qualifying' | 'non_qualifying' | 'review';

export interface Activity extends Open {
  id: string;
  code: string;
  name: string;
  defaultEligibility: ActivityEligibility;
  active: boolean;
}

export type MovementType =
  | 'opening' | 'purchase' | 'garage_fill' | 'tank_issue' | 'transfer' | 'spill_loss' | 'variance' | 'reversal';
export type MovementStatus = 'posted' | 'voided' | 'draft';

/** One line of the litre ledger; litres leave the source and enter the destination. */
export interface LitreMovement extends Open {
  id: string;
  type: MovementType;
  status: MovementStatus;
  date: string;
  litresMl: number;
  sourceAccountId: string;
  destinationAccountId: string;
  purchaseId?: string;
  sheetId?: string;
  sheetRowId?: string;
  tankWeekId?: string;
  evidenceId?: string;
  activityId?: string;
  activityCode?: string;
  operatorCode?: string;
  meterReading?: number;
  memo: string;
  createdAt: string;
  postedAt?: string;
  reversesMovementId?: string;
  voidedAt?: string;
  voidedByMovementId?: string;
}

export type DestinationKind = 'tank' | 'direct_asset' | 'portable_batch';

export interface PurchaseDestination extends Open {
  kind: DestinationKind;
  entityId: string;
  accountId: string;
  litresMl: number;
  meterReading?: number;
  activityId?: string;
  activityCode?: string;
}

export interface Purchase extends Open {
  id: string;
  date: string;
  supplier: string;
  invoiceNumber: string;
  litresMl: number;
  amountExVat: number;
  vatAmount: number;
  amountInclVat: number;
  destinationKind: DestinationKind | 'split';
  destinations: PurchaseDestination[];
  sourceDocumentReference: string;
  notes: string;
  evidenceId?: string;
  createdAt: string;
  updatedAt: string;
}

export interface TankWeek extends Open {
  id: string;
  tankAccountId: string;
  tankEntityId: string;
  isoWeek: string;
  weekStart: string;
  weekEnd: string;
  openingMl: number;
  physicalClosingMl: number | null;
  acceptedClosingMl: number | null;
  notes: string;
  acceptedAt?: string;
  acceptedBy?: string;
}

export type PeriodType = 'Monthly' | 'Bi-monthly';
export type PeriodStatus = 'Draft' | 'InReview' | 'Exported' | 'Locked';

export interface LockMetadata extends Open {
  lockedAt?: string;
  lockedBy?: string;
  unlockReason?: string;
}

export interface ClaimPeriod extends Open {
  id: string;
  periodType: PeriodType;
  startDate: string;
  endDate: string;
  label: string;
  status: PeriodStatus;
  reviewerNotes: string;
  lockMetadata?: LockMetadata;
}

export interface PeriodLock extends LockMetadata {
  locked: boolean;
}

/** Copy of the selected period and its lock, rewritten after every change. */
export interface PeriodSummary extends Open {
  start: string;
  end: string;
  label: string;
  lock: PeriodLock;
}

export interface AuditOverride extends Open {
  issueId: string;
  status: 'Open' | 'Resolved' | 'AcceptedRisk';
  reviewerNote: string;
  updatedAt: string;
}

export interface RateRule extends Open {
  id: string;
  kind: 'refund_rate_per_litre';
  effectiveFrom: string;
  effectiveTo?: string;
  value: number;
  notes: string;
}

export interface ExceptionResolution extends Open {
  id: string;
  at: string;
  by: string;
  action: string;
  reason: string;
  toStatus: string;
}

export interface ExceptionRecord extends Open {
  id: string;
  kind: string;
  status: string;
  title: string;
  detail: string;
  relatedTankWeekId?: string;
  relatedSheetId?: string;
  relatedMovementId?: string;
  createdAt: string;
  updatedAt: string;
  resolutions: ExceptionResolution[];
}

export type SheetStatus =
  | 'Generated' | 'Printed' | 'InField' | 'Returned' | 'Scanned' | 'OcrReview' | 'Imported'
  | 'Posted' | 'Reviewed' | 'Locked' | 'Missing' | 'Replaced';

export interface SheetIdentity extends Open {
  sheetId: string;
  businessCode: string;
  tankCode: string;
  isoWeek: string;
  formVersion: string;
}

export interface SheetPage extends Open {
  formVersion: string;
  kind: 'issue' | 'close';
  pageNumber: number;
  totalPages: number;
  rowStart: number;
  rowEnd: number;
  footerReservedMm: number;
  hasRegistrationMarks: boolean;
  hasQr: boolean;
  hasPageBarcode: boolean;
}

export interface SheetCloseBlock extends Open {
  mode: 'dip_only';
  physicalClosingLitres: number | null;
  dipAt: string | null;
  foremanSignaturePresent: boolean;
}

export interface WeeklySheet extends Open {
  id: string;
  identity: SheetIdentity;
  tankEntityId: string;
  tankAccountId: string;
  weekStart: string;
  weekEnd: string;
  status: SheetStatus;
  pages: SheetPage[];
  closeBlock: SheetCloseBlock;
  createdAt: string;
  updatedAt: string;
}

export interface CaptureRow extends Open {
  id: string;
  sheetId: string;
  rowNumber: number;
  date: string;
  time: string;
  assetCode: string;
  litres: number;
  meterReading: number | null;
  operatorCode: string;
  activityCode: string;
  locationCode: string;
  voided: boolean;
  voidInitials: string;
  replacesRowId: string;
  notes: string;
}

export interface EvidenceRecord extends Open {
  id: string;
  kind: 'weekly_sheet_pdf' | 'scan_page' | string;
  localPath: string;
  mimeType: string;
  sheetId: string;
  pageNumber?: number;
  pageNumbers?: number[];
  formVersion: string;
  businessCode: string;
  tankCode: string;
  isoWeek: string;
  qualityWarnings: string[];
  createdAt: string;
  notes: string;
  identitySource?: 'pdf_decoded' | 'unverified' | string;
  status?: 'active' | 'superseded';
  supersedesEvidenceId?: string;
  supersededAt?: string;
  supersededReason?: string;
  supersededByEvidenceId?: string;
}

export interface AssetFuelObservation extends Open {
  id: string;
  assetId: string;
  observedAt: string;
  kind: string;
  estimatedLitresMl: number;
  recordedBy: string;
  note: string;
}

export interface DieselDocument extends Open {
  schemaVersion: number;
  onboardingComplete: boolean;
  business: BusinessProfile;
  tanks: Tank[];
  assets: Machine[];
  operators: Operator[];
  activities: Activity[];
  locations: Location[];
  portableBatches: PortableBatch[];
  accounts: LedgerAccount[];
  movements: LitreMovement[];
  tankWeeks: TankWeek[];
  purchases: Purchase[];
  sheets: WeeklySheet[];
  captureRows: CaptureRow[];
  evidence: EvidenceRecord[];
  weeklyPdfImports: Open[];
  eligibilityReviewEvents: Open[];
  eligibilitySignoffEvents: Open[];
  vat201ReviewEvents: Open[];
  claimSupportExportEvents: Open[];
  assetFuelObservations: AssetFuelObservation[];
  exceptions: ExceptionRecord[];
  rateRules: RateRule[];
  extraction: Open;
  periods: ClaimPeriod[];
  selectedPeriodId: string;
  defaultVatPeriodType: PeriodType;
  refundRatePerLitre: number;
  tankVarianceTolerancePercent: number;
  checklist: Open;
  auditOverrides: AuditOverride[];
  period: PeriodSummary;
  supplierAccountId: string;
  updatedAt: string;
}

export const SUPPLIER_ACCOUNT_ID = 'acc-supplier';
export const UNEXPLAINED_ACCOUNT_ID = 'acc-unexplained';
export const LOSS_ACCOUNT_ID = 'acc-loss';

export function fixedAccounts(): LedgerAccount[] {
  return [
    { id: SUPPLIER_ACCOUNT_ID, kind: 'supplier', label: 'Supplier', active: true },
    { id: UNEXPLAINED_ACCOUNT_ID, kind: 'unexplained_variance', label: 'Unexplained variance', active: true },
    { id: LOSS_ACCOUNT_ID, kind: 'recorded_loss', label: 'Recorded loss', active: true },
  ];
}

export function defaultBusiness(): BusinessProfile {
  return {
    id: 'biz-1', contactName: '', reviewerInitials: '', name: '', vatNumber: '',
    dieselRefundRegistered: false, sector: 'Farming', notes: '',
  };
}

export const EXTRACTION_NOTE =
  'Extraction ships enabled only if correcting is faster than retyping on at least 4 of 5 handwritten sheets.';

/**
 * A new company's document, its keys in their stored order. It has no claim period, so
 * its period summary is already what syncPeriodSummary makes of it.
 */
export function createEmptyDocument(timestamp: string): DieselDocument {
  return {
    schemaVersion: DOCUMENT_SCHEMA_VERSION,
    onboardingComplete: false,
    business: defaultBusiness(),
    tanks: [],
    assets: [],
    operators: [],
    activities: [],
    locations: [],
    portableBatches: [],
    accounts: fixedAccounts(),
    movements: [],
    tankWeeks: [],
    purchases: [],
    sheets: [],
    captureRows: [],
    evidence: [],
    weeklyPdfImports: [],
    eligibilityReviewEvents: [],
    eligibilitySignoffEvents: [],
    vat201ReviewEvents: [],
    claimSupportExportEvents: [],
    assetFuelObservations: [],
    exceptions: [],
    rateRules: [],
    extraction: { enabled: false, qualityBarPassed: false, qualityBarNotes: EXTRACTION_NOTE },
    periods: [],
    selectedPeriodId: '',
    defaultVatPeriodType: 'Monthly',
    refundRatePerLitre: 0,
    tankVarianceTolerancePercent: 2,
    checklist: {},
    auditOverrides: [],
    period: { start: '', end: '', label: '', lock: { locked: false } },
    supplierAccountId: SUPPLIER_ACCOUNT_ID,
    updatedAt: timestamp,
  };
}
