// Every canary of a text found in one pass (an Aho-Corasick automaton over UTF-16 code
// units), where searching for each canary in turn read a large part once per canary.
// A digit-only canary counts only where no digit touches it, one of five characters or
// fewer only where no letter or digit does; longer ones count anywhere.

export interface CanaryPattern {
  /** The text searched for, in the case of the texts it is searched in. */
  text: string;
  /** The canary it stands for: several patterns (a value and its XML-escaped form) can share one. */
  canary: number;
}

export interface CanaryMatcher {
  /** The canaries found in the text, in increasing order. */
  found(text: string): number[];
}

const isDigit = (code: number) => code >= 48 && code <= 57;
const isAlnum = (code: number) => isDigit(code) || /[\p{L}\p{N}]/u.test(String.fromCharCode(code));

type Boundary = 'none' | 'digit' | 'alnum';

/** What may not touch a pattern for it to count. */
export function boundaryOf(text: string): Boundary {
  if (/^\d+$/.test(text)) return 'digit';
  return text.length <= 5 ? 'alnum' : 'none';
}

export function canaryMatcher(patterns: readonly CanaryPattern[]): CanaryMatcher {
  const next: Array<Map<number, number>> = [new Map()];
  const ends: number[][] = [[]];
  for (const [index, { text }] of patterns.entries()) {
    if (text === '') continue;
    let state = 0;
    for (let i = 0; i < text.length; i++) {
      const code = text.charCodeAt(i);
      let to = next[state]!.get(code);
      if (to === undefined) {
        to = next.length;
        next.push(new Map());
        ends.push([]);
        next[state]!.set(code, to);
      }
      state = to;
    }
    ends[state]!.push(index);
  }
  // Failure links, and for each state the nearest state on its failure chain (itself
  // included) where a pattern ends, so a match walks only states that end one.
  const fail = new Int32Array(next.length);
  const output = new Int32Array(next.length).fill(-1);
  const queue: number[] = [];
  for (const child of next[0]!.values()) queue.push(child);
  for (let head = 0; head < queue.length; head++) {
    const state = queue[head]!;
    output[state] = ends[state]!.length > 0 ? state : output[fail[state]!]!;
    for (const [code, child] of next[state]!) {
      let f = fail[state]!;
      while (f !== 0 && !next[f]!.has(code)) f = fail[f]!;
      const target = next[f]!.get(code);
      fail[child] = target !== undefined && target !== child ? target : 0;
      queue.push(child);
    }
  }
  const lengths = patterns.map((p) => p.text.length);
  const boundaries = patterns.map((p) => boundaryOf(p.text));

  return {
    found(text: string): number[] {
      const found = new Set<number>();
      let state = 0;
      for (let i = 0; i < text.length; i++) {
        const code = text.charCodeAt(i);
        let to = next[state]!.get(code);
        while (to === undefined && state !== 0) {
          state = fail[state]!;
          to = next[state]!.get(code);
        }
        state = to ?? 0;
        for (let hit = output[state]!; hit > 0; hit = output[fail[hit]!]!) {
          for (const index of ends[hit]!) {
            const canary = patterns[index]!.canary;
            if (found.has(canary)) continue;
            const boundary = boundaries[index]!;
            if (boundary !== 'none') {
              const touches = boundary === 'digit' ? isDigit : isAlnum;
              const before = i - lengths[index]!;
              if ((before >= 0 && touches(text.charCodeAt(before))) || (i + 1 < text.length && touches(text.charCodeAt(i + 1)))) continue;
            }
            found.add(canary);
          }
        }
      }
      return [...found].sort((a, b) => a - b);
    },
  };
}
