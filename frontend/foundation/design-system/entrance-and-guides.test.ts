import { describe, expect, it } from 'vitest';
import {
  PRODUCT_SITE_URL,
  resolveSaveWordsMedia,
  SAVE_WORDS_GUIDE_URL,
  saveWordsDesktopVideoUrl,
  saveWordsTabletVideoUrl,
} from './guide-links';
import { planPiece, startsEntrance } from './puzzle-stage';
import { videoCardSize } from './save-words-video';

describe('entrance', () => {
  it.each([
    { name: 'first focus', blurredAt: undefined, now: 5000, reduced: false, starts: true },
    { name: 'back after 2 s', blurredAt: 3000, now: 5000, reduced: false, starts: true },
    { name: 'back within 300 ms', blurredAt: 4700, now: 5000, reduced: false, starts: false },
    { name: 'reduced motion', blurredAt: undefined, now: 5000, reduced: true, starts: false },
  ])('$name', ({ blurredAt, now, reduced, starts }) => {
    expect(startsEntrance(blurredAt, now, reduced)).toBe(starts);
  });

  const plan = (overrides: Partial<Parameters<typeof planPiece>[0]>) =>
    planPiece({
      enabled: true,
      epoch: 1,
      playedEpoch: 0,
      sinceStartMs: 0,
      index: 0,
      ready: true,
      ...overrides,
    });

  it.each([
    { name: 'the first piece', args: { index: 0 }, expected: { kind: 'animate', delayMs: 0 } },
    { name: 'the fifth piece', args: { index: 4 }, expected: { kind: 'animate', delayMs: 180 } },
    { name: 'the eighth piece', args: { index: 7 }, expected: { kind: 'animate', delayMs: 315 } },
    {
      name: 'the ninth piece waits like the eighth',
      args: { index: 8 },
      expected: { kind: 'animate', delayMs: 315 },
    },
    {
      name: 'a stage not ready yet',
      args: { ready: false, sinceStartMs: 100 },
      expected: { kind: 'animate', delayMs: 800 },
    },
    { name: 'a piece mounting late', args: { sinceStartMs: 701 }, expected: { kind: 'in-place' } },
    { name: 'a piece that already played', args: { playedEpoch: 1 }, expected: { kind: 'in-place' } },
    { name: 'no entrance yet', args: { epoch: 0 }, expected: { kind: 'in-place' } },
    { name: 'reduced motion', args: { enabled: false }, expected: { kind: 'in-place' } },
  ])('plans $name', ({ args, expected }) => {
    expect(plan(args)).toEqual(expected);
  });
});

describe('how-to video and guide links', () => {
  it.each([
    [1400, 900, 900, 546.25],
    [500, 400, 460, 280],
  ])('a %i x %i window gets a %i x %f card', (w, h, width, height) => {
    expect(videoCardSize(w, h)).toEqual({ width, height });
  });

  it.each([
    ['de', 'en'],
    ['es', 'es'],
    ['fr', 'fr'],
    [null, 'en'],
  ])('the desktop video of %j is the %s one', (language, video) => {
    expect(saveWordsDesktopVideoUrl(language)).toBe(`${PRODUCT_SITE_URL}/how-to-desktop-${video}.mp4`);
  });

  it('picks the video and poster of the surface', () => {
    expect(resolveSaveWordsMedia(true, true, 'es', 'es')).toEqual({
      surface: 'desktop',
      videoUrl: `${PRODUCT_SITE_URL}/how-to-desktop-es.mp4`,
      posterUrl: `${PRODUCT_SITE_URL}/how-to-desktop-es-poster.jpg`,
    });
    expect(resolveSaveWordsMedia(false, true, 'fr', 'fr').videoUrl).toBe(saveWordsTabletVideoUrl('fr'));
    expect(resolveSaveWordsMedia(false, false, 'fr').posterUrl).toBe(
      `${PRODUCT_SITE_URL}/how-to-phone-en-poster.jpg`,
    );
    expect(SAVE_WORDS_GUIDE_URL).toBe(`${PRODUCT_SITE_URL}/#how-to-add-vocabulary`);
    expect(PRODUCT_SITE_URL.endsWith('/')).toBe(false);
  });
});
