// Where the screens open the guide centre. The screens name the place they were opened
// from; the guide centre decides which slide that is. Until the guide centre is wired
// in here, opening it does nothing.
export type GuideOrigin = string;

export function openGuideAt(origin: GuideOrigin): void {
  void origin;
}
