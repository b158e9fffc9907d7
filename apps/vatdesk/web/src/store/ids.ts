// Record ids: the web view's random UUID where it offers one, else "vat-", the
// milliseconds since the epoch, "-" and the hexadecimal digits of a random fraction.

export function newRecordId(): string {
  const crypto = globalThis.crypto as Crypto | undefined;
  if (crypto && typeof crypto.randomUUID === 'function') return crypto.randomUUID();
  return `vat-${Date.now()}-${Math.random().toString(16).slice(2)}`;
}

/** The time of a change, as stored: ISO 8601 UTC with milliseconds. */
export function nowTimestamp(): string {
  return new Date().toISOString();
}
