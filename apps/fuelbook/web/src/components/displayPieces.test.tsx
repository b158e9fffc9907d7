// @vitest-environment jsdom
import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { ExceptionStatusBadge, ReadinessBadge, SeverityBadge } from './StatusBadges.tsx';
import { PeriodScopeNotice } from './PeriodScopeNotice.tsx';

afterEach(cleanup);

describe('status badges', () => {
  it.each([
    ['Ready', <ReadinessBadge status="Ready" />, 'status-ok'],
    ['Needs review', <ReadinessBadge status="NeedsReview" />, 'status-warn'],
    ['High risk', <ReadinessBadge status="HighRisk" />, 'status-risk'],
    ['Critical', <SeverityBadge severity="Critical" />, 'status-risk'],
    ['High', <SeverityBadge severity="High" />, 'status-risk'],
    ['Warning', <SeverityBadge severity="Warning" />, 'status-warn'],
    ['Info', <SeverityBadge severity="Info" />, 'status-info'],
    ['Open', <ExceptionStatusBadge status="Open" />, 'status-warn'],
    ['Resolved', <ExceptionStatusBadge status="Resolved" />, 'status-ok'],
    ['Accepted risk', <ExceptionStatusBadge status="AcceptedRisk" />, 'status-muted'],
  ])('%#: %s', (text, element, look) => {
    const { container } = render(element);
    const badge = container.querySelector('span.status');
    expect(badge?.textContent).toBe(text);
    expect(badge?.classList.contains(look)).toBe(true);
  });

  it.each([
    ['Unknown', <ReadinessBadge status="Unknown" />],
    ['toString', <SeverityBadge severity="toString" />],
    ['undefined', <ExceptionStatusBadge status={undefined} />],
  ])(
    'an unknown status %s draws nothing',
    (_name, element) => {
      expect(render(element).container.innerHTML).toBe('');
    },
  );
});

describe('PeriodScopeNotice', () => {
  const period = { startDate: '2026-07-01', endDate: '2026-08-31', periodType: 'Bi-monthly', status: 'InReview' } as const;
  it.each([
    { scope: 'period' as const, period, text: 'Showing selected claim period only: July to August 2026 (2026-07-01 to 2026-08-31) · Bi-monthly · InReview' },
    { scope: 'all' as const, period, text: 'Showing all-time records. Claim summaries and exports use the selected period only (July to August 2026).' },
    { scope: 'all' as const, period: null, text: 'Showing all-time records. Claim summaries and exports use the selected period only.' },
    {
      scope: 'period' as const,
      period: null,
      text: 'No VAT claim period selected. Create one via Manage periods. The support pack is prepared per period, not as a lifetime total.',
    },
  ])('$scope with $period.startDate', ({ scope, period: p, text }) => {
    expect(render(<PeriodScopeNotice period={p} scope={scope} />).container.textContent).toBe(text);
  });
});
