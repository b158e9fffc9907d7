// The drawings of the "ready" mark (LoadingIndicator.tsx), with the animation library
// they move by: fourteen drawings, each painting in the current text colour. With the
// system's reduced-motion setting only opacity pulses and the text frames step 2.5 times
// slower. A drawing moves only for a few seconds after its window was shown or given the
// keyboard (useDecorationRun) and otherwise rests in its still pose.
import { motion, useReducedMotion, type Transition } from 'framer-motion';
import { useEffect, useState, type ReactElement } from 'react';
import { useDecorationRun } from './decorationRun.ts';
import { asciiFrames, morphOutline, type MorphShape } from './loaderVariant.ts';

const EASED = [0.4, 0, 0.2, 1] as const;

interface DrawingProps {
  s: number;
  t: number;
  reduced: boolean;
  // Animating now; at rest the drawing holds its still pose.
  moving: boolean;
}

type Keyframes = Record<string, readonly number[] | readonly string[]>;

// How a drawing glides back to its still pose when it stops moving.
const SETTLE: Transition = { duration: 0.4, ease: EASED };

// The still pose of a drawing's keyframes: opacity and scale at their fullest, so the
// mark reads clearly at rest, every other value at its last keyframe (where a cycle ends).
function restOf(keyframes: Keyframes): Record<string, number | string> {
  const rest: Record<string, number | string> = {};
  for (const [key, frames] of Object.entries(keyframes)) {
    rest[key] = key === 'opacity' || key.startsWith('scale') ? Math.max(...(frames as number[])) : frames[frames.length - 1]!;
  }
  return rest;
}

// The keyframes repeated for as long as `moving`, else the still pose.
function cycle(keyframes: Keyframes, transition: Transition, moving: boolean) {
  return moving
    ? { animate: keyframes as Record<string, number[] | string[]>, transition: { ...transition, repeat: Infinity } }
    : { animate: restOf(keyframes), transition: SETTLE };
}

function pulse(from: number, to: number, duration: number, moving: boolean) {
  return cycle({ opacity: [from, to, from] }, { duration, ease: EASED }, moving);
}

function turn(t: number, moving: boolean) {
  return cycle({ rotate: [0, 360] }, { duration: t, ease: 'linear' }, moving);
}

const dotStyle = (d: number) => ({
  width: d,
  height: d,
  borderRadius: '50%',
  background: 'currentColor',
  display: 'block' as const,
});

function Spinner({ s, t, reduced, moving }: DrawingProps) {
  const w = Math.max(2, 0.09 * s);
  const r = (s - w) / 2;
  const c = s / 2;
  const motionProps = reduced ? pulse(1, 0.4, 1.4, moving) : turn(t, moving);
  return (
    <motion.svg width={s} height={s} viewBox={`0 0 ${s} ${s}`} aria-hidden="true" {...motionProps}>
      <circle cx={c} cy={c} r={r} fill="none" stroke="currentColor" strokeOpacity={0.2} strokeWidth={w} />
      <path d={`M ${c} ${c - r} A ${r} ${r} 0 0 1 ${c + r} ${c}`} fill="none" stroke="currentColor" strokeWidth={w} strokeLinecap="round" />
    </motion.svg>
  );
}

function Dots({ s, t, reduced, moving }: DrawingProps) {
  const d = 0.24 * s;
  return (
    <span aria-hidden="true" style={{ display: 'flex', alignItems: 'center', gap: 0.14 * s, height: s }}>
      {[0, 1, 2].map((i) =>
        reduced ? (
          <motion.span key={i} style={dotStyle(d)} {...pulse(0.4, 1, t, moving)} />
        ) : (
          <motion.span
            key={i}
            style={dotStyle(d)}
            {...cycle({ y: [0, -0.3 * s, 0], opacity: [0.5, 1, 0.5] }, { duration: t, ease: EASED, delay: i * 0.16 * t }, moving)}
          />
        ),
      )}
    </span>
  );
}

function Bars({ s, t, reduced, moving }: DrawingProps) {
  return (
    <span aria-hidden="true" style={{ display: 'flex', alignItems: 'flex-end', gap: 0.1 * s, height: s }}>
      {[0, 1, 2, 3].map((i) => (
        <motion.span
          key={i}
          style={{ width: 0.16 * s, height: s, borderRadius: 0.08 * s, background: 'currentColor', originY: 1, display: 'block' }}
          {...(reduced
            ? pulse(0.4, 1, t, moving)
            : cycle({ scaleY: [0.3, 1, 0.3] }, { duration: t, ease: EASED, delay: i * 0.12 * t }, moving))}
        />
      ))}
    </span>
  );
}

