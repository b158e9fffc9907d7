// The open list of a select field (SelectField.tsx): its options spring open beneath the
// button, a hover bar follows the highlighted option, and the active one is kept in
// view. It and its animation library load apart from the page's entry script: no list
// is open on a first screen, and the field draws without them.
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { AnimatePresence, MotionConfig, motion } from 'framer-motion';
import { CheckIcon } from './icons.tsx';
import { optionId, startsGroup, type SelectOption } from './selectOptions.ts';

export interface SelectListProps {
  open: boolean;
  fieldId: string;
  listId: string;
  options: readonly SelectOption[];
  selectedIndex: number;
  // The keyboard's option and the pointer's; the pointer's is highlighted while set.
  active: number | null;
  hover: number | null;
  onHover: (index: number | null) => void;
  onChoose: (index: number) => void;
}

interface Highlight {
  top: number;
  height: number;
}

export function SelectList({ open, fieldId, listId, options, selectedIndex, active, hover, onHover, onChoose }: SelectListProps) {
  const [highlight, setHighlight] = useState<Highlight | null>(null);
  const optionElements = useRef<(HTMLButtonElement | null)[]>([]);
  const highlighted = hover ?? active;

  // The active option is kept in view with the least scrolling.
  useEffect(() => {
    if (!open || active === null) return;
    optionElements.current[active]?.scrollIntoView?.({ block: 'nearest' });
  }, [open, active]);

  // The hover bar follows the highlighted option.
  useLayoutEffect(() => {
    if (!open || highlighted === null) {
      setHighlight(null);
      return;
    }
    const element = optionElements.current[highlighted];
    setHighlight(element ? { top: element.offsetTop, height: element.offsetHeight } : null);
  }, [open, highlighted, options]);

  return (
    <MotionConfig reducedMotion="user">
      <AnimatePresence>
        {open ? (
          <motion.div
            key="list"
            id={listId}
            role="listbox"
            aria-labelledby={fieldId}
            className="absolute left-0 right-0 top-full z-50 max-h-[18rem] origin-top overflow-y-auto border border-solid border-line-strong bg-surface py-1 shadow-lg"
            initial={{ opacity: 0, scaleY: 0.9 }}
            animate={{ opacity: 1, scaleY: 1 }}
            exit={{ opacity: 0, scaleY: 0.9 }}
            transition={{ type: 'spring', stiffness: 500, damping: 32, mass: 1 }}
            onMouseLeave={() => onHover(null)}
          >
            <div className="relative">
              {highlight ? (
                <motion.div
                  aria-hidden="true"
                  className="pointer-events-none absolute left-0 right-0 bg-hover"
                  initial={false}
                  animate={{ top: highlight.top, height: highlight.height }}
                  transition={{ type: 'spring', bounce: 0.15, duration: 0.4 }}
                />
              ) : null}
              {options.map((option, index) => {
                const isSelected = index === selectedIndex;
                const isHighlighted = index === highlighted;
                return (
                  <div key={`${index}:${option.value}`}>
                    {option.dividerAbove && index > 0 ? <div className="my-1 border-0 border-t border-solid border-line" aria-hidden="true" /> : null}
                    {startsGroup(options, index) ? (
                      <div className="px-3 pb-1 pt-2 text-[0.6875rem] font-semibold uppercase tracking-wide text-muted" aria-hidden="true" data-group-heading="">
                        {option.groupLabel}
                      </div>
                    ) : null}
                    <motion.button
                      ref={(element: HTMLButtonElement | null) => {
                        optionElements.current[index] = element;
                      }}
                      id={optionId(fieldId, index)}
                      type="button"
                      role="option"
                      tabIndex={-1}
                      aria-selected={isSelected}
                      aria-label={option.groupLabel ? `${option.groupLabel}: ${option.label}` : undefined}
                      className={`relative flex w-full items-center gap-2 px-3 py-2 text-left text-sm ${isHighlighted || isSelected ? 'text-ink' : 'text-muted'}`}
                      initial={{ opacity: 0, y: -8 }}
                      animate={{ opacity: 1, y: 0 }}
                      transition={{ duration: 0.25, delay: index * 0.02 }}
                      // Keeps focus on the field button.
                      onMouseDown={(event) => event.preventDefault()}
                      onMouseEnter={() => onHover(index)}
                      onClick={() => onChoose(index)}
                    >
                      {option.icon ? (
                        <span
                          aria-hidden="true"
                          className={`shrink-0 transition-transform duration-200 ${isSelected ? 'text-signal' : ''}`}
                          style={{ transform: isHighlighted ? 'scale(1.15)' : 'none' }}
                        >
                          {option.icon}
                        </span>
                      ) : null}
                      <span className="min-w-0 flex-1 truncate">{option.label}</span>
                      {isSelected ? (
                        <span className="shrink-0 text-signal-deep">
                          <CheckIcon />
                        </span>
                      ) : null}
                    </motion.button>
                  </div>
                );
              })}
            </div>
          </motion.div>
        ) : null}
      </AnimatePresence>
    </MotionConfig>
  );
}
