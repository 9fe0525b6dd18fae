import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ThemeProvider } from '../theme/theme-provider';
import { buildTheme } from '../theme/theme-object';
import { AvatarBadge, NotificationBadge } from './badges';
import {
  arcLabelPath,
  arcLabelStartOffset,
  engravedBarFill,
  EngravedArcLabel,
  EngravedProgressRing,
  EngravedSwitch,
  ringDash,
  switchKnobPosition,
} from './engraved-shapes';

afterEach(cleanup);

const C35 = 2 * Math.PI * 35;

describe('engraved shape arithmetic', () => {
  it.each([
    { progress: 150, offset: 0 },
    { progress: -10, offset: C35 },
    { progress: 25, offset: C35 * 0.75 },
  ])('a ring at $progress % has dash offset $offset', ({ progress, offset }) => {
    const { container } = render(<EngravedProgressRing progress={progress} />);
    const ring = container.querySelector('[data-part="progress"]')!;
    expect(Number(ring.getAttribute('stroke-dashoffset'))).toBeCloseTo(offset, 6);
    expect(Number(ring.getAttribute('stroke-dasharray'))).toBeCloseTo(C35, 6);
    expect(ring.getAttribute('transform')).toBe('rotate(-90 50 50)');
  });

  it('dashes a ring by share', () => {
    expect(ringDash(13, 0.5).dashOffset).toBeCloseTo(Math.PI * 13, 6);
  });

  it.each([
    { ratio: 0.01, fill: 6 },
    { ratio: 0, fill: 0 },
    { ratio: -1, fill: 0 },
    { ratio: 0.5, fill: 100 },
    { ratio: 2, fill: 200 },
  ])('a 200 x 6 bar at ratio $ratio fills $fill', ({ ratio, fill }) => {
    expect(engravedBarFill(ratio, 200, 6)).toBe(fill);
  });

  it.each([
    { on: false, w: 60, h: 30, knob: 20, cx: 15, cy: 15, shadowCy: 16.2 },
    { on: true, w: 60, h: 30, knob: 20, cx: 45, cy: 15, shadowCy: 16.2 },
    { on: false, w: 44, h: 24, knob: 18, cx: 12, cy: 12, shadowCy: 13.2 },
    { on: true, w: 44, h: 24, knob: 18, cx: 32, cy: 12, shadowCy: 13.2 },
  ])('a $w x $h switch (on: $on) puts its knob at $cx', ({ on, w, h, knob, cx, cy, shadowCy }) => {
    expect(switchKnobPosition(on, w, h, knob)).toEqual({
      cx,
      cy,
      r: knob / 2,
      shadowCy,
    });
  });

  it('draws a switch with room for the knob shadow that overlaps what follows', () => {
    const { container } = render(<EngravedSwitch on width={60} height={30} knobSize={20} />);
    const svg = container.querySelector('svg')!;
    expect(svg.getAttribute('viewBox')).toBe('0 0 60 33');
    expect(svg.style.marginBottom).toBe('-3px');
    expect(container.querySelector('[data-part="knob"]')!.getAttribute('cx')).toBe('45');
  });

  it('runs the arc path from the leftmost point over the bottom first', () => {
    expect(arcLabelPath(100, 40)).toBe('M 10 50 A 40 40 0 1 0 90 50 A 40 40 0 1 0 10 50');
    // "ABC" at 10 px, spacing 0.5: w = 20.4 + 1.5; centred on the bottom point.
    expect(arcLabelStartOffset('ABC', 40, 10, 0.5)).toBeCloseTo(Math.PI * 20 - 10.95, 6);
    expect(arcLabelStartOffset('A'.repeat(100), 10, 10, 0)).toBe(0);
  });

  it('shows ampersands and less-than signs of an arc label as they are', () => {
    const { container } = render(
      <EngravedArcLabel text="R&D <3" size={100} radius={40} fontSize={10} accessibilityLabel="R&D <3" />,
    );
    expect(container.querySelector('textPath')!.textContent).toBe('R&D <3');
    expect(screen.getByRole('img', { name: 'R&D <3' })).toBeTruthy();
  });
});

describe('badges', () => {
  it('draws nothing for no notifications', () => {
    const { container } = render(<NotificationBadge count={0} />);
    expect(container.childElementCount).toBe(0);
  });

  it('shows the count on the danger colour', () => {
    render(<NotificationBadge count={4} />);
    const badge = screen.getByRole('status');
    expect(badge.textContent).toBe('4');
    expect(badge.style.backgroundColor).not.toBe('');
  });

  it('draws a raised badge on the dark scheme as a plate without rings, and sinks it while pressed', () => {
    const dark = buildTheme('default', 'dark');
    const onPressIn = vi.fn();
    const onPress = vi.fn();
    const { container } = render(
      <ThemeProvider mode="dark">
        <AvatarBadge letter="K" relief="raised" onNotificationPress={onPress} onPressIn={onPressIn} />
      </ThemeProvider>,
    );
    const badge = screen.getByRole('button', { name: 'Avatar ve Bildirimler' });
    expect(container.querySelector('[data-ring]')).toBeNull();
    expect([dark.plate.fill, hexToRgb(dark.plate.fill)]).toContain(badge.style.backgroundColor);
    expect(badge.style.boxShadow).not.toBe('');

    fireEvent.pointerDown(badge);
    expect(onPressIn).toHaveBeenCalledOnce();
    expect(badge.style.opacity).toBe('0.7');
    expect(badge.style.boxShadow).toBe('');
    fireEvent.pointerUp(badge);
    fireEvent.click(badge);
    expect(badge.style.opacity).toBe('1');
    expect(onPress).toHaveBeenCalledOnce();
  });

  it('gives a cut badge rings and no shadow, and no press feedback without a handler', () => {
    const { container } = render(
      <ThemeProvider mode="light">
        <AvatarBadge letter="m" badgeSize={60} />
      </ThemeProvider>,
    );
    const badge = screen.getByRole('button');
    const outer = container.querySelector<HTMLElement>('[data-ring="outer"]')!;
    expect(outer.style.border).toMatch(/^5px solid rgba\(0, ?0, ?0, ?0\.45\)$/);
    expect(container.querySelector('[data-ring="inner"]')).not.toBeNull();
    expect(badge.style.boxShadow).toBe('');
    fireEvent.pointerDown(badge);
    expect(badge.style.opacity).toBe('1');
  });
});

function hexToRgb(hex: string): string {
  const v = Number.parseInt(hex.slice(1), 16);
  return `rgb(${(v >> 16) & 255}, ${(v >> 8) & 255}, ${v & 255})`;
}
