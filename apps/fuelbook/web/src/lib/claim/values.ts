// The small tests of stored values the claim engine applies to records read from a
// company document, whose shape a user's older or edited file may not keep.

export { isObject as isRecord } from '../model/storedValues.ts';
export const isText = (v: unknown): v is string => typeof v === 'string';
export const isNonBlank = (v: unknown): v is string => typeof v === 'string' && v.trim() !== '';
/** The value, or null where it is absent. */
export const orNull = <T>(value: T | undefined | null): T | null => (value === undefined || value === null ? null : value);
/** The number when finite, else null. */
export const finiteOrNull = (value: unknown): number | null => (typeof value === 'number' && Number.isFinite(value) ? value : null);
/** A text that reads as a point in time. */
export const parsesAsTime = (v: unknown): v is string => typeof v === 'string' && !Number.isNaN(Date.parse(v));
