// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';

describe('test environment', () => {
  it('has a DOM with Intl word segmentation', () => {
    const segments = [...new Intl.Segmenter('en', { granularity: 'word' }).segment('two words')];
    expect(segments.filter((s) => s.isWordLike).map((s) => s.segment)).toEqual(['two', 'words']);
    expect(document.createElement('div').tagName).toBe('DIV');
  });
});
