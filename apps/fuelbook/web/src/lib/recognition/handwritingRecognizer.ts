// What page recognition asks of a handwriting recognizer, the recognizer that reads
// nothing (for crops only), and how a recognition failure is worded for the user.
import type { CharClass } from './fieldParsers.ts';
import type { PixelImage } from './pixelImage.ts';

export interface RecognitionCrop {
  key: string;
  charClass?: CharClass;
  image: PixelImage;
}

export interface RecognitionReading {
  key: string;
  rawText: string;
  modelConfidence: number;
}

export interface RecognitionReply {
  results: RecognitionReading[];
  modelLoadMs: number;
  inferenceMs: number;
}

export interface HandwritingRecognizer {
  recognize(crops: RecognitionCrop[], signal?: AbortSignal): Promise<RecognitionReply>;
  dispose(): void;
}

export const CANCELLED_MESSAGE = 'Handwriting recognition was cancelled.';

export function cancellationError(): Error {
  return new DOMException(CANCELLED_MESSAGE, 'AbortError');
}

export function isCancellationError(error: unknown): boolean {
  return error instanceof Error && (error.name === 'AbortError' || error.message === CANCELLED_MESSAGE || error.message === 'Recognition was cancelled.');
}

/** Reads nothing: for crop previews where no recognition is wanted. */
export const nullRecognizer: HandwritingRecognizer = {
  recognize: async () => ({ results: [], modelLoadMs: 0, inferenceMs: 0 }),
  dispose: () => undefined,
};

const UNAVAILABLE = [
  'no available backend', 'importing a module script', 'failed to fetch dynamically imported module', 'webassembly',
  'recognition worker stopped', 'does not provide a local recognition worker',
];

/** The sentence the user sees when recognition failed. */
export function recognitionFailureText(message?: string | null): string {
  if (!message) return 'Local handwriting recognition failed, so no field suggestions were prepared.';
  const lower = message.toLowerCase();
  if (UNAVAILABLE.some((s) => lower.includes(s))) {
    return `Local handwriting reading is unavailable on this computer, so no field suggestions were prepared. (Technical detail: ${message}).`;
  }
  return /[.!?]$/.test(message) ? message : `${message}.`;
}
