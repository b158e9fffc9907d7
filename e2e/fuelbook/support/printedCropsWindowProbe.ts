// Runs inside fuelbook's real window: printed crops read by the handwriting worker of the
// program's own build (its address handed in by the test), one recognizer for the call.
import type { CharClass } from '../../../apps/fuelbook/web/src/lib/recognition/fieldParsers';
import { createHandwritingRecognizer, WORKER_NAME } from '../../../apps/fuelbook/web/src/lib/recognition/handwritingClient';
import { printedCrop } from './printedCrop';

export async function readPrinted(workerUrl: string, crops: { key: string; text: string; charClass?: CharClass }[]): Promise<string[]> {
  const recognizer = createHandwritingRecognizer(() => new Worker(workerUrl, { type: 'module', name: WORKER_NAME }));
  try {
    const reply = await recognizer.recognize(crops.map((c) => ({ key: c.key, charClass: c.charClass, image: printedCrop(c.text) })));
    return reply.results.map((r) => r.rawText);
  } finally {
    recognizer.dispose();
  }
}
