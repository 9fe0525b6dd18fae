import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { CardStackFrame, FrontCard, useCardStack } from './card-stack';

const CARDS = ['first', 'second', 'third'];

function Stack({ firstFront, minFront = 210 }: { firstFront: number; minFront?: number }) {
  const stack = useCardStack({
    count: CARDS.length,
    firstFront,
    minFront,
    dragThreshold: 5,
    spring: { stiffness: 90, damping: 7 },
    reportedDrags: 'all',
  });
  return (
    <div data-testid="stack" data-front={CARDS[stack.front]}>
      <CardStackFrame stack={stack}>
        {stack.order.map((index) =>
          index === stack.front ? (
            <FrontCard key={index} stack={stack} data-card={CARDS[index]!} style={{}}>
              {CARDS[index]}
            </FrontCard>
          ) : (
            <button key={index} type="button" onClick={() => stack.setFront(index)}>
              {CARDS[index]}
            </button>
          ),
        )}
      </CardStackFrame>
    </div>
  );
}

const frontOf = () => screen.getByTestId('stack').dataset.front;
const frame = () => screen.getByTestId('stack').firstElementChild as HTMLElement;
const wheel = (deltaY: number, timeStamp: number) => {
  const event = new WheelEvent('wheel', { deltaY, cancelable: true });
  Object.defineProperty(event, 'timeStamp', { value: timeStamp });
  act(() => {
    frame().dispatchEvent(event);
  });
  return event;
};

describe('card stack', () => {
  afterEach(cleanup);

  it.each([
    { from: 2, deltaY: 60, front: 'first', why: 'down past the last card wraps to the first' },
    { from: 0, deltaY: -60, front: 'third', why: 'up from the first card wraps to the last' },
    { from: 1, deltaY: 30, front: 'second', why: 'half a notch moves nothing' },
  ])('the wheel: $why', ({ from, deltaY, front }) => {
    render(<Stack firstFront={from} />);
    const event = wheel(deltaY, 1000);
    expect(frontOf()).toBe(front);
    // The page under the stack must not scroll while the stack takes the wheel.
    expect(event.defaultPrevented).toBe(true);
  });

  it('a second notch right after a move is ignored, a later one moves again', () => {
    render(<Stack firstFront={0} />);
    wheel(60, 1000);
    wheel(60, 1100);
    expect(frontOf()).toBe('second');
    wheel(60, 1500);
    expect(frontOf()).toBe('third');
  });

  it('pressing a card behind brings it to the front and draws it last', () => {
    render(<Stack firstFront={0} />);
    fireEvent.click(screen.getByRole('button', { name: 'third' }));
    expect(frontOf()).toBe('third');
    const drawn = Array.from(frame().children).map((card) => card.textContent);
    expect(drawn.at(-1)).toBe('third');
    expect(frame().querySelector('[data-front]')?.textContent).toBe('third');
  });

  it('the frame is tall enough for the front card at its least height and the cards above it', () => {
    render(<Stack firstFront={0} minFront={400} />);
    // Two cards behind, 52 px apart, 10 px from the top, 20 px below the front card.
    expect(frame().style.height).toBe(`${10 + 52 * 2 + 400 + 20}px`);
  });
});
