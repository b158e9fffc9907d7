// taxdesk's page entry: the crash screen around the application.
import { mountProgram } from '@tolvar/web/mount.tsx';
import '@tolvar/web/fonts.css';
import './styles.css';
import { App } from './app/App.tsx';

mountProgram('taxdesk', <App />);
