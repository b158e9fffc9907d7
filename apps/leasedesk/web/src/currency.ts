// The currency lease amounts are shown in. `app_config.json` keeps whatever text it
// was given as `defaultCurrency`; a text that is not a three-letter code would make
// Intl.NumberFormat throw on every lease screen, so such a value is shown as rand
// while the stored configuration stays as it is.

export const FALLBACK_CURRENCY = 'ZAR';

// The configured code in upper case when it is three letters A-Z (either case),
// otherwise "ZAR".
export function displayCurrency(configured: unknown): string {
  if (typeof configured !== 'string') return FALLBACK_CURRENCY;
  const code = configured.trim();
  return /^[A-Za-z]{3}$/.test(code) ? code.toUpperCase() : FALLBACK_CURRENCY;
}

// An amount in the configured currency, en-ZA grouping, two decimals. Never throws
// for a configured currency of any form.
export function formatMoney(amount: number, configured: unknown): string {
  return new Intl.NumberFormat('en-ZA', {
    style: 'currency',
    currency: displayCurrency(configured),
    minimumFractionDigits: 2,
    maximumFractionDigits: 2,
  }).format(amount);
}
