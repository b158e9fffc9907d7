export { WeeklySheetsScreen, type WeeklySheetsScreenProps } from './WeeklySheetsScreen.tsx';
