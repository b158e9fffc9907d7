// The retained company files the store benchmarks read back: one file of each size in
// the company's evidence folder, every byte i holding i * 31 mod 251 (so a reader can
// check any byte it got), written before the program reads them.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

export const RETAINED_MIB = [25, 60, 100];
// A retained file may hold at most 60 MiB; the 100 MiB file is there to be refused.
export const RETAINED_LIMIT_BYTES = 62_914_560;

const PERIOD = Buffer.from(Array.from({ length: 251 }, (_, i) => (i * 31) % 251));

export const retainedPath = (mib) => `evidence/bench-${mib}-mib.pdf`;

export function plantRetainedFiles(companyDir) {
  mkdirSync(join(companyDir, 'evidence'), { recursive: true });
  for (const mib of RETAINED_MIB) writeFileSync(join(companyDir, retainedPath(mib)), Buffer.alloc(mib * 1048576, PERIOD));
}

// The byte i of a planted file.
export const plantedByte = (i) => (i * 31) % 251;
