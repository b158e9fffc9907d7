// The South African identity number: YYMMDD, four sequence digits, citizenship, a
// digit and a Luhn check digit.

export type SaIdCheck = 'valid' | 'date-plausible' | 'invalid';

export function luhnPasses(digits: string): boolean {
  let total = 0;
  for (let i = 0; i < digits.length; i++) {
    let digit = digits.charCodeAt(digits.length - 1 - i) - 48;
    if (i % 2 === 1) {
      digit *= 2;
      if (digit > 9) digit -= 9;
    }
    total += digit;
  }
  return total % 10 === 0;
}

/** "invalid" unless 13 digits with a month 1-12 and a day 1-31; then the check digit decides. */
export function checkSaId(value: string): SaIdCheck {
  const digits = value.replace(/\D/g, '');
  if (digits.length !== 13) return 'invalid';
  const month = Number(digits.slice(2, 4));
  const day = Number(digits.slice(4, 6));
  if (month < 1 || month > 12 || day < 1 || day > 31) return 'invalid';
  return luhnPasses(digits) ? 'valid' : 'date-plausible';
}
