import { describe, expect, it } from 'vitest';
import { describeCaptureSource, describeSourceUrl } from './capture-sources';

describe('describeSourceUrl recognises services by host', () => {
  it.each([
    ['https://www.netflix.com/title/1', 'netflix'],
    ['https://youtu.be/abc', 'youtube'],
    ['https://www.disneyplus.com/x', 'disney'],
    ['https://www.primevideo.com/x', 'prime'],
    ['https://play.max.com/x', 'hbo'],
    ['https://tv.apple.com/show', 'appletv'],
    ['https://www.apple.com/tv', 'other'],
    ['https://someone.medium.com/post', 'medium'],
    ['https://writer.substack.com/p/x', 'substack'],
    ['https://www.bbc.co.uk/news', 'bbc'],
    ['https://de.wikipedia.org/wiki/X', 'wikipedia'],
    ['https://notnetflix.com/', 'other'],
    ['https://netflix.com.evil.example/', 'other'],
  ])('%s is %s', (address, platform) => {
    expect(describeSourceUrl(address)?.sourcePlatform).toBe(platform);
  });

  it.each([[''], [null], ['not an address'], ['mailto:']])('gives null for %j', (address) => {
    expect(describeSourceUrl(address)).toBeNull();
  });
});

describe('describeCaptureSource', () => {
  it.each([
    [
      {
        sourcePlatform: 'youtube',
        sourceTitle: ' Talk ',
        sourceHost: 'www.youtube.com',
      },
      'YouTube · Talk',
    ],
    [
      {
        sourcePlatform: 'other',
        sourceTitle: 'Blog post',
        sourceHost: 'x.org',
      },
      'Blog post',
    ],
    [{ sourcePlatform: 'bbc', sourceTitle: '  ', sourceHost: 'www.bbc.com' }, 'BBC'],
    [
      {
        sourcePlatform: 'other',
        sourceTitle: null,
        sourceHost: 'www.example.org',
      },
      'example.org',
    ],
    [{}, null],
  ])('%j gives %j', (source, expected) => {
    expect(describeCaptureSource(source)).toBe(expected);
  });
});
