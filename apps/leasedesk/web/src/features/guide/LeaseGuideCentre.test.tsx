import { cleanup, configure, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import LeaseGuideCentre from './LeaseGuideCentre.tsx';

// The guide renders a large tree in jsdom, and on a loaded machine its first render and
// role queries take seconds of CPU: each test waits for the state it looks for as long
// as a hang takes to show, not the library's one second or the runner's five.
configure({ asyncUtilTimeout: 30_000 });
vi.setConfig({ testTimeout: 60_000 });
afterEach(cleanup);

const noManifest = async () => new Response('', { status: 404 });

function open(props: Partial<Parameters<typeof LeaseGuideCentre>[0]> = {}) {
  const onProgressChange = vi.fn();
  render(<LeaseGuideCentre originPage="dashboard" onClose={() => {}} onOpenPage={() => {}} onProgressChange={onProgressChange} fetchFn={noManifest} {...props} />);
  return onProgressChange;
}

describe('LeaseGuideCentre', () => {
  it.each([
    ['a tour slide', 'persona-selector', 'Slide 4 of 12', 'Choose the supported discount-rate basis'],
    ['a slide outside the tour', 'register-badges', 'Slide 1 of 12', 'What the Leasedesk helps you prepare'],
  ])('resumes the Quick Tour on %s', async (_name, slideId, position, title) => {
    open({ initialProgress: { view: 'quick-tour', slideId } });
    expect(await screen.findByText(position)).toBeTruthy();
    expect(screen.getByRole('heading', { name: title })).toBeTruthy();
    await screen.findByText('Screenshot assets could not be loaded: Guide manifest returned 404.. The complete written guide remains available.');
    // The stage speaks the lease guide's words.
    expect(screen.getByText('The offline screenshot manifest could not be loaded. The complete written steps and callout explanations remain available.')).toBeTruthy();
  });

  it.each([
    ['audit', 'Review structural events in the system audit log'],
    ['entities', 'Work from the lease register'],
  ])('starts a slide view with no remembered slide at the entry slide of %s', async (originPage, title) => {
    open({ originPage, initialProgress: { view: 'complete', slideId: '' } });
    expect(await screen.findByRole('heading', { name: title })).toBeTruthy();
  });

  it('opens chapter 07 at its first slide from the landing', () => {
    const progress = open();
    fireEvent.click(screen.getByRole('button', { name: '07. Modifications and product boundaries' }));
    expect(progress).toHaveBeenLastCalledWith({ view: 'complete', slideId: 'modification-entry' });
  });

  it('offers the first related slide of a troubleshooting topic', () => {
    const progress = open({ initialProgress: { view: 'troubleshooting', slideId: '' } });
    const buttons = screen.getAllByRole('button', { name: 'Show relevant slide' });
    fireEvent.click(buttons[5]); // export-blocked
    expect(progress).toHaveBeenLastCalledWith({ view: 'complete', slideId: 'readiness-verified' });
  });

  it('protects a draft: a register slide cannot be opened from a lease', () => {
    const onOpenPage = vi.fn();
    open({ originPage: 'detail', initialProgress: { view: 'complete', slideId: 'register-list' }, canOpenPage: (s) => s.page === 'detail', onOpenPage });
    const button = screen.getByRole('button', { name: 'Current lease draft protected' });
    expect(button.getAttribute('title')).toBe('Close the guide and finish or save the current lease before opening a different app page.');
    fireEvent.click(button);
    expect(onOpenPage).not.toHaveBeenCalled();
  });
});
