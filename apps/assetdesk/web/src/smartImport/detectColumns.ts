// Which header feeds which field, from the header texts alone.
import { ASSET_ID, CLASS_COLUMN, DESCRIPTION, FIELD_KEYWORDS, NOT_A_DESCRIPTION, WEAK_CLASS_COLUMN, type Detection } from './headerKeywords.ts';
import { isDepreciationAmountHeader, isDisposalDateHeader, isTaxHeader, lookupHeader, norm } from './headerText.ts';

export function emptyDetection(): Detection {
  const detection = { assetId: null, classColumn: null, weakClassCandidate: null, description: null } as Detection;
  for (const [field] of FIELD_KEYWORDS) detection[field] = null;
  return detection;
}

const NOT_DESCRIPTION = new Set(NOT_A_DESCRIPTION.map(norm));

export function detectColumns(headers: readonly string[]): Detection {
  const detection = emptyDetection();
  const normalised = headers.map(norm);
  // Each header is normalised once; the field look-ups below take it from here.
  const normalisedOf = new Map(headers.map((header, i) => [header, normalised[i]!]));
  detection.assetId = lookupHeader(headers, ASSET_ID, normalised);
  detection.classColumn = lookupHeader(headers, CLASS_COLUMN, normalised);
  detection.weakClassCandidate = lookupHeader(headers, WEAK_CLASS_COLUMN, normalised);
  const description = lookupHeader(headers, DESCRIPTION, normalised);
  detection.description = description !== null && !NOT_DESCRIPTION.has(norm(description)) ? description : null;
  const taxHeaders = new Set(headers.filter(isTaxHeader));
  const amountHeaders = new Set(headers.filter(isDepreciationAmountHeader));
  for (const [field, keywords] of FIELD_KEYWORDS) {
    if (detection[field] !== null) continue;
    let candidates = field === 'taxTreatment' || field === 'accTaxAllowanceAtTakeOn' ? [...headers] : headers.filter((header) => !taxHeaders.has(header));
    if (field === 'usefulLife' || field === 'depreciationRate') {
      candidates = candidates.filter((header) =>
        header !== detection.accumulatedDepreciation && header !== detection.carryingAmount && !amountHeaders.has(header));
    }
    if (field === 'purchaseDate') candidates = candidates.filter((header) => !isDisposalDateHeader(header));
    detection[field] = lookupHeader(candidates, keywords, candidates.map((header) => normalisedOf.get(header)!));
  }
  return detection;
}
