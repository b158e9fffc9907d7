// The claimant's profile as the company page edits it: the typing rules of its fields,
// the checks before saving and the stored form of the saved profile.
import type { BusinessProfile, Sector } from '../../lib/model/document.ts';

export const SECTORS: Sector[] = ['Farming', 'Mining', 'Forestry', 'Other'];

/** Digits only, at most ten. */
export const vatNumberInput = (text: string): string => text.replace(/\D/g, '').slice(0, 10);

/** Capitals, at most six characters. */
export const initialsInput = (text: string): string => text.toUpperCase().slice(0, 6);

export function companyProfileErrors(business: Pick<BusinessProfile, 'name' | 'vatNumber'>): string[] {
  const errors: string[] = [];
  const vat = (business.vatNumber ?? '').trim();
  if (!(business.name ?? '').trim()) errors.push('Company name is required.');
  if (!vat) errors.push('VAT number is required.');
  if (!/^\d{10}$/.test(vat)) errors.push('VAT number must be exactly 10 digits.');
  return errors;
}

export type SavedProfile = { ok: true; business: BusinessProfile } | { ok: false; errors: string[] };

export function saveCompanyProfile(form: BusinessProfile): SavedProfile {
  const errors = companyProfileErrors(form);
  if (errors.length > 0) return { ok: false, errors };
  return {
    ok: true,
    business: {
      ...form,
      name: form.name.trim(),
      vatNumber: form.vatNumber.trim(),
      contactName: (form.contactName ?? '').trim(),
      reviewerInitials: (form.reviewerInitials ?? '').trim().toUpperCase(),
    },
  };
}
