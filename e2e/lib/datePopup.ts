// The shared date field's calendar as a program draws it: opened by a click, walked
// with the arrow keys, a header button hovered and one focused from the keyboard.
// Each state's computed look is read for the test to compare with the program's
// palette; with TOLVAR_DATE_SHOTS set, each state is also saved there as
// `<name>-<state>.png` (the field and its calendar), for comparing pictures by eye or
// pixel by pixel.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import type { Locator, Page } from 'playwright-core';

export interface DatePopupLook {
  popup: { background: string; colour: string; border: string; radius: string; shadow: string; zIndex: string };
  day: { radius: string; colour: string; numerals: string };
  selected: { background: string; border: string; weight: string };
  today: { border: string; dot: string } | null;
  focusedDay: { border: string; shadow: string };
  weekday: { colour: string; weight: string };
  headerButton: { background: string; border: string; radius: string };
  hoveredButton: { background: string };
  focusedButton: { outline: string; outlineOffset: string; shadow: string };
  toggle: { colour: string; radius: string };
  /** Days and header buttons outside the field's bounds, where it has bounds. */
  disabledDay: { opacity: string; cursor: string } | null;
  disabledButton: { opacity: string; cursor: string } | null;
}

const ink = 'rgb(15, 27, 45)';
const muted = 'rgb(93, 101, 114)';
const focus = 'rgb(37, 99, 235)';

/** What every program's calendar has in common on a light page, opened on a chosen day
 * (the focus mark on it) outside the current month and without bounds. */
export const COMMON_LOOK = {
  day: { colour: ink, numerals: 'tabular-nums' },
  selected: { background: 'rgba(37, 194, 176, 0.28)', border: focus, weight: '600' },
  today: null,
  focusedDay: { border: focus, shadow: `${focus} 0px 0px 0px 1px` },
  weekday: { colour: muted, weight: '600' },
  headerButton: { background: 'rgba(0, 0, 0, 0)', border: 'rgba(15, 27, 45, 0.14)' },
  hoveredButton: { background: 'rgba(15, 27, 45, 0.04)' },
  focusedButton: { outline: `solid 2px ${focus}`, outlineOffset: '2px', shadow: 'none' },
  toggle: { colour: muted, radius: '4px' },
  disabledDay: null,
  disabledButton: null,
} as const;

const padding = 12;

async function shoot(page: Page, field: Locator, name: string, state: string): Promise<void> {
  const folder = process.env.TOLVAR_DATE_SHOTS;
  if (!folder) return;
  mkdirSync(folder, { recursive: true });
  const box = await field.evaluate((input) => {
    const wrap = input.closest('.tolvar-date')!;
    const boxes = [wrap, wrap.querySelector('.tolvar-date-popup')].filter((e): e is Element => e !== null).map((e) => e.getBoundingClientRect());
    const left = Math.min(...boxes.map((b) => b.left));
    const top = Math.min(...boxes.map((b) => b.top));
    return { left, top, right: Math.max(...boxes.map((b) => b.right)), bottom: Math.max(...boxes.map((b) => b.bottom)) };
  });
  const x = Math.max(0, Math.floor(box.left - padding));
  const y = Math.max(0, Math.floor(box.top - padding));
  await page.screenshot({
    path: join(folder, `${name}-${state}.png`),
    clip: { x, y, width: Math.ceil(box.right + padding) - x, height: Math.ceil(box.bottom + padding) - y },
    animations: 'disabled',
    caret: 'hide',
  });
}

/**
 * Opens the calendar of `field` (which holds a date of the shown month) with a click and
 * reads its look in each state. `name` names the pictures.
 */
export async function walkDatePopup(page: Page, field: Locator, name: string): Promise<DatePopupLook> {
  await field.click();
  const popup = page.getByRole('dialog', { name: 'Choose date' });
  await popup.waitFor();
  await page.mouse.move(0, 0);
  await shoot(page, field, name, 'open');

  const read = () =>
    popup.evaluate((element) => {
      const style = (selector: string) => {
        const found = element.querySelector(selector) ?? element.parentElement!.querySelector(selector);
        return found ? getComputedStyle(found) : null;
      };
      const box = getComputedStyle(element);
      const day = style('.tolvar-date-day:not(.tolvar-date-day-outside):not(.tolvar-date-day-selected):not(.tolvar-date-day-focus):not(.tolvar-date-day-today)')!;
      const selected = style('.tolvar-date-day-selected')!;
      const today = style('.tolvar-date-day-today:not(.tolvar-date-day-selected)');
      const dot = style('.tolvar-date-today-dot');
      const focused = style('.tolvar-date-day-focus')!;
      const weekday = style('.tolvar-date-weekday')!;
      const header = style('.tolvar-date-header button')!;
      const toggle = style('.tolvar-date-toggle')!;
      const disabledDay = style('.tolvar-date-day:disabled');
      const disabledButton = style('.tolvar-date-header button:disabled');
      return {
        popup: {
          background: box.backgroundColor,
          colour: box.color,
          border: `${box.borderTopWidth} ${box.borderTopStyle} ${box.borderTopColor}`,
          radius: box.borderTopLeftRadius,
          shadow: box.boxShadow,
          zIndex: box.zIndex,
        },
        day: { radius: day.borderTopLeftRadius, colour: day.color, numerals: day.fontVariantNumeric },
        selected: { background: selected.backgroundColor, border: selected.borderTopColor, weight: selected.fontWeight },
        today: today && dot ? { border: today.borderTopColor, dot: dot.backgroundColor } : null,
        focusedDay: { border: focused.borderTopColor, shadow: focused.boxShadow },
        weekday: { colour: weekday.color, weight: weekday.fontWeight },
        headerButton: { background: header.backgroundColor, border: header.borderTopColor, radius: header.borderTopLeftRadius },
        toggle: { colour: toggle.color, radius: toggle.borderTopLeftRadius },
        disabledDay: disabledDay ? { opacity: disabledDay.opacity, cursor: disabledDay.cursor } : null,
        disabledButton: disabledButton ? { opacity: disabledButton.opacity, cursor: disabledButton.cursor } : null,
      };
    });
  const look = await read();

  // Two days back by the keyboard: the focus mark leaves the chosen day.
  await field.press('ArrowLeft');
  await field.press('ArrowLeft');
  await shoot(page, field, name, 'moved');

  const previous = popup.getByRole('button', { name: 'Previous month' });
  await previous.hover();
  const hoveredButton = { background: await previous.evaluate((button) => getComputedStyle(button).backgroundColor) };
  await shoot(page, field, name, 'hover');
  await page.mouse.move(0, 0);

  // A header button focused after a key press shows the keyboard focus ring.
  await field.press('ArrowRight');
  await previous.focus();
  const focusedButton = await previous.evaluate((button) => {
    const style = getComputedStyle(button);
    return { outline: `${style.outlineStyle} ${style.outlineWidth} ${style.outlineColor}`, outlineOffset: style.outlineOffset, shadow: style.boxShadow };
  });
  await shoot(page, field, name, 'header-focus');
  return { ...look, hoveredButton, focusedButton };
}
