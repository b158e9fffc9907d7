// A value found in a text before overlaps are resolved: its span in the text and the
// order in which the rules produced it.
import type { EntityType } from '../vault/entityTypes.ts';
import type { Confidence } from '../vault/mappingVault.ts';

export interface Candidate {
  rawValue: string;
  entityType: EntityType;
  confidence: Confidence;
  reason: string;
  start: number;
  end: number;
}

export const overlaps = (a: { start: number; end: number }, b: { start: number; end: number }) =>
  a.start < b.end && b.start < a.end;
