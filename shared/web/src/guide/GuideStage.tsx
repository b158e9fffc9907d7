// The zoomable screenshot of a slide with its callout regions and numbered markers.
import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent, type PointerEvent } from 'react';
import { layoutCalloutMarkers } from './calloutLayout.ts';
import type { GuideStageSlide } from './guideContent.ts';
import type { GuideStageManifest } from './guideManifest.ts';
import type { GuideStageOptions } from './stageTexts.ts';
import { clampPan, MAX_ZOOM, MIN_ZOOM, panAfterZoom, panForKey, regionStyle, stepZoom, type Pan } from './stageView.ts';

export interface StageState {
  zoom: number;
  setZoom: (z: number) => void;
  pan: Pan;
  setPan: (p: Pan) => void;
  activeCallout: string;
  setActiveCallout: (id: string) => void;
}

interface Props extends StageState, GuideStageOptions {
  slide: GuideStageSlide;
  altText: string | undefined;
  folder: string;
  manifest: GuideStageManifest | null;
  manifestError: string | null;
  onFullImage?: () => void;
}

type ImageState = 'loading' | 'loaded' | 'failed';

const unavailable = (text: string) => (
  <div role="alert" className="rounded border border-line bg-surface p-4">
    <p className="font-semibold">Screenshot unavailable</p>
    <p>{text}</p>
  </div>
);

