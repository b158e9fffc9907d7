// The review's source crops: made on request, one at a time, kept per source for as
// long as the wizard is open, with the latest word on each shown beside its field;
// closing the wizard cancels a reconstruction under way.
import { useEffect, useRef, useState } from 'react';
import { readReturnedSheetPdf } from '../../lib/returnedPdf.ts';
import { cropOutcomeText, cropSourceKey, withCachedCrop, type CropCache } from './cropInspection.ts';
import { reconstructCrop, type CropHost, type CropRequest } from './reconstructCrop.ts';

export interface SourceCrops {
  cache: CropCache;
  /** The source key being reconstructed, if any. */
  loading: string | null;
  /** The latest progress or outcome sentence, for the source it is about. */
  note: { key: string; text: string } | null;
  inspect(request: CropRequest): void;
  cancel(): void;
}

export function useSourceCrops(host?: Partial<CropHost>): SourceCrops {
  const [cache, setCache] = useState<CropCache>(() => new Map());
  const [loading, setLoading] = useState<string | null>(null);
  const [note, setNote] = useState<SourceCrops['note']>(null);
  const controller = useRef<AbortController | null>(null);
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      controller.current?.abort();
    };
  }, []);

  async function inspect(request: CropRequest) {
    if (controller.current) return;
    const key = cropSourceKey(request.source);
    const running = new AbortController();
    controller.current = running;
    setLoading(key);
    const show = (text: string) => {
      if (mounted.current) setNote({ key, text });
    };
    const outcome = await reconstructCrop({ readBytes: readReturnedSheetPdf, progress: show, ...host }, request, running.signal);
    controller.current = null;
    if (!mounted.current) return;
    setLoading(null);
    if (outcome.kind === 'ready') setCache((c) => withCachedCrop(c, request.source, outcome.images));
    show(cropOutcomeText(outcome, request.label));
  }

  return {
    cache,
    loading,
    note,
    inspect: (request) => void inspect(request),
    cancel: () => controller.current?.abort(),
  };
}
