// Plain-language review cards: one per import review item and one per engine warning,
// each with what is wrong, the values concerned, the area, the corrective action and
// the related evidence. Engine warnings are matched by keywords, first row wins.
import { textOf } from '../engine/amounts.ts';
import type { ImportReviewItem } from '../engine/importReview.ts';
import type { ComputedPeriod } from '../engine/monthly.ts';
import type { ReconItem, Vat201Source, VatClient } from '../store/records.ts';
import { vat201Member } from '../store/vat201Member.ts';
import { vat201BoxLabel, vat201BoxTitle } from '../vat201/boxes.ts';
import { formatLocalDateTime, formatRand } from '../lib/format.ts';
import { formatOverrideValue } from './boxGroups.ts';

type KeywordRow<T> = [keywords: readonly string[], value: T];

function firstMatch<T>(warning: string, rows: ReadonlyArray<KeywordRow<T>>, otherwise: T): T {
  const text = warning.toLowerCase();
  for (const [keywords, value] of rows) if (keywords.some((keyword) => text.includes(keyword))) return value;
  return otherwise;
}

const MISSING_COMPONENT = 'output or input component is missing';

export function reviewWarningTitle(warning: string): string {
  return firstMatch(
    warning,
    [
      [['vat number'], 'VAT number needs review'],
      [[MISSING_COMPONENT], 'VAT201 component source value is missing'],
      [['books output', 'books input'], 'Books VAT control needs review'],
      [['output vat component'], 'Output VAT component difference'],
      [['input vat component'], 'Input VAT component difference'],
      [['unexplained difference'], 'Net VAT difference remains unexplained'],
      [['reconciling item'], 'Reconciling item needs acceptance'],
      [['box 20'], 'VAT201 net VAT needs review'],
    ],
    'Monthly reconciliation review',
  );
}

export function reviewWarningArea(warning: string, period: ComputedPeriod): string {
  const missingAreas = () => {
    const areas: string[] = [];
    if (period.computed.vat201OutputVat === null) areas.push('Output VAT / Box 13');
    if (period.computed.vat201InputVat === null) areas.push('Input VAT / Box 19');
    return areas.join(' and ');
  };
  return firstMatch<() => string>(
    warning,
    [
      [['vat number'], () => 'VAT201 registration details'],
      [[MISSING_COMPONENT], missingAreas],
      [['output'], () => 'Output VAT / Box 13'],
      [['input'], () => 'Input VAT / Box 19'],
      [['box 20', 'unexplained'], () => 'Net VAT / Box 20'],
      [['reconciling item'], () => 'Reconciling items'],
    ],
    () => 'Monthly working paper',
  )();
}

export function reviewWarningAction(warning: string): string {
  return firstMatch(
    warning,
    [
      [['vat number'], 'Compare the source return to the client VAT number. Replace the source if the return belongs to another vendor.'],
      [['books'], 'Correct or complete the books values and classified adjustments in Section B.'],
      [
        [MISSING_COMPONENT],
        'Check the source VAT201 and record only the supported missing Box 13 or Box 19 value, or replace the source. A reconciling item cannot supply a missing declaration value.',
      ],
      [['difference', 'component', 'reconciling'], 'Correct the source or books value, or record and accept a supported reconciling item in Section E.'],
      [['box 20'], 'Check the source VAT201 and record only the value supported by the return.'],
    ],
    'Review the evidence and correct the relevant part of this working paper.',
  );
}

export function reviewWarningValues(warning: string, period: ComputedPeriod, client: Pick<VatClient, 'vatNumber'>, locale?: string) {
  const c = period.computed;
  const r = (value: number | null) => formatRand(value, locale);
  return firstMatch<() => { source: string; current: string }>(
    warning,
    [
      [
        ['vat number'],
        () => ({
          source: textOf(period.vat201?.vatNumber).trim() || 'Blank on active VAT201',
          current: textOf(client.vatNumber).trim() || 'No client VAT number recorded',
        }),
      ],
      [
        [MISSING_COMPONENT],
        () => ({
          source: `Box 13 ${r(c.vat201OutputVat)} · Box 19 ${r(c.vat201InputVat)}`,
          current: `Books output ${r(c.booksOutputVat)} · Books input ${r(c.booksInputVat)}`,
        }),
      ],
      [['output'], () => ({ source: `VAT201 Box 13: ${r(c.vat201OutputVat)}`, current: `Books output VAT: ${r(c.booksOutputVat)}` })],
      [['input'], () => ({ source: `VAT201 Box 19: ${r(c.vat201InputVat)}`, current: `Books input VAT: ${r(c.booksInputVat)}` })],
    ],
    () => ({ source: `VAT201 Box 20: ${r(c.vat201Net)}`, current: `Current unexplained balance: ${r(c.unexplained)}` }),
  )();
}

