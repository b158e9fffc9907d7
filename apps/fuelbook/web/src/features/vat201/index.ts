export { Vat201ReviewScreen } from './Vat201ReviewScreen.tsx';
