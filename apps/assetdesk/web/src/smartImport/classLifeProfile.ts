// Each class's usual useful lives, and the annual rates those lives amount to, as
// the class table gives them: what a term value is judged against.
import { ASSET_CLASSES, classDefinition, OTHER_PPE } from '../model/assetClasses.ts';
import { roundToCents } from '@tolvar/web/money.ts';

export interface LifeRange {
  min: number;
  max: number;
}

export interface ClassLifeProfile {
  className: string;
  /** Absent for a class that is not depreciated. */
  lifeRange?: LifeRange;
  /** Percent a year, 100 ÷ longest life to 100 ÷ shortest life; absent for a broad range. */
  rateRange?: LifeRange;
  /** A catch-all class whose range only bounds what is supported. */
  broadRange?: true;
  noDepreciation?: true;
}

function profileOf(name: string): ClassLifeProfile | undefined {
  const definition = classDefinition(name);
  if (!definition) return undefined;
  if (definition.noDepreciation) return { className: name, noDepreciation: true };
  if (definition.lifeMin === null || definition.lifeMax === null) return undefined;
  const lifeRange = { min: definition.lifeMin, max: definition.lifeMax };
  if (name === OTHER_PPE) return { className: name, lifeRange, broadRange: true };
  return { className: name, lifeRange, rateRange: { min: roundToCents(100 / lifeRange.max), max: roundToCents(100 / lifeRange.min) } };
}

const PROFILES: ReadonlyMap<string, ClassLifeProfile> = new Map(
  Object.values(ASSET_CLASSES).map((definition) => [definition.name, profileOf(definition.name)!]),
);

/** The profile of a class of the class table; none for a custom class. */
export const classLifeProfile = (className: string | null | undefined): ClassLifeProfile | undefined =>
  className ? PROFILES.get(className) : undefined;
