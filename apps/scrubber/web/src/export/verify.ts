// The independent search of an output for approved original values (canaries): the
// written bytes opened with JSZip, every part searched as raw text, XML-escaped, and
// with the runs of each shared string, inline string and comment joined (tags part
// the runs of a value split across formatting).
import JSZip from 'jszip';
import type { MappingVault } from '../vault/mappingVault.ts';
import { activeEntries } from '../vault/vaultStats.ts';

export interface VerificationFinding {
  file: string;
  location: string;
}

export interface VerificationResult {
  verified: boolean;
  outputsChecked: number;
  canariesChecked: number;
  findings: VerificationFinding[];
}

/** The trimmed variants of every active entry, each once, longest first. */
export function exportCanaries(vault: MappingVault): string[] {
  const seen = new Set<string>();
  for (const entry of activeEntries(vault)) {
    for (const raw of entry.variants) {
      const variant = raw.trim();
      if (variant !== '') seen.add(variant);
    }
  }
  return [...seen].sort((a, b) => b.length - a.length);
}

const isDigit = (c: string | undefined) => c !== undefined && c >= '0' && c <= '9';
const isAlnum = (c: string | undefined) => c !== undefined && /[\p{L}\p{N}]/u.test(c);

/**
 * Whether the canary stands in the text (both already in lower case). A digit-only
 * canary counts only where no digit touches it, one of five characters or fewer only
 * where no letter or digit does: short values otherwise turn up inside markup and
 * inside longer numbers that were rightly kept.
 */
export function containsCanary(haystack: string, canary: string): boolean {
  const digitsOnly = /^\d+$/.test(canary);
  const short = canary.length <= 5;
  if (!digitsOnly && !short) return haystack.includes(canary);
  const touches = digitsOnly ? isDigit : isAlnum;
  let at = haystack.indexOf(canary);
  while (at >= 0) {
    if (!touches(haystack[at - 1]) && !touches(haystack[at + canary.length])) return true;
    at = haystack.indexOf(canary, at + 1);
  }
  return false;
}

const xmlEscape = (text: string) =>
  text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;').replace(/'/g, '&apos;');

const xmlUnescape = (text: string) =>
  text
    .replace(/&#x([0-9a-f]+);/gi, (_, hex: string) => String.fromCodePoint(parseInt(hex, 16)))
    .replace(/&#(\d+);/g, (_, dec: string) => String.fromCodePoint(parseInt(dec, 10)))
    .replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>')
    .replace(/&quot;/g, '"')
    .replace(/&apos;/g, "'")
    .replace(/&amp;/g, '&');

/** The text of each shared string, inline string and comment with its runs joined and entities decoded. */
export function joinedTexts(xml: string): string[] {
  const texts: string[] = [];
  for (const element of xml.matchAll(/<(si|is|comment)\b[^>]*>([\s\S]*?)<\/\1>/g)) {
    const runs = [...element[2]!.matchAll(/<t\b[^>]*>([\s\S]*?)<\/t>/g)].map((t) => t[1]!);
    if (runs.length > 1) texts.push(xmlUnescape(runs.join('')));
  }
  return texts;
}

function searchText(file: string, location: string, text: string, canaries: readonly string[], findings: VerificationFinding[]): void {
  const lower = text.toLocaleLowerCase();
  for (const canary of canaries) {
    const plain = canary.toLocaleLowerCase();
    const escaped = xmlEscape(canary).toLocaleLowerCase();
    if (containsCanary(lower, plain) || (escaped !== plain && containsCanary(lower, escaped))) findings.push({ file, location });
  }
}

export function verifyText(_format: string, file: string, text: string, canaries: readonly string[]): VerificationResult {
  const findings: VerificationFinding[] = [];
  const lower = text.toLocaleLowerCase();
  for (const canary of canaries) {
    if (containsCanary(lower, canary.toLocaleLowerCase())) findings.push({ file, location: 'generated text' });
  }
  return { verified: findings.length === 0, outputsChecked: 1, canariesChecked: canaries.length, findings };
}

export async function verifyXlsx(file: string, bytes: Uint8Array, canaries: readonly string[]): Promise<VerificationResult> {
  let zip: JSZip;
  try {
    zip = await JSZip.loadAsync(bytes);
  } catch {
    throw new Error(`${file}: independent verification could not open the generated XLSX.`);
  }
  const findings: VerificationFinding[] = [];
  // Every part, whatever its name ends in: a value can be carried through in any of them.
  for (const entry of Object.values(zip.files)) {
    if (entry.dir) continue;
    let text: string;
    try {
      text = await entry.async('string');
    } catch {
      throw new Error(`${file}: independent verification could not read XLSX part ${entry.name}.`);
    }
    const before = findings.length;
    searchText(file, entry.name, text, canaries, findings);
    if (findings.length === before) {
      const joined = joinedTexts(text).join('\n');
      if (joined !== '') {
        const lower = joined.toLocaleLowerCase();
        for (const canary of canaries) {
          if (containsCanary(lower, canary.toLocaleLowerCase())) findings.push({ file, location: entry.name });
        }
      }
    }
  }
  return { verified: findings.length === 0, outputsChecked: 1, canariesChecked: canaries.length, findings };
}

export function combineResults(results: readonly VerificationResult[]): VerificationResult {
  const findings = results.flatMap((r) => r.findings);
  return {
    verified: findings.length === 0 && results.every((r) => r.verified),
    outputsChecked: results.reduce((sum, r) => sum + r.outputsChecked, 0),
    canariesChecked: results.reduce((max, r) => Math.max(max, r.canariesChecked), 0),
    findings,
  };
}

/** Throws the run's failure unless the combined result is verified. */
export function requireVerified(result: VerificationResult): void {
  if (result.verified) return;
  const list = result.findings
    .slice(0, 8)
    .map((f) => `${f.file} · ${f.location}`)
    .join('; ');
  throw new Error(
    `Independent export verification failed: ${result.findings.length} residual known value(s) were found (${list}). No sanitized-success status was recorded.`,
  );
}
