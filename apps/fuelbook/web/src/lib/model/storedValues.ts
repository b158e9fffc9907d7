// Whether a value read from a stored document is a plain object (not null, not a list):
// the first test of every record a user's older or edited file may not keep whole.
export const isObject = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null && !Array.isArray(value);