export function GuideStage(props: Props) {
  const { slide, manifest, manifestError, zoom, pan, setZoom, setPan } = props;
  const texts = props.texts;
  const entry = manifest?.screenshots.find((s) => s.id === slide.screenshotId);
  const frameRef = useRef<HTMLDivElement>(null);
  const [frame, setFrame] = useState({ width: 0, height: 0 });
  const [imageState, setImageState] = useState<ImageState>('loading');
  const [attempt, setAttempt] = useState(0);
  const drag = useRef<{ pointerId: number; x: number; y: number; pan: Pan } | null>(null);
  const file = entry ? `${props.folder}${entry.appFilename}` : '';

  useEffect(() => {
    setImageState('loading');
    setAttempt(0);
  }, [slide.screenshotId, file]);

  useLayoutEffect(() => {
    const el = frameRef.current;
    if (!el) return;
    const measure = () => setFrame({ width: el.clientWidth, height: el.clientHeight });
    measure();
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(measure);
    observer?.observe(el);
    return () => observer?.disconnect();
  }, [entry]);

  useEffect(() => {
    const clamped = clampPan(pan, zoom, frame);
    if (Math.abs(clamped.x - pan.x) > 0.5 || Math.abs(clamped.y - pan.y) > 0.5) setPan(clamped);
  }, [frame, zoom, pan, setPan]);

  if (!manifest) {
    return manifestError ? unavailable(texts.manifestFailed(manifestError)) : <p role="status">{texts.loadingManifest}</p>;
  }
  if (!entry) {
    return unavailable(texts.missingImage(slide.title));
  }

  const targets = new Map(entry.targets.map((t) => [t.targetId, t]));
  const placed = slide.callouts.filter((c) => targets.has(c.targetId));
  const rails = layoutCalloutMarkers(
    placed.map((c) => ({ key: c.id, placement: c.markerPlacement, target: targets.get(c.targetId) ?? null })),
  );

  const changeZoom = (direction: 1 | -1) => {
    const next = stepZoom(zoom, direction);
    setZoom(next);
    setPan(panAfterZoom(pan, next, frame));
  };

  const onKeyDown = (e: KeyboardEvent) => {
    if (zoom <= 1) return;
    const next = panForKey(e.key, pan);
    if (!next) return;
    e.preventDefault();
    e.stopPropagation();
    setPan(clampPan(next, zoom, frame));
  };

  const onPointerDown = (e: PointerEvent<HTMLDivElement>) => {
    if (zoom <= 1 || (e.target as HTMLElement).closest('[data-callout-marker]')) return;
    drag.current = { pointerId: e.pointerId, x: e.clientX, y: e.clientY, pan };
    e.currentTarget.setPointerCapture?.(e.pointerId);
  };
  const onPointerMove = (e: PointerEvent<HTMLDivElement>) => {
    const d = drag.current;
    if (!d || d.pointerId !== e.pointerId) return;
    setPan(clampPan({ x: d.pan.x + e.clientX - d.x, y: d.pan.y + e.clientY - d.y }, zoom, frame));
  };
  const endDrag = (e: PointerEvent<HTMLDivElement>) => {
    if (drag.current?.pointerId !== e.pointerId) return;
    drag.current = null;
    e.currentTarget.releasePointerCapture?.(e.pointerId);
  };

  return (
    <div className="flex flex-col gap-2">
      <div className="flex items-center gap-2 text-sm">
        <button
          type="button"
          aria-label="Zoom out"
          disabled={props.boundedZoomButtons && zoom <= MIN_ZOOM}
          onClick={() => changeZoom(-1)}
          className="rounded border border-line px-2 disabled:opacity-50"
        >
          −
        </button>
        <span data-testid="guide-zoom" aria-label={texts.zoomLabel}>
          {Math.round(zoom * 100)}%
        </span>
        <button
          type="button"
          aria-label="Zoom in"
          disabled={props.boundedZoomButtons && zoom >= MAX_ZOOM}
          onClick={() => changeZoom(1)}
          className="rounded border border-line px-2 disabled:opacity-50"
        >
          +
        </button>
        <button type="button" onClick={() => { setZoom(1); setPan({ x: 0, y: 0 }); }} className="rounded border border-line px-2">
          Reset zoom
        </button>
        {props.onFullImage && (
          <button type="button" onClick={props.onFullImage} className="ml-auto rounded border border-line px-2">
            Full image
          </button>
        )}
      </div>
      <div
        tabIndex={0}
        role="group"
        aria-label={texts.stageLabel}
        data-testid="guide-stage"
        className="relative w-full overflow-hidden rounded border border-line bg-surface"
        style={{ aspectRatio: `${entry.appWidth} / ${entry.appHeight}`, cursor: zoom > 1 ? 'grab' : 'default', touchAction: zoom > 1 ? 'none' : 'auto' }}
        onKeyDown={onKeyDown}
        onPointerDown={onPointerDown}
        onPointerMove={onPointerMove}
        onPointerUp={endDrag}
        onPointerCancel={endDrag}
      >
        <div ref={frameRef} className="absolute" style={{ left: '2rem', right: '2rem', top: 18, bottom: 18 }}>
          <div
            data-testid="guide-image-layer"
            className="absolute inset-0"
            style={{ transform: `translate(${pan.x}px, ${pan.y}px) scale(${zoom})`, transformOrigin: 'center', willChange: 'transform' }}
          >
            <img
              key={`${file}#${attempt}`}
              src={file}
              width={entry.appWidth}
              height={entry.appHeight}
              alt={props.altText ?? `${slide.title} guide screenshot`}
              decoding="async"
              draggable={false}
              className="h-full w-full object-contain"
              onLoad={() => setImageState('loaded')}
              onError={() => setImageState('failed')}
            />
          </div>
          {placed.map((c) => (
            <div
              key={c.id}
              aria-hidden="true"
              className="pointer-events-none absolute"
              style={{
                ...regionStyle(targets.get(c.targetId)!, zoom, pan),
                border: '1px solid',
                borderRadius: 2,
                borderColor: c.id === props.activeCallout ? 'rgb(var(--signal-deep, 180 83 9) / 0.7)' : 'transparent',
                background: c.id === props.activeCallout ? 'color-mix(in srgb, currentColor 5%, transparent)' : 'transparent',
                visibility: c.id === props.activeCallout ? 'visible' : 'hidden',
              }}
            />
          ))}
        </div>
        {/* Bands over the margins so markers can stand beside a zoomed image. */}
        <div aria-hidden="true" className="pointer-events-none absolute inset-x-0 top-0 bg-surface" style={{ height: 18 }} />
        <div aria-hidden="true" className="pointer-events-none absolute inset-x-0 bottom-0 bg-surface" style={{ height: 18 }} />
        <div aria-hidden="true" className="pointer-events-none absolute inset-y-0 left-0 bg-surface" style={{ width: '2rem' }} />
        <div aria-hidden="true" className="pointer-events-none absolute inset-y-0 right-0 bg-surface" style={{ width: '2rem' }} />
        <div className="pointer-events-none absolute" style={{ left: '2rem', right: '2rem', top: 18, bottom: 18 }}>
          {placed.map((c) => {
            const along = `${(rails.get(c.id) ?? 0.5) * 100}%`;
            const active = c.id === props.activeCallout;
            const style =
              c.markerPlacement === 'top-rail'
                ? { left: along, top: -15, transform: 'translate(-50%, -50%)' }
                : { top: along, left: 'calc(100% + 10px)', transform: 'translate(-50%, -50%)' };
            return (
              <button
                key={c.id}
                type="button"
                data-callout-marker=""
                aria-label={`Callout ${c.number}: ${c.label}`}
                aria-pressed={active}
                onClick={() => props.setActiveCallout(c.id)}
                className="pointer-events-auto absolute flex items-center justify-center rounded-full font-bold text-white"
                style={{
                  ...style,
                  width: '0.75rem',
                  height: '0.75rem',
                  fontSize: 8,
                  outline: '1px solid white',
                  background: active ? 'rgb(180 83 9)' : 'rgb(17 24 39 / 0.8)',
                }}
              >
                {c.number}
              </button>
            );
          })}
        </div>
        {imageState === 'loading' && (
          <div role="status" className="absolute inset-0 flex items-center justify-center bg-surface/80">
            {texts.imageLoading}
          </div>
        )}
        {imageState === 'failed' && (
          <div role="alert" className="absolute inset-0 flex flex-col items-center justify-center gap-2 bg-surface">
            <p>{texts.imageFailed}</p>
            <button type="button" className="rounded border border-line px-2" onClick={() => { setImageState('loading'); setAttempt((a) => a + 1); }}>
              Try again
            </button>
          </div>
        )}
      </div>
      <p className="text-xs text-muted">{texts.footnote(entry.appWidth, entry.appHeight)}</p>
    </div>
  );
}
