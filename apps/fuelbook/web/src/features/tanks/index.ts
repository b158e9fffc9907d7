export { TanksPage } from './TanksPage.tsx';
