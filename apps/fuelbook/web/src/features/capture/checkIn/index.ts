export { CheckInCard, type CheckInCardProps } from './CheckInCard.tsx';
