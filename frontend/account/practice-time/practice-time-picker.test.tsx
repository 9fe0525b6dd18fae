import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { init } from '../../foundation/i18n/runtime';
import { ThemeProvider } from '../../foundation/theme/theme-provider';
import { positionOfTime, timeAtPosition, timeZonePlace } from './practice-time';
import { PracticeTimePicker } from './practice-time-picker';

beforeAll(() => init());
afterEach(() => cleanup());

describe('practice-time scale', () => {
  it.each([
    { value: '06:00', position: 0 },
    { value: '24:00', position: 1 },
    { value: '15:00', position: 0.5 },
    { value: '25:30', position: 1 },
    { value: '05:00', position: 0 },
    { value: 'evening', position: positionOfTime('20:00') },
    { value: '7.30', position: positionOfTime('20:00') },
    { value: null, position: positionOfTime('20:00') },
  ])('$value starts at $position', ({ value, position }) => {
    expect(positionOfTime(value)).toBeCloseTo(position);
  });

  it.each([
    { position: 0, time: '06:00' },
    { position: 1, time: '24:00' },
    { position: 1.4, time: '24:00' },
    { position: 0.5, time: '15:00' },
    { position: 0.0005, time: '06:01' },
  ])('position $position reads $time', ({ position, time }) => {
    expect(timeAtPosition(position)).toBe(time);
  });

  it.each([
    ['America/New_York', 'New York'],
    ['Europe/Berlin', 'Berlin'],
    ['', 'UTC'],
  ])('time zone %s shows as %s', (zone, place) => {
    expect(timeZonePlace(zone)).toBe(place);
  });
});

function showPicker(value: string | null = null) {
  const onChange = vi.fn();
  const view = render(
    <ThemeProvider>
      <PracticeTimePicker value={value} onChange={onChange} />
    </ThemeProvider>,
  );
  // Unmeasured, the track counts as 260 px wide from the page's left edge.
  return {
    onChange,
    view,
    track: screen.getByRole('slider'),
    shown: () => screen.getByTestId('practice-time').textContent,
  };
}

describe('practice-time picker', () => {
  it('reports the track only when let go: 24:00 at the right end, 06:00 at the left', () => {
    const { onChange, track, shown } = showPicker();
    expect(shown()).toBe('20:00');
    fireEvent.pointerDown(track, { clientX: 130, pointerId: 1 });
    fireEvent.pointerMove(track, { clientX: 400, pointerId: 1 });
    expect(shown()).toBe('24:00');
    expect(onChange).not.toHaveBeenCalled();
    fireEvent.pointerUp(track, { clientX: 400, pointerId: 1 });
    expect(onChange).toHaveBeenLastCalledWith('24:00');

    fireEvent.pointerDown(track, { clientX: -20, pointerId: 2 });
    fireEvent.pointerCancel(track, { pointerId: 2 });
    expect(onChange).toHaveBeenLastCalledWith('06:00');
    expect(onChange).toHaveBeenCalledTimes(2);
  });

  it('a slot sets its time at once and the highlight follows the time', () => {
    const { onChange, shown } = showPicker('09:30');
    expect(screen.getByRole('button', { name: 'MORNING' }).getAttribute('aria-pressed')).toBe('true');
    fireEvent.click(screen.getByRole('button', { name: 'AFTERNOON' }));
    expect(onChange).toHaveBeenCalledWith('14:00');
    expect(shown()).toBe('14:00');
    expect(screen.getByRole('button', { name: 'AFTERNOON' }).getAttribute('aria-pressed')).toBe('true');
  });

  it('adopts a value that arrives later once, and ignores later changes', () => {
    const { view, shown } = showPicker(null);
    const rerender = (value: string) =>
      view.rerender(
        <ThemeProvider>
          <PracticeTimePicker value={value} onChange={() => {}} />
        </ThemeProvider>,
      );
    rerender('07:15');
    expect(shown()).toBe('07:15');
    rerender('22:00');
    expect(shown()).toBe('07:15');
  });
});
