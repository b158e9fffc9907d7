// Field checks shared by the add and edit forms, the import and Smart Import. Errors
// block a save; advisories and hints only inform.
import { classDefinition, depreciates, LEASEHOLD_IMPROVEMENTS, OTHER_PPE } from './assetClasses.ts';
import { amountText } from './money.ts';

export interface FieldCheck {
  error?: string;
  advisory?: string;
  hint?: string;
}

export const TEXT_LIMIT = 300;
export const LENGTHY_TEXT = 50;
export const LENGTHY_TEXT_ADVISORY = 'Lengthy text may negatively impact the visual layout of the app.';
export const INDUSTRY_NORMS_ADVISORY = 'This value deviates from industry norms derived from SARS interpretations.';
export const UNUSUAL_LIFE_ADVISORY =
  'A useful life of 1 year or over 100 years is unusual. Confirm before relying on depreciation figures.';
export const BLANK_RESIDUAL_HINT = 'Blank residual is treated as R0.00.';
export const LEASE_TERM_REQUIRED =
  'Lease term (years) is required for Leasehold Improvements and must be a positive whole number.';

const unknownClass = (className: string) => `Unknown asset class: ${className}`;

/** A name, location, supplier, serial or lease contract number. */
export function checkText(text: string): FieldCheck {
  return text.length > LENGTHY_TEXT ? { advisory: LENGTHY_TEXT_ADVISORY } : {};
}

/** Text as stored: at most 300 characters. */
export function storedText(text: string): string {
  return text.slice(0, TEXT_LIMIT);
}

export function checkUsefulLife(className: string, life: unknown): FieldCheck {
  const definition = classDefinition(className);
  if (!definition) return { error: unknownClass(className) };
  if (!depreciates(className)) return { error: `${className} does not depreciate and has no useful life.` };
  if (typeof life !== 'number' || Number.isNaN(life)) return { error: 'Useful life is required for this asset class.' };
  if (life <= 0) return { error: 'Useful life must be a positive whole number of years.' };
  if (life === 1 || life > 100) return { advisory: UNUSUAL_LIFE_ADVISORY };
  if (definition.lifeMin !== null && definition.lifeMax !== null && (life < definition.lifeMin || life > definition.lifeMax)) {
    return { advisory: INDUSTRY_NORMS_ADVISORY };
  }
  return {};
}

/** `residual` null or undefined is a blank field. */
export function checkResidualValue(className: string, residual: unknown, cost?: number): FieldCheck {
  const definition = classDefinition(className);
  if (!definition) return { error: unknownClass(className) };
  if (residual === null || residual === undefined || residual === '') return { hint: BLANK_RESIDUAL_HINT };
  if (typeof residual !== 'number' || Number.isNaN(residual)) return { error: 'Enter a valid residual value (use 0 if none).' };
  if (residual < 0) return { error: 'Residual value cannot be negative.' };
  if (cost !== undefined && cost > 0 && residual >= cost) {
    return { error: `Residual value (R${amountText(residual)}) cannot equal or exceed cost (R${amountText(cost)}).` };
  }
  if (definition.residualRequired && className !== OTHER_PPE && residual === 0) {
    return { advisory: INDUSTRY_NORMS_ADVISORY, hint: `${className} requires a residual value greater than R0.00.` };
  }
  return {};
}

export function checkLeaseTerm(className: string, years: unknown): FieldCheck {
  if (className !== LEASEHOLD_IMPROVEMENTS) return {};
  if (typeof years !== 'number' || !Number.isInteger(years) || years <= 0) return { error: LEASE_TERM_REQUIRED };
  return {};
}

export function ambiguousDateMessage(text: string): string {
  return `Ambiguous date "${text}" — could be DD/MM or MM/DD; use YYYY-MM-DD.`;
}

export function unparsedDateMessage(fieldLabel: string, text: string): string {
  return `Could not parse ${fieldLabel} "${text}". Use YYYY-MM-DD or an unambiguous DD/MM/YYYY.`;
}
