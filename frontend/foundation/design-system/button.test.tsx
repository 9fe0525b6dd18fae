import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Button, shadowDepth, type ButtonVariant } from './button';

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe('Button', () => {
  it('plays the tap before the press only when asked to, and a disabled button is not pressed', () => {
    const order: string[] = [];
    vi.stubGlobal('navigator', { ...navigator, vibrate: () => order.push('tap') });
    const onPress = () => order.push('press');
    render(
      <>
        <Button onPress={onPress}>quiet</Button>
        <Button feedback onPress={onPress}>
          felt
        </Button>
        <Button feedback disabled onPress={onPress}>
          off
        </Button>
      </>,
    );
    fireEvent.click(screen.getByRole('button', { name: 'quiet' }));
    fireEvent.click(screen.getByRole('button', { name: 'felt' }));
    fireEvent.click(screen.getByRole('button', { name: 'off' }));
    expect(order).toEqual(['press', 'tap', 'press']);
  });

  it.each<[ButtonVariant, Record<string, string>]>([
    ['plain', { padding: '0px', 'border-style': 'none' }],
    ['icon', { padding: '8px' }],
    ['round', { width: '46px', height: '46px', 'border-radius': '50%', 'border-width': '0.5px' }],
    ['outline', { 'border-radius': '999px', 'border-color': 'currentcolor', 'font-size': '10px' }],
    ['text', { 'font-weight': '900' }],
    ['solid', { width: '100%', 'border-radius': '16px' }],
    ['chip', { display: 'flex', padding: '8px 12px' }],
    ['tile', { 'flex-direction': 'column', 'text-align': 'left' }],
    ['row', { display: 'flex', width: '100%', 'border-style': 'none' }],
    ['choice', { display: 'flex', padding: '12px 14px', 'font-weight': '400' }],
    ['press', { 'flex-direction': 'column', 'border-style': 'solid', 'border-width': '0.2px' }],
  ])('the %s variant draws its look, and the caller’s style wins over it', (variant, look) => {
    render(
      <Button variant={variant} style={{ margin: 3, cursor: 'help' }}>
        {variant}
      </Button>,
    );
    const button = screen.getByRole('button', { name: variant });
    for (const [property, value] of Object.entries(look)) {
      expect(button.style.getPropertyValue(property), property).toBe(value);
    }
    expect(button.style.margin).toBe('3px');
    expect(button.style.cursor).toBe('help');
    expect(button.getAttribute('type')).toBe('button');
  });

  it('announces the chosen one of a set of choices as pressed and draws it pressed down or sunk', () => {
    render(
      <>
        <Button variant="press" chosen>
          pressed on
        </Button>
        <Button variant="press" chosen={false}>
          pressed off
        </Button>
        <Button variant="choice" chosen>
          sunk on
        </Button>
        <Button variant="choice" chosen={false}>
          sunk off
        </Button>
        <Button variant="chip" chosen>
          chip on
        </Button>
        <Button variant="chip" chosen={false}>
          chip off
        </Button>
        <Button variant="tile" chosen={false} aria-pressed={undefined}>
          no choice
        </Button>
        <Button>lone</Button>
      </>,
    );
    const button = (name: string) => screen.getByRole('button', { name });
    for (const [on, off] of [
      ['pressed on', 'pressed off'],
      ['sunk on', 'sunk off'],
      ['chip on', 'chip off'],
    ] as const) {
      expect(button(on).getAttribute('aria-pressed'), on).toBe('true');
      expect(button(off).getAttribute('aria-pressed'), off).toBe('false');
      // The chosen one has left its shadow, pressed down by its depth; the others stand on theirs.
      expect(shadowDepth(button(on).style.boxShadow || 'none'), on).toBe(0);
      expect(button(on).style.transform, on).toBe('translateY(4px)');
      expect(shadowDepth(button(off).style.boxShadow), off).toBe(4);
      expect(button(off).style.transform, off).toBe('');
    }
    expect(button('pressed on').style.fontWeight).toBe('700');
    expect(button('sunk on').style.fontWeight).toBe('700');
    for (const sunk of ['sunk on', 'chip on']) {
      expect(button(sunk).style.backgroundColor, sunk).not.toBe(button('sunk off').style.backgroundColor);
    }
    // A caller that says a tile is no choice, and a plain button, are not announced as toggles.
    expect(button('no choice').hasAttribute('aria-pressed')).toBe(false);
    expect(button('lone').hasAttribute('aria-pressed')).toBe(false);
  });

  it('fills on hover only where a hover fill is given, and shows a default cursor while disabled', () => {
    render(
      <>
        <Button hoverFill="rgb(1, 2, 3)">filled</Button>
        <Button disabled>bare</Button>
      </>,
    );
    const filled = screen.getByRole('button', { name: 'filled' });
    expect(filled.style.getPropertyValue('--button-hover-fill')).toBe('rgb(1, 2, 3)');
    expect(filled.className).toContain('hover:bg-(--button-hover-fill)');
    expect(filled.style.cursor).toBe('pointer');
    const bare = screen.getByRole('button', { name: 'bare' });
    expect(bare.className).not.toContain('hover:bg-');
    expect(bare.style.cursor).toBe('default');
  });

  it.each([
    [
      'a shadowed button sinks by its shadow’s depth',
      { boxShadow: '0px 4px 0px #000' },
      false,
      undefined,
      'sink',
      '4px',
    ],
    ['a flat button dims', {}, false, undefined, 'dim', ''],
    [
      'a button drawing its own press adds nothing',
      { boxShadow: '0px 4px 0px #000' },
      true,
      undefined,
      'none',
      '',
    ],
    ['a button drawing its own press keeps its hover fill', {}, true, 'rgb(1, 2, 3)', 'none', ''],
  ])('pressed and hovered: %s', (_, style, ownFeedback, hoverFill, press, depth) => {
    render(
      <Button style={style} ownFeedback={ownFeedback} hoverFill={hoverFill}>
        pressable
      </Button>,
    );
    const button = screen.getByRole('button', { name: 'pressable' });
    const classes = button.className.split(' ');
    expect(classes.includes('enabled:active:shadow-none!')).toBe(press === 'sink');
    expect(classes.includes('enabled:active:opacity-60!')).toBe(press === 'dim');
    expect(classes.includes('enabled:hover:opacity-85')).toBe(press !== 'none' && !hoverFill);
    expect(classes.includes('enabled:hover:bg-(--button-hover-fill)!')).toBe(hoverFill !== undefined);
    expect(button.style.getPropertyValue('--button-press-depth')).toBe(depth);
  });
});

describe('shadowDepth', () => {
  it.each([
    ['0px 4px 0px #000', 4],
    ['0 5px 0 rgba(0, 0, 0, 0.5)', 5],
    ['none', 0],
    [undefined, 0],
    ['0px -2px 0px #000', 0],
  ])('of %j is %i', (shadow, depth) => {
    expect(shadowDepth(shadow)).toBe(depth);
  });
});