function DotMatrix({ s, t, reduced, moving }: DrawingProps) {
  const gap = 0.14 * s;
  const cell = (s - 0.28 * s) / 3;
  const cells: ReactElement[] = [];
  for (let r = 0; r < 3; r++) {
    for (let c = 0; c < 3; c++) {
      cells.push(
        <motion.span
          key={`${r}-${c}`}
          style={dotStyle(cell)}
          {...(reduced
            ? pulse(0.3, 1, t, moving)
            : cycle({ opacity: [0.2, 1, 0.2], scale: [0.7, 1, 0.7] }, { duration: t, ease: EASED, delay: ((c + r) / 4) * t }, moving))}
        />,
      );
    }
  }
  return (
    <span aria-hidden="true" style={{ display: 'grid', gridTemplateColumns: `repeat(3, ${cell}px)`, gap, width: s, height: s }}>
      {cells}
    </span>
  );
}

const DITHER_ORDER = [0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5];

function Dither({ s, t, reduced, moving }: DrawingProps) {
  const g = Math.max(1, 0.05 * s);
  const cell = (s - 3 * g) / 4;
  return (
    <span aria-hidden="true" style={{ display: 'grid', gridTemplateColumns: `repeat(4, ${cell}px)`, gap: g, width: s, height: s }}>
      {DITHER_ORDER.map((order, k) => (
        <motion.span
          key={k}
          style={{ width: cell, height: cell, background: 'currentColor', display: 'block' }}
          {...(reduced
            ? pulse(0.3, 1, t, moving)
            : cycle({ opacity: [0.1, 1, 0.1] }, { duration: t, ease: EASED, delay: (order / 16) * t }, moving))}
        />
      ))}
    </span>
  );
}

const MORPH_SEQUENCE: MorphShape[] = ['circle', 'circle', 'square', 'square', 'triangle', 'triangle', 'hexagon', 'hexagon', 'diamond', 'diamond', 'circle'];

function Morph({ s, t, reduced, moving }: DrawingProps) {
  if (reduced) {
    return (
      <motion.svg width={s} height={s} viewBox="0 0 100 100" aria-hidden="true" {...pulse(1, 0.4, 1.4, moving)}>
        <polygon points={morphOutline('circle')} fill="currentColor" />
      </motion.svg>
    );
  }
  return (
    <svg width={s} height={s} viewBox="0 0 100 100" aria-hidden="true">
      {/* The outline starts as the first shape: without a starting value the first
          frame is drawn from an absent attribute and the browser reports the
          polygon's points as "undefined". */}
      <motion.polygon
        fill="currentColor"
        points={morphOutline(MORPH_SEQUENCE[0]!)}
        initial={{ points: morphOutline(MORPH_SEQUENCE[0]!) }}
        style={{ originX: '50px', originY: '50px' }}
        {...cycle(
          {
            points: MORPH_SEQUENCE.map(morphOutline),
            rotate: [0, 0, 72, 72, 144, 144, 216, 216, 288, 288, 360],
            scale: [1, 1, 0.88, 0.88, 1, 1, 0.88, 0.88, 1, 1, 1],
          },
          { duration: 5 * t, ease: EASED },
          moving,
        )}
      />
    </svg>
  );
}

function Comet({ s, t, reduced, moving }: DrawingProps) {
  const radius = s / 2 - 0.1 * s;
  const motionProps = reduced ? pulse(1, 0.4, 1.4, moving) : turn(t, moving);
  return (
    <motion.span aria-hidden="true" style={{ position: 'relative', display: 'block', width: s, height: s }} {...motionProps}>
      {[0, 1, 2, 3, 4, 5].map((k) => {
        const d = 0.2 * s * (1 - 0.13 * k);
        const angle = ((-90 - 15 * k) * Math.PI) / 180;
        return (
          <span
            key={k}
            style={{
              ...dotStyle(d),
              position: 'absolute',
              opacity: 1 - 0.16 * k,
              left: s / 2 + radius * Math.cos(angle) - d / 2,
              top: s / 2 + radius * Math.sin(angle) - d / 2,
            }}
          />
        );
      })}
    </motion.span>
  );
}

function Metaballs({ s, t, reduced, moving }: DrawingProps) {
  const filterId = 'tolvar-loader-metaballs';
  const body = (
    <>
      <defs>
        <filter id={filterId}>
          <feGaussianBlur in="SourceGraphic" stdDeviation="5" result="blur" />
          <feColorMatrix in="blur" mode="matrix" values="1 0 0 0 0  0 1 0 0 0  0 0 1 0 0  0 0 0 20 -8" />
        </filter>
      </defs>
      <g filter={`url(#${filterId})`} fill="currentColor">
        {reduced ? (
          <>
            <circle cx={40} cy={50} r={15} />
            <circle cx={60} cy={50} r={15} />
          </>
        ) : (
          <>
            <motion.circle cy={50} r={15} {...cycle({ cx: [30, 70, 30] }, { duration: 1.6 * t, ease: EASED }, moving)} />
            <motion.circle cy={50} r={15} {...cycle({ cx: [70, 30, 70] }, { duration: 1.6 * t, ease: EASED }, moving)} />
          </>
        )}
      </g>
    </>
  );
  return reduced ? (
    <motion.svg width={s} height={s} viewBox="0 0 100 100" aria-hidden="true" {...pulse(0.4, 1, t, moving)}>
      {body}
    </motion.svg>
  ) : (
    <svg width={s} height={s} viewBox="0 0 100 100" aria-hidden="true">
      {body}
    </svg>
  );
}

