// Short forms for writing the guide's slides: a callout from its target, label and explanation.
import type { GuideCalloutInput } from '@tolvar/web/guide/guideContent.ts';

export const callout = (targetId: string, label: string, explanation: string): GuideCalloutInput => ({ targetId, label, explanation });
