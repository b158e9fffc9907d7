// The corpus draws its names from the shared seeded generator.
export { seededRandom } from '@tolvar/web/seededRandom.ts';

export function picker(random: () => number) {
  return <T>(items: readonly T[]): T => items[Math.floor(random() * items.length)]!;
}
