// A workbook is a zip package. Before it is handed to the reader, its parts are
// counted and inflated once with every byte counted, so that a small file that
// inflates to gigabytes is refused before it can exhaust the page's memory. The sizes
// a package declares in its headers are not trusted.
import JSZip from 'jszip';

export const MAX_PACKAGE_PARTS = 10_000;
export const MAX_PACKAGE_BYTES = 512 * 1024 * 1024;

export interface PackageLimits {
  maxParts: number;
  maxBytes: number;
}

export const PACKAGE_LIMITS: PackageLimits = { maxParts: MAX_PACKAGE_PARTS, maxBytes: MAX_PACKAGE_BYTES };

interface JSZipStream {
  on(event: 'data', listener: (chunk: Uint8Array) => void): JSZipStream;
  on(event: 'error', listener: (error: Error) => void): JSZipStream;
  on(event: 'end', listener: () => void): JSZipStream;
  pause(): JSZipStream;
  resume(): JSZipStream;
}

/** Inflates one part chunk by chunk; stops and fails as soon as the running total passes the budget. */
function inflateCounted(part: JSZip.JSZipObject, budget: number): Promise<number> {
  return new Promise((resolve, reject) => {
    let total = 0;
    let stopped = false;
    // internalStream is JSZip's own chunked reader; its typings leave it out.
    const stream = (part as unknown as { internalStream(type: 'uint8array'): JSZipStream }).internalStream('uint8array');
    stream
      .on('data', (chunk: Uint8Array) => {
        if (stopped) return;
        total += chunk.length;
        if (total > budget) {
          stopped = true;
          stream.pause();
          reject(new Error(`The package inflates to more than ${budget} bytes.`));
        }
      })
      .on('error', (error: Error) => {
        if (!stopped) reject(error);
      })
      .on('end', () => {
        if (!stopped) resolve(total);
      })
      .resume();
  });
}

/** The package, opened; fails when it has too many parts or inflates past the byte limit in total. */
export async function checkPackageLimits(bytes: Uint8Array, limits: PackageLimits = PACKAGE_LIMITS): Promise<JSZip> {
  const zip = await JSZip.loadAsync(bytes);
  const parts = Object.values(zip.files).filter((entry) => !entry.dir);
  if (parts.length > limits.maxParts) throw new Error(`The package has ${parts.length} parts; at most ${limits.maxParts} are read.`);
  let total = 0;
  for (const part of parts) total += await inflateCounted(part, limits.maxBytes - total);
  return zip;
}
