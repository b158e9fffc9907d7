export { EligibilityReviewScreen } from './EligibilityReviewScreen.tsx';
