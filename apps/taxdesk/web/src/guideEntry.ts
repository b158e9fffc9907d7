// The one way the program's screens open the Guide Centre. A screen's Guide button calls
// `openGuideAt` with where it stands: "" for the top bar and setup form, a helper worksheet
// ("assessed-loss", "cgt", "farming", "deferred-workspace") for a worksheet's button, or a
// deferred tax schedule row id for a row's button. The page root registers the opener.

export type GuideOrigin = string;

export const GUIDE_HELPERS = ['assessed-loss', 'cgt', 'farming', 'deferred-workspace'] as const;
export type GuideHelperName = (typeof GUIDE_HELPERS)[number];

export interface GuideOpenRequest {
  /** Open the complete walkthrough at the origin's slide rather than the landing page. */
  complete: boolean;
  helperWorksheet?: GuideHelperName;
  deferredRowId?: string;
}

type Opener = (request: GuideOpenRequest) => void;
let opener: Opener | null = null;

/** Registers the page root's opener; returns the function that removes it again. */
export function registerGuideOpener(next: Opener): () => void {
  opener = next;
  return () => {
    if (opener === next) opener = null;
  };
}

export function guideRequestFor(origin: GuideOrigin): GuideOpenRequest {
  if (!origin) return { complete: false };
  if ((GUIDE_HELPERS as readonly string[]).includes(origin)) return { complete: true, helperWorksheet: origin as GuideHelperName };
  return { complete: true, deferredRowId: origin };
}

export function openGuideAt(origin: GuideOrigin): void {
  opener?.(guideRequestFor(origin));
}
