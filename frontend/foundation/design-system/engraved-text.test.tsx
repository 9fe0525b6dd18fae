import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { ThemeProvider } from '../theme/theme-provider';
import { CardLabel, EngravedLabel, EngravedText } from './engraved-text';

afterEach(cleanup);

const filterOf = (text: SVGTextElement) => text.getAttribute('filter')!.replace(/^url\(#(.*)\)$/, '$1');

describe('EngravedText', () => {
  it('gives every drawn instance its own filter and uses it', () => {
    const { container } = render(
      <>
        <EngravedText text="one" />
        <EngravedText text="two" />
        <div hidden>
          <EngravedText text="hidden copy" />
        </div>
      </>,
    );
    const filters = [...container.querySelectorAll('filter')].map((f) => f.id);
    expect(new Set(filters).size).toBe(3);
    for (const text of container.querySelectorAll('text')) {
      const id = filterOf(text);
      expect(id).toMatch(/^engraved-text-/);
      expect(text.closest('svg')!.querySelector(`filter[id="${id}"]`)).not.toBeNull();
    }
  });

  it('shows markup characters as themselves and colours the highlighted code points', () => {
    const { container } = render(
      <EngravedText text="😀<b>&" highlightIndices={[-1, 1, 4]} highlightColor="#FF0000" />,
    );
    const text = container.querySelector('text')!;
    expect(text.textContent).toBe('😀<b>&');
    expect(text.querySelector('b')).toBeNull();
    const spans = [...text.querySelectorAll('tspan')];
    expect(spans.map((s) => s.getAttribute('fill'))).toEqual([null, '#FF0000', null, null, '#FF0000']);
  });

  it.each([
    { family: 'Courier New', weight: '700', stroke: '0.7' },
    { family: 'monospace', weight: 'bold', stroke: '0.7' },
    { family: 'Courier New', weight: '600', stroke: null },
    { family: 'Courier New', weight: 'heavy', stroke: null },
    { family: 'Inter, sans-serif', weight: '900', stroke: null },
  ])('thickens monospaced bold strokes ($family, $weight)', ({ family, weight, stroke }) => {
    const { container } = render(
      <EngravedText text="x" fontSize={32} fontFamily={family} fontWeight={weight} />,
    );
    expect(container.querySelector('text')!.getAttribute('stroke-width')).toBe(stroke);
  });

  it('takes unknown presets as the default engraved one', () => {
    const { container } = render(<EngravedText text="x" filterIdRef="no-such-preset" />);
    const matrix = container.querySelector('feColorMatrix')!.getAttribute('values')!;
    expect(matrix.split(' ')[18]).toBe('0.35');
    expect(filterOf(container.querySelector('text')!)).toMatch(/^engraved-text-[^-]/);
  });
});

describe('EngravedLabel', () => {
  it('keeps the whole text findable even when drawn cut short', () => {
    render(
      <ThemeProvider>
        <EngravedLabel text="A RATHER LONG LABEL TEXT" fontSize={12} maxWidth={60} />
      </ThemeProvider>,
    );
    expect(screen.getByText('A RATHER LONG LABEL TEXT')).toBeTruthy();
    const drawn = document.querySelector('svg text')!.textContent!;
    expect(drawn.endsWith('…')).toBe(true);
    expect(drawn.length).toBeLessThan(24);
  });

  it('labels the view with the accessibility label when one is given', () => {
    render(<EngravedLabel text="3/7" fontSize={12} accessibilityLabel="three of seven" />);
    expect(screen.getByText('three of seven')).toBeTruthy();
    expect(screen.queryByText('3/7', { selector: 'span' })).toBeNull();
  });

  it('draws a drop cap and the rest with their baselines on one line', () => {
    const { container } = render(
      <EngravedLabel
        text="istanbul"
        locale="tr"
        variant="dropCap"
        fontSize={20}
        dropCapStyle={{ fontSize: 40 }}
      />,
    );
    const [cap, rest] = [...container.querySelectorAll('svg')];
    expect(cap!.querySelector('text')!.textContent).toBe('İ');
    expect(rest!.querySelector('text')!.textContent).toBe('stanbul');
    // Capital: box 50, baseline 41; rest: box 25, baseline 21 -> the rest moves down 20.
    expect(rest!.parentElement!.style.marginTop).toBe('20px');
    expect(screen.getByText('istanbul')).toBeTruthy();
  });

  it('lets CardLabel shrink or cut to its width', () => {
    const { container } = render(<CardLabel text="ABCDEFGHIJKLMNOPQRST" width={150} />);
    const svg = container.querySelector('svg')!;
    expect(svg.getAttribute('width')).toBe('150');
    expect(Number(svg.getAttribute('viewBox')!.split(' ')[2])).toBeCloseTo(20 * 0.68 * 12 + 19 * 0.5, 6);
  });
});
