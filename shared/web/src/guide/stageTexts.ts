// The screenshot stage's words and zoom buttons, which each program's guide gives.

export interface GuideStageTexts {
  loadingManifest: string;
  manifestFailed: (error: string) => string;
  missingImage: (title: string) => string;
  stageLabel: string;
  zoomLabel?: string;
  imageLoading: string;
  imageFailed: string;
  footnote: (width: number, height: number) => string;
}

export interface GuideStageOptions {
  texts: GuideStageTexts;
  /** Disables "Zoom out" at the smallest zoom and "Zoom in" at the largest. */
  boundedZoomButtons?: boolean;
}
