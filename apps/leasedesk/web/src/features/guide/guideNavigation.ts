// Where the guide may send the user, and which lease a guide link opens.
import type { Page } from '../../lib/pages.ts';

export interface GuideOrigin {
  page: Page;
  leaseId: string | null;
  companyId: string | null;
  tab: 'portfolio' | 'disclosures' | null;
}

/** A guide opened from the lease editor may only send the user to lease detail pages. */
export function canOpenGuidePage(origin: GuideOrigin, targetPage: string): boolean {
  return origin.page !== 'detail' || targetPage === 'detail';
}

/** The lease a guide link opens: the asked one when it exists, else the origin's lease, else a new lease. */
export function resolveGuideLeaseId(requested: string | undefined, origin: GuideOrigin, leaseIds: readonly string[]): string | null {
  if (requested && leaseIds.includes(requested)) return requested;
  if (origin.page === 'detail' && origin.leaseId && leaseIds.includes(origin.leaseId)) return origin.leaseId;
  return null;
}
