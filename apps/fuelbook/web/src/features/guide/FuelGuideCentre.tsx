// fuelbook's Guide Centre, loaded on first use: the shared Guide Centre with fuelbook's content.
import { GuideCentre, type GuideCentreProps } from '@tolvar/web/guide/GuideCentre.tsx';
import { fuelGuideContent, fuelGuideEntrySlide } from './fuelGuideContent.ts';

export type FuelGuideCentreProps = Omit<GuideCentreProps, 'content'>;

export default function FuelGuideCentre(props: FuelGuideCentreProps) {
  return <GuideCentre {...props} content={fuelGuideContent} entrySlide={fuelGuideEntrySlide(props.originPage)} testId="fuel-guide-centre" />;
}
