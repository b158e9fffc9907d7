import { useRef } from 'react';

/**
 * A number that goes up whenever any of the values changes by identity. The workbook
 * store replaces only the records along an edited path, so a new reference is a changed
 * input and an unchanged one needs no deep comparison.
 */
export function useChangeCount(values: readonly unknown[]): number {
  const seen = useRef<{ values: readonly unknown[]; count: number }>({ values, count: 0 });
  if (values.length !== seen.current.values.length || values.some((value, index) => !Object.is(value, seen.current.values[index]))) {
    seen.current = { values, count: seen.current.count + 1 };
  }
  return seen.current.count;
}
