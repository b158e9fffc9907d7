// Text items grouped into printed lines: top to bottom, an item joining the line whose
// first item lies within two points of it, each line left to right.
import { normaliseStatementSpaces } from './printed.ts';
import type { VatsaTextItem } from './types.ts';

export const LINE_TOLERANCE = 2;

export interface TextLine {
  y: number;
  items: VatsaTextItem[];
  text: string;
}

const byXThenIndex = (a: VatsaTextItem, b: VatsaTextItem) => a.x - b.x || a.extractionIndex - b.extractionIndex;

export function joinedText(items: readonly VatsaTextItem[], separator = ' '): string {
  return normaliseStatementSpaces(items.map((item) => item.rawText).join(separator));
}

export function groupTextLines(items: readonly VatsaTextItem[]): TextLine[] {
  const kept = items
    .filter((item) => item.rawText.trim() !== '')
    .sort((a, b) => b.y - a.y || a.x - b.x || a.extractionIndex - b.extractionIndex);
  const lines: TextLine[] = [];
  let current: TextLine | null = null;
  for (const item of kept) {
    if (current && Math.abs(current.y - item.y) <= LINE_TOLERANCE) current.items.push(item);
    else {
      current = { y: item.y, items: [item], text: '' };
      lines.push(current);
    }
  }
  for (const line of lines) {
    line.items.sort(byXThenIndex);
    line.text = joinedText(line.items);
  }
  return lines;
}

/** The page's line texts joined with line breaks, empty lines left out. */
export function pageLineText(items: readonly VatsaTextItem[]): string {
  return groupTextLines(items)
    .map((line) => line.text)
    .filter((text) => text !== '')
    .join('\n');
}

/** The items in the library's order, joined with one blank. */
export function extractionText(items: readonly VatsaTextItem[]): string {
  return joinedText([...items].sort((a, b) => a.extractionIndex - b.extractionIndex));
}
