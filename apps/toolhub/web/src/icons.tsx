// Tile icons: 48-unit line drawings shown at 44 px, ink strokes
// 2.25 units wide with round ends, plus one filled accent (class th-accent, drawn at
// 85 % opacity and at full opacity while the card is hovered).
import type { ReactNode } from 'react';
import type { ToolTile } from './tools.ts';

const GREEN = 'var(--green)';
const BLUE = 'var(--blue)';

function Frame({ children }: { children: ReactNode }) {
  return (
    <svg
      className="th-icon"
      viewBox="0 0 48 48"
      width="44"
      height="44"
      fill="none"
      stroke="var(--ink)"
      strokeWidth="2.25"
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      focusable="false"
    >
      {children}
    </svg>
  );
}

function AssetIcon() {
  return (
    <Frame>
      <path d="M12 7h19l6 6v28H12z" />
      <path d="M18 20h13M18 26h13M18 32h9" />
      <circle className="th-accent" cx="37" cy="9" r="4.5" fill={GREEN} stroke="none" />
    </Frame>
  );
}

function LeaseIcon() {
  return (
    <Frame>
      <rect x="8" y="11" width="30" height="28" rx="3" />
      <path d="M8 19h30M16 7v8M30 7v8" />
      <circle className="th-accent" cx="37" cy="38" r="4.5" fill={BLUE} stroke="none" />
    </Frame>
  );
}

function TaxIcon() {
  return (
    <Frame>
      <path d="M12 7h17l8 8v26H12z" />
      <path d="M29 7v8h8" />
      <path d="M19 34l11-12" />
      <circle cx="20" cy="24" r="2" />
      <circle cx="29" cy="32" r="2" />
      <circle className="th-accent" cx="38" cy="8" r="4.5" fill={GREEN} stroke="none" />
    </Frame>
  );
}

function SanitizerIcon() {
  return (
    <Frame>
      <path d="M6 28c4.5-7 10.5-10.5 18-10.5S37.5 21 42 28c-4.5 7-10.5 10.5-18 10.5S10.5 35 6 28z" />
      <circle cx="24" cy="28" r="5" />
      <path className="th-accent" d="M12 13c7.5-6 16.5-6 24 0" stroke={BLUE} strokeWidth="3" />
    </Frame>
  );
}

function VatIcon() {
  return (
    <Frame>
      <circle cx="24" cy="24" r="8" />
      <path d="M24 16V8M24 32v8M16 24H8M32 24h8" />
      <g fill="var(--ink)" stroke="none">
        <circle cx="24" cy="7" r="2.25" />
        <circle cx="24" cy="41" r="2.25" />
        <circle cx="7" cy="24" r="2.25" />
        <circle cx="41" cy="24" r="2.25" />
      </g>
      <circle className="th-accent" cx="24" cy="24" r="3.5" fill={GREEN} stroke="none" />
    </Frame>
  );
}

const ICONS: Record<ToolTile['id'], () => JSX.Element> = {
  adk: AssetIcon,
  lease: LeaseIcon,
  tax: TaxIcon,
  sanitizer: SanitizerIcon,
  vat: VatIcon,
};

export function ToolIcon({ id }: { id: ToolTile['id'] }) {
  const Icon = ICONS[id];
  return <Icon />;
}

/** The brand mark's alternative drawing is the embedded /brand/tolvar-tools-mark.svg. */
export function Spinner({ className = '' }: { className?: string }) {
  return <span className={`th-spinner ${className}`.trim()} aria-hidden="true" />;
}
