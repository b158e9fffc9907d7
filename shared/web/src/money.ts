// Amounts as the pages show them: rand with two decimals, grouped as in South Africa
// whatever the machine's locale (the locale is always handed to Intl). Exact decimals
// may arrive as numeric strings. A configured currency that is not a three-letter code
// (settings files keep whatever text they were given) would make Intl.NumberFormat
// throw on every screen, so such a value is shown as rand while the stored
// configuration stays as it is.

export const FALLBACK_CURRENCY = 'ZAR';
export const MONEY_LOCALE = 'en-ZA';

// The configured code in upper case when it is three letters A-Z (either case),
// otherwise "ZAR".
export function displayCurrency(configured: unknown): string {
  if (typeof configured !== 'string') return FALLBACK_CURRENCY;
  const code = configured.trim();
  return /^[A-Za-z]{3}$/.test(code) ? code.toUpperCase() : FALLBACK_CURRENCY;
}

function toNumber(amount: number | string | null | undefined): number {
  if (typeof amount === 'number') return amount;
  if (typeof amount === 'string' && amount.trim() !== '') return Number(amount);
  return 0;
}

// One formatter per locale and currency: making one costs far more than formatting,
// and a long schedule formats thousands of amounts.
const formatters = new Map<string, Intl.NumberFormat>();

function currencyFormatter(locale: string, code: string): Intl.NumberFormat {
  const key = `${locale}|${code}`;
  let formatter = formatters.get(key);
  if (!formatter) {
    formatter = new Intl.NumberFormat(locale, { style: 'currency', currency: code, minimumFractionDigits: 2, maximumFractionDigits: 2 });
    formatters.set(key, formatter);
  }
  return formatter;
}

// Never throws for a configured currency of any form.
export function formatCurrency(amount: number | string | null | undefined, currency: unknown = FALLBACK_CURRENCY, locale: string = MONEY_LOCALE): string {
  return currencyFormatter(locale, displayCurrency(currency)).format(toNumber(amount));
}

// A compact amount for summaries: millions with "m", thousands with "k", one
// decimal below ten units of the suffix (a trailing ".0" dropped), none from ten up.
export function formatCurrencyWhole(amount: number | string, currency: unknown = FALLBACK_CURRENCY, locale: string = MONEY_LOCALE): string {
  const value = toNumber(amount);
  const code = displayCurrency(currency);
  const symbol =
    new Intl.NumberFormat(locale, { style: 'currency', currency: code }).formatToParts(0).find((p) => p.type === 'currency')?.value ?? code;
  const sign = value < 0 ? '\u2212' : '';
  const size = Math.abs(value);
  if (value === 0) return `${symbol}0`;
  const scaled = (divisor: number, suffix: string) => {
    const units = size / divisor;
    const text = units < 10 ? units.toFixed(1).replace(/\.0$/, '') : units.toFixed(0);
    return `${sign}${symbol}${text}${suffix}`;
  };
  if (size >= 1_000_000) return scaled(1_000_000, 'm');
  if (size >= 1_000) return scaled(1_000, 'k');
  return formatCurrency(value, code, locale).replace(/[.,]\d{2}(?=\D*$)/, '');
}

// The exact sum of decimal texts, in cents, shown to two decimals.
export function sumDecimalTexts(values: Array<string | number | null | undefined>): string {
  let cents = 0n;
  for (const v of values) {
    if (v === null || v === undefined || v === '') continue;
    const text = typeof v === 'number' ? v.toFixed(2) : v.trim();
    const m = /^(-)?(\d+)(?:\.(\d+))?$/.exec(text);
    if (!m) continue;
    const fraction = (m[3] ?? '').padEnd(2, '0');
    // Round any further places half away from zero; snapshot amounts carry two.
    let c = BigInt(m[2]!) * 100n + BigInt(fraction.slice(0, 2));
    if (fraction.length > 2 && Number(fraction[2]) >= 5) c += 1n;
    cents += m[1] ? -c : c;
  }
  const negative = cents < 0n;
  const abs = negative ? -cents : cents;
  return `${negative ? '-' : ''}${abs / 100n}.${String(abs % 100n).padStart(2, '0')}`;
}

/** An amount rounded to cents: halves go toward positive infinity, and a result of zero
 * is always +0 (so it never shows as "-0.00"). */
export function roundToCents(amount: number): number {
  const rounded = Math.round(amount * 100) / 100;
  return rounded === 0 ? 0 : rounded;
}
