// The detection engine: every client-identifying value in one text (a cell, a formula
// literal, a note, a link, a sheet name, a property or a file name), found by shape,
// by legal-form and trading words and by labels beside or before it. Candidates that
// overlap are settled by a fixed priority of types. Nothing here decides for the
// reviewer: each detection enters the vault as pending.
import type { EntityType } from '../vault/entityTypes.ts';
import { CONFIDENCE_RANK, type Confidence, type Detection } from '../vault/mappingVault.ts';
import { overlaps, type Candidate } from './candidate.ts';
import { groupedNumberCandidates, groupedPhoneCandidates } from './groupedNumbers.ts';
import { legalSuffixCandidates, tokensOf, tradingNameCandidates } from './companyNames.ts';
import { ACCOUNT_LABEL, BANK_NAME, fitsNameLabel, ID_LABEL, labelType, PHONE_LABEL, TAX_LABEL, VAT_LABEL } from './labels.ts';
import { isPersonName } from './names.ts';
import { checkSaId } from './saId.ts';
import { isStopListed } from './stopList.ts';

export interface DetectionContext {
  left?: string;
  header?: string;
}

export const TYPE_PRIORITY: Readonly<Partial<Record<EntityType, number>>> = {
  Email: 100,
  CompanyReg: 95,
  VATNumber: 90,
  TaxNumber: 85,
  IDNumber: 80,
  PassportNumber: 79,
  VehicleIdentifier: 78,
  MedicalInfo: 77,
  Phone: 75,
  BankAccount: 70,
  Client: 62,
  Supplier: 62,
  Customer: 62,
  Company: 60,
  Director: 50,
  Employee: 50,
  Person: 50,
  Address: 40,
  Sensitive: 10,
};

export const INITIALS_REASON = 'possible abbreviation or staff initials';

