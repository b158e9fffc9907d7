// The lease guide, loaded on first use: the shared Guide Centre with the lease content.
import { GuideCentre, type GuideCentreProps } from '@tolvar/web/guide/GuideCentre.tsx';
import { leaseGuideContent } from './leaseGuideContent.ts';
import { LeaseGuideLanding } from './LeaseGuideLanding.tsx';

export type LeaseGuideCentreProps = Omit<GuideCentreProps, 'content' | 'Landing'>;

export default function LeaseGuideCentre(props: LeaseGuideCentreProps) {
  // The entity landing has no entry slide of its own; it shares the register's.
  const originPage = props.originPage === 'entities' ? 'dashboard' : props.originPage;
  return <GuideCentre {...props} originPage={originPage} content={leaseGuideContent} Landing={LeaseGuideLanding} />;
}
