// A picture as RGBA bytes, row by row from the top left: a rendered page, a field crop
// or the isolated ink.

export interface PixelImage {
  data: Uint8ClampedArray;
  width: number;
  height: number;
}

export function blankImage(width: number, height: number, grey = 255): PixelImage {
  const data = new Uint8ClampedArray(width * height * 4).fill(grey);
  return { data, width, height };
}

/** 0.299 R + 0.587 G + 0.114 B of the pixel at byte offset `i`. */
export function luminanceAt(data: Uint8ClampedArray, i: number): number {
  return 0.299 * data[i] + 0.587 * data[i + 1] + 0.114 * data[i + 2];
}

/** SHA-256 of the bytes as 64 lower-case hexadecimal digits, through Web Crypto. */
