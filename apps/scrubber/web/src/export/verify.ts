// The independent search of an output for approved original values (canaries): the
// written bytes opened with JSZip, every part searched as raw text, XML-escaped, and
// with the runs of each shared string, inline string and comment joined (tags part
// the runs of a value split across formatting).
import JSZip from 'jszip';
import type { MappingVault } from '../vault/mappingVault.ts';
import { canaryMatcher } from './canaryMatcher.ts';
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

/**
 * The canaries searched for, in lower case: in generated text as they are; in a
 * package part also XML-escaped (a finding per canary either way).
 */
function matchers(canaries: readonly string[]) {
  const plain = canaries.map((canary, index) => ({ text: canary.toLocaleLowerCase(), canary: index }));
  const escaped = canaries
    .map((canary, index) => ({ text: xmlEscape(canary).toLocaleLowerCase(), canary: index }))
    .filter((pattern) => pattern.text !== plain[pattern.canary]!.text);
  return { plain: canaryMatcher(plain), withEscaped: canaryMatcher([...plain, ...escaped]) };
}

export function verifyText(_format: string, file: string, text: string, canaries: readonly string[]): VerificationResult {
  const findings = matchers(canaries)
    .plain.found(text.toLocaleLowerCase())
    .map(() => ({ file, location: 'generated text' }));
  return { verified: findings.length === 0, outputsChecked: 1, canariesChecked: canaries.length, findings };
}

export async function verifyXlsx(file: string, bytes: Uint8Array, canaries: readonly string[]): Promise<VerificationResult> {
  let zip: JSZip;
  try {
    zip = await JSZip.loadAsync(bytes);
  } catch {
    throw new Error(`${file}: independent verification could not open the generated XLSX.`);
  }
  const { plain, withEscaped } = matchers(canaries);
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
    let found = withEscaped.found(text.toLocaleLowerCase());
    if (found.length === 0) {
      const joined = joinedTexts(text).join('\n');
      if (joined !== '') found = plain.found(joined.toLocaleLowerCase());
    }
    for (const _ of found) findings.push({ file, location: entry.name });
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
