import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { builtCss, classesIn, sharedClassesMissing } from '../lib/builtStyles';

const REVIEW = resolve(__dirname, '../../apps/vatdesk/web/src/review');

/** The page's own class names a component's source writes: every "vat-…" word in it. */
function vatClassesOf(file: string): string[] {
  return [...new Set(readFileSync(file, 'utf8').match(/(?<![\w-])vat-[a-z0-9]+(?:-{1,2}[a-z0-9]+)*/g) ?? [])].sort();
}

describe("vatdesk's built style sheet", () => {
  it('holds every class of the shared components the page uses', async () => {
    expect(await sharedClassesMissing('vatdesk')).toEqual([]);
  });

  it.each(['Vat201ValuesPanel.tsx', 'Vat201ImportReviewPanel.tsx'])('has a rule for every class %s uses', (file) => {
    const built = classesIn(builtCss('vatdesk'));
    const used = vatClassesOf(join(REVIEW, file));
    expect(used.length).toBeGreaterThan(0);
    expect(used.filter((name) => !built.has(name))).toEqual([]);
  });
});