const EMAIL = /[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}/g;
const COMPANY_REG = /\b(?:19|20)\d{2}\s*\/\s*\d{6}\s*\/\s*\d{2}\b/g;
const PHONE = /(?:\+\s?27|0027)[\s\-.]?\(?0?\d{2}\)?[\s\-.]?\d{3}[\s\-.]?\d{4}|\b0\d{2}[\s\-.]\d{3}[\s\-.]\d{4}\b/g;
const TEN_DIGITS_FROM_0 = /\b0\d{9}\b/g;
const THIRTEEN_DIGITS = /\b\d{13}\b/g;
const VAT_NUMBER = /\b4\d{9}\b/g;
const DIGIT_RUN = /\b\d{7,13}\b/g;
const PASSPORT = /\bpassport\s*(?:no|no\.|number|nr)?\s*[:#-]?\s*([A-Z0-9]{6,12})\b/gi;
const VIN = /\b(?:vin|vehicle\s+identification\s+number)\s*[:#-]?\s*([A-HJ-NPR-Z0-9]{17})\b/gi;
const VEHICLE_REG = /\b(?:vehicle\s*(?:registration|reg\b)|registration\s*(?:no|number))\s*[:#-]?\s*([A-Z0-9 -]{5,12})\b/gi;
const MEDICAL = /\b(?:medical\s*(?:diagnosis|condition|information)|diagnosis|health\s*condition)\s*[:#-]\s*([^\n;]{4,160})/gi;
const PO_BOX = /\b(?:P\.?\s?O\.?\s?Box|Posbus)\s+\d+[^,;\n]*/gi;
const STREET = /\b\d{1,5}\s+[A-Z][a-zA-Z'’\-]+(?:\s+[A-Z][a-zA-Z'’\-]+){0,3}\s+(?:Street|Str|Road|Rd|Avenue|Ave|Drive|Lane|Crescent|Close|Boulevard|Weg|Straat|Laan)\b/g;
const FARM = /\b(?:Farm|Plaas)\s+[A-Z][a-zA-Z'’\-]+(?:\s+[A-Z][a-zA-Z'’\-]+){0,2}\b/g;
const LABEL_AND_VALUE = /^\s*([A-Za-z][A-Za-z ./]{1,30}?)\s*[:\-–]\s+(.+)$/;
const INITIALS = /^[A-Z]{2,5}$/;
const INITIALS_CONTEXT = /staff|employee|director|prepared|reviewed|client|initial/i;
const ONLY_NUMBER_SIGNS = /^[\d\s\-+()]+$/;
const ONLY_NUMBER_MARKS = /^[\d\s\-+().\/]+$/;
const ENDS_AS_LABEL = /[:\-–]$/;
const HAS_CAPITAL = /[A-Z]/;

// Quick tests of what a rule needs before it can match at all; a text without them
// skips the rule (they never change what a rule finds).
const HAS_DIGIT = /\d/;
const MAY_BE_GROUPED = /passport|vin|vehicle|registration|medical|diagnosis|health/i;
const MAY_HAVE_SUFFIX = /pty|proprietary|ltd|limited|npc|inc/i;
const MAY_HAVE_CASED_SUFFIX = /CC|Trust/;
const MAY_BE_TRADING = /boerdery|farms|farming|agri|packers|citrus|fruit|estates|landgoed/i;
const MAY_BE_PO_BOX = /box|posbus/i;
const MAY_BE_FARM = /Farm|Plaas/;
const MAY_BE_LABELLED = /[:\-–]/;

const PERSON_TYPES: ReadonlySet<EntityType> = new Set(['Person', 'Director', 'Employee']);
const ORGANISATION_TYPES: ReadonlySet<EntityType> = new Set(['Client', 'Company', 'Supplier', 'Customer']);

type Found = Omit<Candidate, 'start' | 'end'>;

function whole(match: RegExpMatchArray, found: Found): Candidate {
  return { ...found, start: match.index!, end: match.index! + match[0].length };
}

/** A candidate whose value is the pattern's group, trimmed; none when that is empty. */
function grouped(match: RegExpMatchArray, entityType: EntityType, confidence: Confidence, reason: string): Candidate | null {
  const group = match[1] ?? '';
  const rawValue = group.trim();
  if (rawValue === '') return null;
  const start = match.index! + match[0].indexOf(group);
  return { rawValue, entityType, confidence, reason, start, end: start + rawValue.length };
}

/** The highest confidence of the company candidates overlapping a span, raised from `base`. */
function raisedByCompanies(base: Confidence, span: { start: number; end: number }, found: readonly Candidate[]): Confidence {
  let best = base;
  for (const candidate of found) {
    if (candidate.entityType !== 'Company' || !overlaps(candidate, span)) continue;
    if (CONFIDENCE_RANK[candidate.confidence] > CONFIDENCE_RANK[best]) best = candidate.confidence;
  }
  return best;
}

/** The confidence a labelled value gets, or null when it cannot be a value of that type. */
function labelledConfidence(type: EntityType, value: string, span: { start: number; end: number }, found: readonly Candidate[]): Confidence | null {
  if (PERSON_TYPES.has(type)) {
    if (!isPersonName(value)) return null;
    return value.split(/\s+/).length >= 2 ? 'high' : 'medium';
  }
  if (type === 'Address') return 'high';
  // An identity document's number always has digits: the heading beside an ID label is none.
  if (type === 'IDNumber') return /\d/.test(value) ? 'medium' : null;
  if (ORGANISATION_TYPES.has(type)) return raisedByCompanies('medium', span, found);
  return 'medium';
}

function labelAndValue(text: string, found: readonly Candidate[]): Candidate | null {
  const match = LABEL_AND_VALUE.exec(text);
  if (!match) return null;
  const label = match[1]!.trim();
  const type = labelType(label);
  if (!type) return null;
  const value = match[2]!.trim();
  if (value.length < 3 || isStopListed(value) || ONLY_NUMBER_SIGNS.test(value) || !HAS_CAPITAL.test(value)) return null;
  if (!fitsNameLabel(label, value)) return null;
  const start = text.indexOf(value);
  const span = { start, end: start + value.length };
  const confidence = labelledConfidence(type, value, span, found);
  if (!confidence) return null;
  return { rawValue: value, entityType: type, confidence, reason: `context label "${label}"`, ...span };
}

// The neighbours of a workbook's cells repeat (a header serves a whole column): their
// label types are remembered, up to a bound.
const labelTypes = new Map<string, EntityType | null>();
const MAX_REMEMBERED_LABELS = 20_000;

function cachedLabelType(text: string): EntityType | null {
  let type = labelTypes.get(text);
  if (type === undefined) {
    if (labelTypes.size >= MAX_REMEMBERED_LABELS) labelTypes.clear();
    type = labelType(text);
    labelTypes.set(text, type);
  }
  return type;
}

function neighbouringLabel(text: string, context: DetectionContext, found: readonly Candidate[]): Candidate | null {
  const fromLeft = context.left ? cachedLabelType(context.left) : null;
  const fromHeader = !fromLeft && context.header ? cachedLabelType(context.header) : null;
  const type = fromLeft ?? fromHeader;
  if (!type) return null;
  const value = text.trim();
  if (value.length < 3 || isStopListed(value)) return null;
  if (labelType(value) || ENDS_AS_LABEL.test(value) || ONLY_NUMBER_MARKS.test(value)) return null;
  if (!PERSON_TYPES.has(type) && type !== 'Address' && !HAS_CAPITAL.test(value)) return null;
  const start = text.indexOf(value);
  const span = { start, end: start + value.length };
  const confidence = labelledConfidence(type, value, span, found);
  if (!confidence) return null;
  const neighbour = (fromLeft ? context.left! : context.header!).trim();
  if (!fitsNameLabel(neighbour, value)) return null;
  return { rawValue: value, entityType: type, confidence, reason: `neighbouring label "${neighbour}"`, ...span };
}

function numberCandidates(text: string, contextText: string, out: Candidate[]): void {
  const labelled = (label: RegExp, index: number) => label.test(text.slice(0, index)) || label.test(contextText);
  for (const match of text.matchAll(PHONE)) out.push(whole(match, { rawValue: match[0], entityType: 'Phone', confidence: 'high', reason: 'SA phone format' }));
  for (const match of text.matchAll(TEN_DIGITS_FROM_0)) {
    if (/^0[678]/.test(match[0]) || labelled(PHONE_LABEL, match.index!)) {
      out.push(whole(match, { rawValue: match[0], entityType: 'Phone', confidence: 'medium', reason: 'possible SA phone number' }));
    }
  }
  for (const match of text.matchAll(THIRTEEN_DIGITS)) {
    const check = checkSaId(match[0]);
    const hasLabel = labelled(ID_LABEL, match.index!);
    let confidence: Confidence | null;
    if (check === 'valid') confidence = 'high';
    else if (check === 'date-plausible') confidence = hasLabel ? 'medium' : 'low';
    else confidence = hasLabel ? 'low' : null;
    if (confidence) out.push(whole(match, { rawValue: match[0], entityType: 'IDNumber', confidence, reason: 'SA ID number' }));
  }
  for (const match of text.matchAll(VAT_NUMBER)) {
    if (labelled(VAT_LABEL, match.index!)) {
      out.push(whole(match, { rawValue: match[0], entityType: 'VATNumber', confidence: 'high', reason: 'VAT number with context' }));
    }
  }
  for (const match of text.matchAll(DIGIT_RUN)) {
    if ((match[0].length === 9 || match[0].length === 10) && labelled(TAX_LABEL, match.index!)) {
      out.push(whole(match, { rawValue: match[0], entityType: 'TaxNumber', confidence: 'high', reason: 'tax reference with context' }));
    }
  }
  for (const match of text.matchAll(DIGIT_RUN)) {
    const around = `${text.slice(0, match.index!)} ||| ${contextText}`;
    const confidence: Confidence | null = ACCOUNT_LABEL.test(around) ? 'high' : BANK_NAME.test(around) ? 'medium' : null;
    if (confidence) {
      out.push(whole(match, { rawValue: match[0], entityType: 'BankAccount', confidence, reason: 'bank account with context' }));
    }
  }
}

function groupedCandidates(text: string, out: Candidate[]): void {
  const rules: ReadonlyArray<[RegExp, EntityType, Confidence, string]> = [
    [PASSPORT, 'PassportNumber', 'high', 'labelled passport number'],
    [VIN, 'VehicleIdentifier', 'high', 'labelled VIN'],
    [VEHICLE_REG, 'VehicleIdentifier', 'medium', 'labelled vehicle registration'],
    [MEDICAL, 'MedicalInfo', 'high', 'labelled medical information'],
  ];
  for (const [pattern, type, confidence, reason] of rules) {
    for (const match of text.matchAll(pattern)) {
      const candidate = grouped(match, type, confidence, reason);
      if (candidate) out.push(candidate);
    }
  }
}

function patternCandidates(text: string, pattern: RegExp, found: Found, out: Candidate[]): void {
  for (const match of text.matchAll(pattern)) out.push(whole(match, { ...found, rawValue: match[0] }));
}

/** Every candidate of every rule, in the order the rules run. */
export function collectCandidates(text: string, context: DetectionContext = {}): Candidate[] {
  const out: Candidate[] = [];
  const contextText = `${context.left ?? ''} ||| ${context.header ?? ''}`;
  const trimmed = text.trim();
  if (INITIALS.test(trimmed) && INITIALS_CONTEXT.test(contextText)) {
    const start = text.indexOf(trimmed);
    out.push({
      rawValue: trimmed,
      entityType: /client/i.test(contextText) ? 'Client' : 'Employee',
      confidence: 'low',
      reason: INITIALS_REASON,
      start,
      end: start + trimmed.length,
    });
  }
  const digits = HAS_DIGIT.test(text);
  if (text.includes('@')) patternCandidates(text, EMAIL, { rawValue: '', entityType: 'Email', confidence: 'high', reason: 'email pattern' }, out);
  if (digits && text.includes('/')) {
    patternCandidates(text, COMPANY_REG, { rawValue: '', entityType: 'CompanyReg', confidence: 'high', reason: 'CIPC registration format' }, out);
  }
  if (digits) {
    numberCandidates(text, contextText, out);
    groupedPhoneCandidates(text, out);
    groupedNumberCandidates(text, contextText, out);
  }
  if (MAY_BE_GROUPED.test(text)) groupedCandidates(text, out);
  const suffix = MAY_HAVE_SUFFIX.test(text) || MAY_HAVE_CASED_SUFFIX.test(text);
  const trading = MAY_BE_TRADING.test(text);
  if (suffix || trading) {
    const tokens = tokensOf(text);
    if (suffix) out.push(...legalSuffixCandidates(text, tokens));
    if (trading) out.push(...tradingNameCandidates(text, tokens));
  }
  const labelled = MAY_BE_LABELLED.test(text) ? labelAndValue(text, out) : null;
  if (labelled) out.push(labelled);
  if (digits && MAY_BE_PO_BOX.test(text)) {
    patternCandidates(text, PO_BOX, { rawValue: '', entityType: 'Address', confidence: 'high', reason: 'PO Box pattern' }, out);
  }
  if (digits) patternCandidates(text, STREET, { rawValue: '', entityType: 'Address', confidence: 'medium', reason: 'street address pattern' }, out);
  if (MAY_BE_FARM.test(text)) patternCandidates(text, FARM, { rawValue: '', entityType: 'Address', confidence: 'medium', reason: 'farm name pattern' }, out);
  const neighbour = neighbouringLabel(text, context, out);
  if (neighbour) out.push(neighbour);
  return out;
}

/** Highest priority first, then confidence, then length; the first kept of any overlap wins. */
export function resolveOverlaps(candidates: readonly Candidate[]): Candidate[] {
  const ranked = candidates
    .map((candidate, order) => ({ candidate, order }))
    .sort(
      (a, b) =>
        (TYPE_PRIORITY[b.candidate.entityType] ?? 0) - (TYPE_PRIORITY[a.candidate.entityType] ?? 0) ||
        CONFIDENCE_RANK[b.candidate.confidence] - CONFIDENCE_RANK[a.candidate.confidence] ||
        b.candidate.end - b.candidate.start - (a.candidate.end - a.candidate.start) ||
        a.order - b.order,
    );
  const kept: Candidate[] = [];
  for (const { candidate } of ranked) if (!kept.some((other) => overlaps(other, candidate))) kept.push(candidate);
  return kept.sort((a, b) => a.start - b.start);
}

/** The detections of one text, in text order; none for an empty or blank text. */
export function detectEntities(text: string, context: DetectionContext = {}): Detection[] {
  if (text.trim() === '') return [];
  return resolveOverlaps(collectCandidates(text, context)).map(({ rawValue, entityType, confidence, reason }) => ({
    rawValue,
    entityType,
    confidence,
    reason,
  }));
}
