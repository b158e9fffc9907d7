export { EligibleLitresReport } from './EligibleLitresReport.tsx';
