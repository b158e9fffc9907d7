// Figures as the VAT201 review shows them.
import { formatLitresPrecise, formatRand } from '../../lib/model/units.ts';

const RATE = new Intl.NumberFormat('en-ZA', { minimumFractionDigits: 2, maximumFractionDigits: 4 });

export const litresText = (litres: number): string => formatLitresPrecise(litres);
export const signedLitresText = (litres: number): string => `${litres > 0 ? '+' : ''}${formatLitresPrecise(litres)}`;
export const rateText = (rate: number): string => `R ${RATE.format(rate)} / L`;
export const randText = (amount: number): string => formatRand(amount);

/** A figure a stored snapshot may lack. */
export const optionalLitres = (litres: unknown, missing: string): string => (typeof litres === 'number' ? litresText(litres) : missing);
