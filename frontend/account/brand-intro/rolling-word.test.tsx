// The rolling word of the brand headline: its box holds the word shown and nothing else, so the
// text after it joins that word.
import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { RollingWord } from './rolling-word';

afterEach(cleanup);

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
});