function Newton({ s, t, reduced, moving }: DrawingProps) {
  const d = 0.2 * s;
  const swing = 0.22 * s;
  return (
    <span aria-hidden="true" style={{ display: 'flex', alignItems: 'center', height: s }}>
      {[0, 1, 2, 3, 4].map((i) => {
        if (reduced || (i > 0 && i < 4)) return <span key={i} style={dotStyle(d)} />;
        const first = i === 0;
        return (
          <motion.span
            key={i}
            style={dotStyle(d)}
            {...cycle(
              { x: first ? [0, -swing, 0, 0] : [0, 0, swing, 0] },
              { duration: 1.5 * t, ease: EASED, times: first ? [0, 0.28, 0.5, 1] : [0, 0.5, 0.78, 1] },
              moving,
            )}
          />
        );
      })}
    </span>
  );
}

function Helix({ s, t, reduced, moving }: DrawingProps) {
  const d = 0.14 * s;
  const a = 0.32 * s;
  return (
    <span aria-hidden="true" style={{ position: 'relative', display: 'block', width: s, height: s }}>
      {[0, 1, 2, 3, 4, 5, 6].map((j) => {
        const top = (j / 6) * (s - d);
        const place = { ...dotStyle(d), position: 'absolute' as const, top, left: s / 2 - d / 2 };
        if (reduced) {
          return (
            <motion.span key={j} style={{ position: 'absolute', inset: 0 }} {...pulse(0.4, 1, t, moving)}>
              <span style={{ ...place, transform: `translateX(${a}px)` }} />
              <span style={{ ...place, transform: `translateX(${-a}px)`, opacity: 0.45 }} />
            </motion.span>
          );
        }
        const timing = { duration: t, ease: EASED, delay: (j / 7) * t };
        return (
          <span key={j}>
            <motion.span style={place} {...cycle({ x: [a, -a, a], scale: [1, 0.5, 1], opacity: [1, 0.45, 1] }, timing, moving)} />
            <motion.span style={place} {...cycle({ x: [-a, a, -a], scale: [0.5, 1, 0.5], opacity: [0.45, 1, 0.45] }, timing, moving)} />
          </span>
        );
      })}
    </span>
  );
}

function AsciiFrames({ s, t, reduced, moving, frames }: DrawingProps & { frames: readonly string[] }) {
  const [index, setIndex] = useState(0);
  useEffect(() => {
    setIndex(0);
    if (!moving) return;
    const step = ((reduced ? 2.5 : 1) * t * 1000) / frames.length;
    const timer = window.setInterval(() => setIndex((i) => (i + 1) % frames.length), step);
    return () => window.clearInterval(timer);
  }, [t, reduced, moving, frames]);
  return (
    <span
      aria-hidden="true"
      data-frame={index}
      style={{
        fontFamily: 'ui-monospace,SFMono-Regular,Menlo,Monaco,Consolas,Liberation Mono,Courier New,monospace',
        fontSize: s,
        lineHeight: 1,
        fontVariantNumeric: 'tabular-nums',
      }}
    >
      {frames[index]}
    </span>
  );
}

function Drawing({ variant, ...props }: DrawingProps & { variant: string }) {
  switch (variant) {
    case 'spinner':
      return <Spinner {...props} />;
    case 'dots':
      return <Dots {...props} />;
    case 'bars':
      return <Bars {...props} />;
    case 'dot-matrix':
      return <DotMatrix {...props} />;
    case 'dither':
      return <Dither {...props} />;
    case 'morph':
      return <Morph {...props} />;
    case 'comet':
      return <Comet {...props} />;
    case 'metaballs':
      return <Metaballs {...props} />;
    case 'newton':
      return <Newton {...props} />;
    case 'helix':
      return <Helix {...props} />;
    default: {
      const frames = asciiFrames[variant];
      return frames ? <AsciiFrames {...props} frames={frames} /> : null;
    }
  }
}

export interface LoadingDrawingProps {
  variant: string;
  size: number;
  speed: number;
}

export function LoadingDrawing({ variant, size, speed }: LoadingDrawingProps) {
  // Read once at mount, as the drawings are chosen for the life of the element.
  const prefersReduced = useReducedMotion();
  const [reduced] = useState(() => prefersReduced === true);
  const moving = useDecorationRun();
  return <Drawing variant={variant} s={size} t={speed} reduced={reduced} moving={moving} />;
}
