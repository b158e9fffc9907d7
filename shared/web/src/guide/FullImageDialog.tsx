// The screenshot over the whole window; focus stays inside until it is closed and then goes back.
import { useEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { trapTab } from '../dialog/dialogFocus.ts';
import { GuideStage, type StageState } from './GuideStage.tsx';
import type { GuideStageSlide } from './guideContent.ts';
import type { GuideStageManifest } from './guideManifest.ts';
import type { GuideStageOptions } from './stageTexts.ts';
import type { Pan } from './stageView.ts';

interface Props {
  title: string;
  stage: StageState &
    GuideStageOptions & { slide: GuideStageSlide; altText: string | undefined; folder: string; manifest: GuideStageManifest | null; manifestError: string | null };
  onClose: () => void;
}

export function FullImageDialog({ title, stage, onClose }: Props) {
  const ref = useRef<HTMLDivElement>(null);
  // The dialog starts from the stage's pan and keeps its own afterwards; zoom is shared.
  const [pan, setPan] = useState<Pan>(stage.pan);

  useEffect(() => {
    const before = document.activeElement as HTMLElement | null;
    ref.current?.querySelector<HTMLButtonElement>('[data-close-full-image]')?.focus();
    return () => before?.focus?.();
  }, []);

  return createPortal(
    <div
      ref={ref}
      role="dialog"
      aria-modal="true"
      aria-label={`Full image: ${title}`}
      onKeyDown={trapTab}
      className="fixed inset-0 z-[60] flex flex-col gap-3 p-6 text-white"
      style={{ background: 'rgb(17 24 39 / 0.95)' }}
    >
      <div className="flex items-center justify-between">
        <h2 className="text-lg font-semibold">{title}</h2>
        <button type="button" data-close-full-image="" onClick={onClose} className="rounded border border-white/50 px-3 py-1">
          Close full image
        </button>
      </div>
      <div className="mx-auto w-full max-w-[min(100%,calc((100vh-8rem)*16/9))] text-ink">
        <GuideStage {...stage} pan={pan} setPan={setPan} />
      </div>
    </div>,
    document.body,
  );
}
