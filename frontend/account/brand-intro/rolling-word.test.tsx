// The rolling word of the brand headline: its box holds the word shown and nothing else, so the
// text after it joins that word.
import { act, cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { RollingWord } from './rolling-word';

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('RollingWord', () => {
  it.each([
    [['Voyez', 'Gardez', 'Retenez'], '-le', 'Voyez-le'],
    [['Vedi', 'Salva', 'Fissa'], 'lo', 'Vedilo'],
  ])('takes the room of the word it shows, not of the longest of %j', (words, suffix, shown) => {
    const { container } = render(
      <h2>
        <RollingWord words={words} />
        <span>{suffix}</span>
      </h2>,
    );
    // Every element in the box is laid out: hidden copies of other words would widen it.
    expect(container.querySelector('h2')!.textContent).toBe(shown);
  });

  it('rolls to the next word, round and round, in the one element it had from the start', async () => {
    vi.useFakeTimers();
    // An animation that ends after its duration on the test's clock.
    vi.spyOn(Element.prototype, 'animate').mockImplementation((_frames, options) => {
      let cancel = () => {};
      const finished = new Promise<void>((resolve, reject) => {
        const timer = setTimeout(resolve, (options as KeyframeAnimationOptions).duration as number);
        cancel = () => {
          clearTimeout(timer);
          reject(new DOMException('cancelled', 'AbortError'));
        };
      });
      finished.catch(() => {});
      return { finished, cancel: () => cancel() } as unknown as Animation;
    });
    const { container } = render(<RollingWord words={['See', 'Save', 'Stick']} intervalMs={1000} />);
    const cell = container.querySelector('[data-rolling-word]');
    const seen = [cell!.textContent];
    for (let roll = 0; roll < 4; roll += 1) {
      // The interval, then the way out of the word shown.
      await act(async () => {
        await vi.advanceTimersByTimeAsync(1000 + 300);
      });
      seen.push(container.querySelector('[data-rolling-word]')!.textContent);
    }
    expect(seen).toEqual(['See', 'Save', 'Stick', 'See', 'Save']);
    expect(container.querySelectorAll('[data-rolling-word]')).toHaveLength(1);
    expect(container.querySelector('[data-rolling-word]')).toBe(cell);
  });
});
