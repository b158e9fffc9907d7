// The first step of onboarding as plain rules: the sectors, the machine types, the VAT
// number's digits, and the messages that keep the wizard on the step.
import type { AssetType, Sector } from '../../lib/model/document.ts';

export const BUSINESS_SECTORS: { id: Sector; title: string; note: string }[] = [
  { id: 'Farming', title: 'Agriculture / farming', note: 'On-land farming, the main SARS diesel refund sector for farms.' },
  { id: 'Mining', title: 'Mining', note: 'On-land mining activities under the diesel refund scheme.' },
  { id: 'Forestry', title: 'Forestry', note: 'On-land forestry under the diesel refund scheme.' },
  { id: 'Other', title: 'Something else', note: 'Offshore, rail, or other Schedule 6 activities. Talk to your tax practitioner.' },
];

export const MACHINE_TYPES: AssetType[] = ['Tractor', 'Bakkie', 'Harvester', 'Pump', 'Generator', 'Truck', 'Other'];

/** What the VAT field keeps of typed or pasted text: its digits, at most ten. */
export const vatDigits = (text: string): string => text.replace(/\D/g, '').slice(0, 10);

export interface AboutYou {
  contactName: string;
  companyName: string;
  vatNumber: string;
  registered: boolean | null;
}

/** Every message that applies, in the order the form reads. */
export function aboutYouErrors(input: AboutYou): string[] {
  const errors: string[] = [];
  if (!input.contactName.trim()) errors.push('Please tell us your name.');
  if (!input.companyName.trim()) errors.push('Please enter the company or farm name.');
  const vat = input.vatNumber.trim();
  if (!vat) errors.push('A VAT number is needed for diesel refund claims.');
  else if (!/^\d{10}$/.test(vat)) errors.push('VAT number must be exactly 10 digits.');
  if (input.registered === null) errors.push('Please confirm whether you are registered with SARS for diesel refunds.');
  return errors;
}

/** The first word of the trimmed contact name, or empty. */
export const firstName = (contactName: string): string => contactName.trim().split(/\s+/)[0] ?? '';
