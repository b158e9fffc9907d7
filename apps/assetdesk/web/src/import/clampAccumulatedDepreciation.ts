// An accumulated depreciation that overshoots cost by no more than half a cent is a
// rounding difference in the client's workbook and is adopted as the cost. The test
// is done in exact decimal on the numbers' shortest texts, never in floating point.

export const CLAMP_TOLERANCE = 0.005;

export interface ClampRecord {
  sourceValue: number;
  adoptedValue: number;
  reason: 'within shared tolerance';
}
export interface ClampResult {
  adoptedValue: number | null | undefined;
  adoptedCarryingAmount?: 0;
  clampRecord?: ClampRecord;
}

interface ScaledDecimal {
  digits: bigint;
  scale: number;
}

/** The shortest decimal text of a finite number as an integer and a power of ten. */
function toScaled(value: number): ScaledDecimal {
  const match = /^(-?)(\d+)(?:\.(\d+))?(?:e([+-]\d+))?$/.exec(String(value));
  if (!match) throw new Error(`not a finite number: ${value}`);
  const [, sign, whole, fraction = '', exponentText = '0'] = match;
  const exponent = Number(exponentText);
  let digits = BigInt(`${whole}${fraction}`);
  let scale = fraction.length - exponent;
  if (scale < 0) {
    digits *= 10n ** BigInt(-scale);
    scale = 0;
  }
  return { digits: sign ? -digits : digits, scale };
}

function atScale(value: ScaledDecimal, scale: number): bigint {
  return value.digits * 10n ** BigInt(scale - value.scale);
}

/** Whether `value` exceeds `base` by more than `tolerance`, decided exactly. */
export function exceedsBy(value: number, base: number, tolerance: number): boolean {
  if (!Number.isFinite(value) || !Number.isFinite(base)) return value - base > tolerance;
  const a = toScaled(value);
  const b = toScaled(base);
  const t = toScaled(tolerance);
  const scale = Math.max(a.scale, b.scale, t.scale);
  return atScale(a, scale) - atScale(b, scale) > atScale(t, scale);
}

const isFiniteNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);

export function clampAccumulatedDepreciation(cost: number | null | undefined, accumulated: number | null | undefined): ClampResult {
  if (!isFiniteNumber(cost) || !isFiniteNumber(accumulated)) return { adoptedValue: accumulated };
  if (cost > 0 && accumulated > cost && !exceedsBy(accumulated, cost, CLAMP_TOLERANCE)) {
    return {
      adoptedValue: cost,
      adoptedCarryingAmount: 0,
      clampRecord: { sourceValue: accumulated, adoptedValue: cost, reason: 'within shared tolerance' },
    };
  }
  return { adoptedValue: accumulated };
}

export function clampMessage(record: ClampRecord): string {
  return `Accumulated depreciation source value R${String(record.sourceValue)} was adopted as R${String(record.adoptedValue)} within shared tolerance (R0.005).`;
}
