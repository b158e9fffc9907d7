import { existsSync } from 'node:fs';
import { isAbsolute } from 'node:path';
import type { Alias } from 'vite';
import { describe, expect, it } from 'vitest';
import { handwritingModelConfig } from '../../../handwritingModelFiles.ts';

// The alias is applied as the build's resolver applies it: the first entry whose pattern
// matches rewrites the specifier with String.replace.
function resolved(specifier: string): string | null {
  const aliases = handwritingModelConfig().resolve!.alias as Alias[];
  const hit = aliases.find((a) => (typeof a.find === 'string' ? specifier === a.find || specifier.startsWith(`${a.find}/`) : a.find.test(specifier)));
  return hit ? specifier.replace(hit.find, hit.replacement) : null;
}

describe("the runtime's loader and binary as build files", () => {
  it.each([
    ['onnxruntime-web/ort-wasm-simd-threaded.mjs?url', 'ort-wasm-simd-threaded.mjs', '?url'],
    ['onnxruntime-web/ort-wasm-simd-threaded.wasm?url', 'ort-wasm-simd-threaded.wasm', '?url'],
    ['onnxruntime-web/ort-wasm-simd-threaded.wasm', 'ort-wasm-simd-threaded.wasm', ''],
  ])('%s names the installed file, its query kept', (specifier, file, query) => {
    const path = resolved(specifier)!;
    expect(path.endsWith(`/${file}${query}`)).toBe(true);
    const onDisk = path.slice(0, path.length - query.length);
    expect(isAbsolute(onDisk) && existsSync(onDisk)).toBe(true);
  });

  it('leaves the package and its other files to the package', () => {
    expect(resolved('onnxruntime-web')).toBeNull();
    expect(resolved('onnxruntime-web/wasm')).toBeNull();
  });
});
