import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { SwipeFrame } from './swipe-frame';

type Swipe = Parameters<typeof SwipeFrame>[0]['swipe'];

const swipeAt = (offset: number, dragging = false): Swipe => ({
  target: { 'data-swipe-id': 'card', 'data-swipe-width': 72 },
  offset,
  dragging,
  isOpen: offset > 0,
  close: () => {},
  ignorePress: () => false,
});

function frameAt(offset: number, dragging = false) {
  return (
    <SwipeFrame swipe={swipeAt(offset, dragging)} panelWidth={72} panel={<span>panel</span>}>
      <span>content</span>
    </SwipeFrame>
  );
}

const content = () => screen.getByText('content').parentElement!;
// happy-dom's transition events carry no property name.
const slid = (target: Element, propertyName: string) => {
  const event = new Event('transitionend', { bubbles: true });
  Object.defineProperty(event, 'propertyName', { value: propertyName });
  fireEvent(target, event);
};

afterEach(cleanup);

describe('SwipeFrame', () => {
  it('keeps the panel under the content until the content has slid shut over it', () => {
    const { rerender } = render(frameAt(0));
    expect(screen.queryByText('panel')).toBeNull();

    rerender(frameAt(72));
    rerender(frameAt(0));
    expect(screen.getByText('panel')).toBeTruthy();

    // A transition inside the content, or of another property, is not the slide.
    slid(screen.getByText('content'), 'transform');
    slid(content(), 'opacity');
    expect(screen.getByText('panel')).toBeTruthy();

    slid(content(), 'transform');
    expect(screen.queryByText('panel')).toBeNull();
  });

  it('drops the panel at once when a drag brings the content back by hand', () => {
    const { rerender } = render(frameAt(40, true));
    expect(screen.getByText('panel')).toBeTruthy();
    rerender(frameAt(0, true));
    expect(screen.queryByText('panel')).toBeNull();
  });
});
