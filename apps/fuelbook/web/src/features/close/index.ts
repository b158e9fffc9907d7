export { ExceptionsCloseScreen, type ExceptionsCloseScreenProps } from './ExceptionsCloseScreen.tsx';