export function acceptedItemReferences(warning: string, items: readonly ReconItem[]): string {
  const text = warning.toLowerCase();
  const area = text.includes('output vat component')
    ? 'output'
    : text.includes('input vat component')
      ? 'input'
      : text.includes('unexplained difference')
        ? 'all'
        : null;
  if (area === null) return '';
  return items
    .filter((item) => item?.resolved === true && (area === 'all' || item.area === area))
    .map((item) => textOf(item.sourceReference).trim())
    .filter((reference) => reference !== '')
    .join('; ');
}

export interface ReviewCardField {
  label: string;
  value: string;
}

export interface ReviewCard {
  key: string;
  title: string;
  text: string;
  badge: 'Resolved' | 'Review required';
  resolved: boolean;
  fields: ReviewCardField[];
  /** Shown under the fields for an open Box 14 item. */
  note: string | null;
  /** The warning as stored, behind "Technical source evidence" (import items only). */
  technicalEvidence: string | null;
}

function activeSource(period: ComputedPeriod): Vat201Source | undefined {
  const sources = period.vat201Sources;
  return sources.find((s) => s?.active === true) ?? sources.find((s) => s?.id === period.vat201ActiveSourceId);
}

export function importReviewCard(item: ImportReviewItem, period: ComputedPeriod): ReviewCard {
  const box = item.boxCode;
  const field = item.field;
  const parsed = field === null ? undefined : vat201Member(activeSource(period)?.parsedValues, field);
  const current = field === null ? undefined : vat201Member(period.vat201, field);
  const resolution = item.resolution;
  const notes = textOf(period.notes).trim();
  return {
    key: item.id,
    title: box === null ? 'VAT201 source review' : vat201BoxTitle(box),
    text:
      box === null
        ? 'The active VAT201 contains a source-quality matter that needs an accountant to review the source evidence.'
        : `Tolvar could not reliably identify a value for ${vat201BoxLabel(box)}. The source may be blank or its extracted text may be unreadable. Values that were read successfully remain usable.`,
    badge: item.resolved ? 'Resolved' : 'Review required',
    resolved: item.resolved,
    fields: [
      { label: 'Affected VAT201 field', value: box === null ? 'VAT201 source evidence' : vat201BoxTitle(box) },
      { label: 'Original source value', value: formatOverrideValue(parsed, box) },
      { label: 'Current effective value', value: formatOverrideValue(current, box) },
      {
        label: 'Why review is required',
        value: item.resolved
          ? 'The original warning remains as source evidence, while the current value is supported by a source-linked manual correction.'
          : 'The imported source did not provide a supported effective value or source classification for this item.',
      },
      {
        label: 'Corrective action',
        value: item.resolved
          ? 'No further action for this source item unless the supporting evidence changes.'
          : box !== null
            ? 'Check the source VAT201 and record the supported numeric value in Section A. Do not invent zero.'
            : 'Review or replace the active source VAT201 as appropriate.',
      },
      {
        label: 'Resolution evidence',
        value: resolution
          ? `${resolution.reason} · ${textOf(resolution.actionBy) || 'Local user'} · ${formatLocalDateTime(resolution.changedAt, textOf(resolution.changedAt))}`
          : 'No resolution evidence recorded yet.',
      },
      { label: 'Note / explanation', value: resolution ? resolution.reason : notes !== '' ? textOf(period.notes) : 'No working-paper note recorded.' },
    ],
    note: !item.resolved && box === '14' ? 'Box 19 total input tax and Box 20 VAT payable or refundable are imported independently and remain usable where present.' : null,
    technicalEvidence: item.warning,
  };
}

/** The cards of the engine's warnings that are not stored import warnings. */
export function engineWarningCards(period: ComputedPeriod, client: Pick<VatClient, 'vatNumber'>, locale?: string): ReviewCard[] {
  const stored = new Set(period.vat201ImportWarnings);
  const prefix = new RegExp(`^${textOf(period.periodCode).replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}:\\s*`);
  const notes = textOf(period.notes).trim();
  return period.computed.reviewWarnings
    .filter((warning) => !stored.has(warning))
    .map((warning, index) => {
      const values = reviewWarningValues(warning, period, client, locale);
      const references = acceptedItemReferences(warning, period.reconItems);
      return {
        key: `engine:${index}:${warning}`,
        title: reviewWarningTitle(warning),
        text: warning.replace(prefix, ''),
        badge: 'Review required' as const,
        resolved: false,
        fields: [
          { label: 'Original / source value', value: values.source },
          { label: 'Current working-paper value', value: values.current },
          { label: 'Affected field or area', value: reviewWarningArea(warning, period) },
          { label: 'Corrective action', value: reviewWarningAction(warning) },
          {
            label: 'Related accepted-item references',
            value: `${references || 'No relevant accepted-item reference applies to this active review requirement.'} Supporting references do not resolve this review requirement while the warning remains active.`,
          },
          { label: 'Note / explanation', value: notes !== '' ? textOf(period.notes) : 'No period note recorded.' },
        ],
        note: null,
        technicalEvidence: null,
      };
    });
}
