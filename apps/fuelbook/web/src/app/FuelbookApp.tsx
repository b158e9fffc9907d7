// fuelbook's application: the open company's document store around the shell.
import { DocumentProvider } from '../providers/DocumentProvider.tsx';
import { AppShell } from './AppShell.tsx';

export function FuelbookApp() {
  return (
    <DocumentProvider>
      <AppShell />
    </DocumentProvider>
  );
}
