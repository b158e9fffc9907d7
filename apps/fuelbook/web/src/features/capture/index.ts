export { CaptureScreen, type CaptureScreenProps } from './CaptureScreen.tsx';
