// fuelbook's Guide Centre, loaded on first use: the shared Guide Centre with fuelbook's content.
import { GuideCentre, type GuideCentreProps } from '@tolvar/web/guide/GuideCentre.tsx';
import { fuelGuideContent } from './fuelGuideContent.ts';

export type FuelGuideCentreProps = Omit<GuideCentreProps, 'content'>;

export default function FuelGuideCentre(props: FuelGuideCentreProps) {
  return <GuideCentre {...props} content={fuelGuideContent} testId="fuel-guide-centre" />;
}
