import { describe, expect, it } from 'vitest';
import {
  fitEngravedDropCapFontSize,
  fitEngravedTitle,
  measureEngravedBaselineY,
  measureEngravedBoxHeight,
  measureEngravedCapAccentRise,
  measureEngravedCapHeight,
  measureEngravedDropCapPull,
  measureEngravedInkCenterOffsetX,
  measureEngravedMaxFontSize,
  measureEngravedMonospaceWidth,
  splitDropCapText,
} from './engraved-measure';

const MONO = 'Courier New';

describe('engraved text measures', () => {
  it.each([
    ['CAT at 20 px, spacing 1', () => measureEngravedMonospaceWidth('CAT', 20, 1), 42.8],
    ['a CJK word at 20 px', () => measureEngravedMonospaceWidth('言葉', 20), 40],
    ['an empty text', () => measureEngravedMonospaceWidth('', 20, 5), 0],
    ['an astral character counts once', () => measureEngravedMonospaceWidth('😀', 10, 3), 6.8],
    ['HELLO in 100 px', () => measureEngravedMaxFontSize('HELLO', 100, MONO), 29.41],
    ['HELLO in 100 px, spacing 2', () => measureEngravedMaxFontSize('HELLO', 100, MONO, 2), 27.06],
    ['HELLO in 100 px, proportional', () => measureEngravedMaxFontSize('HELLO', 100, 'Inter'), 27.78],
    ['box height at 13', () => measureEngravedBoxHeight(13), 17],
    ['baseline at 13', () => measureEngravedBaselineY(13), 14],
    ['box height at 0.5', () => measureEngravedBoxHeight(0.5), 1],
    ['cap height, monospaced', () => measureEngravedCapHeight(40, 'monospace'), 22.8],
    ['cap height, proportional', () => measureEngravedCapHeight(40), 28.8],
    ['accent rise of Å', () => measureEngravedCapAccentRise('Å', 100), 18],
    ['accent rise of lower-case é', () => measureEngravedCapAccentRise('é', 100), 16],
    ['É as a drop cap at 40', () => fitEngravedDropCapFontSize('É', 40, MONO), 31.23],
    ['E as a drop cap at 40', () => fitEngravedDropCapFontSize('E', 40, MONO), 40],
    ['a CJK drop cap at 40', () => fitEngravedDropCapFontSize('言', 40, MONO), 25.91],
    ['pull of A at 40', () => measureEngravedDropCapPull('A', 40), 0.06],
    ['pull of I at 40', () => measureEngravedDropCapPull('I', 40), 3.1],
    ['pull of a letter outside the table', () => measureEngravedDropCapPull('Ω', 40, 0), 4.4],
    ['pull of a CJK letter', () => measureEngravedDropCapPull('言', 40), -0.9],
    ['ink centring of a monospaced text', () => measureEngravedInkCenterOffsetX('ab言', 10, MONO), 0.8],
    ['ink centring of a proportional text', () => measureEngravedInkCenterOffsetX('abc', 10), 0],
  ])('%s', (_name, measure, expected) => {
    expect(measure()).toBeCloseTo(expected, 2);
  });

  it.each([
    ['istanbul', 'tr', 'İ', 'stanbul'],
    ['istanbul', 'en', 'I', 'stanbul'],
    ['éclair', undefined, 'É', 'clair'],
    ['😀 smile', 'en', '😀', ' smile'],
    ['', 'en', '', ''],
  ])('splits %j (%s) into its capital and the rest', (text, locale, cap, rest) => {
    expect(splitDropCapText(text, locale)).toEqual({ cap, rest });
  });
});

describe('fitting a label to its width', () => {
  const twenty = 'ABCDEFGHIJKLMNOPQRST';
  const fit = (
    availableWidth: number | undefined,
    naturalWidth: number | undefined,
    text = twenty,
    minScale = 0.75,
  ) =>
    fitEngravedTitle({
      text,
      fontSize: 12,
      monospaced: true,
      letterSpacing: 0,
      naturalWidth,
      availableWidth,
      minScale,
    });

  it.each([
    {
      name: 'fits whole',
      a: 200,
      n: 163.2,
      text: twenty,
      vb: 163.2,
      draw: 163.2,
    },
    {
      name: 'shrinks into 150',
      a: 150,
      n: 163.2,
      text: twenty,
      vb: 163.2,
      draw: 150,
    },
    {
      name: 'cut in 100',
      a: 100,
      n: 163.2,
      text: `${twenty.slice(0, 15)}…`,
      vb: 8.16 * 16,
      draw: 100,
    },
    {
      name: 'unknown width: drawn at its estimate',
      a: undefined,
      n: 163.2,
      text: twenty,
      vb: 163.2,
      draw: 163.2,
    },
    {
      name: 'cut to nothing but the ellipsis',
      a: 5,
      n: 163.2,
      text: '…',
      vb: 8.16,
      draw: 5,
    },
  ])('$name', ({ a, n, text, vb, draw }) => {
    const result = fit(a, n);
    expect(result.text).toBe(text);
    expect(result.viewBoxWidth).toBeCloseTo(vb, 6);
    expect(result.drawWidth).toBeCloseTo(draw, 6);
  });

  it('estimates unmeasurable proportional text at 0.55 of the size per character, at least 1', () => {
    const args = {
      fontSize: 10,
      monospaced: false,
      letterSpacing: 0,
      naturalWidth: undefined,
      availableWidth: 50,
      minScale: 0.75,
    };
    expect(fitEngravedTitle({ ...args, text: 'abcd' }).drawWidth).toBeCloseTo(22);
    expect(fitEngravedTitle({ ...args, text: '' }).drawWidth).toBe(1);
  });
});
