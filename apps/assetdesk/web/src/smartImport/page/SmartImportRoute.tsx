// The Smart Import page as the workspace opens it; its way back is the Import page.
import type { PageProps } from '../../lib/pages.ts';
import { SmartImportPage } from './SmartImportPage.tsx';

export default function SmartImportRoute({ navigate }: PageProps) {
  return <SmartImportPage onBack={() => navigate('import')} />;
}
