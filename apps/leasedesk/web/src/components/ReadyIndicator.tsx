// The register header's quiet "ready" mark, a new drawing at each start.
import { LoadingIndicator, useLoaderVariant } from '@tolvar/web/LoadingIndicator.tsx';

export const READY_INDICATOR_KEY = 'leasedesk-loader-variant';

export function ReadyIndicator() {
  const variant = useLoaderVariant(READY_INDICATOR_KEY);
  return <LoadingIndicator variant={variant} size={11} speed={1.1} label="Lease register ready" className="shrink-0 text-gray-400 dark:text-slate-500" />;
}
