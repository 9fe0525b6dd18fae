import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import {
  ribbonDayShare,
  weekRibbonColumnWidth,
  weekRingDashOffset,
  WeeklyProgressDays,
  WeekRibbon,
} from './week-views';

afterEach(cleanup);

const FULL = 2 * Math.PI * 13;

describe('week views', () => {
  it.each([
    [296, 39],
    [200, 26],
  ])('a ribbon %i wide has columns of %i px', (width, column) => {
    expect(weekRibbonColumnWidth(width)).toBe(column);
  });

  it.each([
    {
      name: 'an active day without progress',
      day: 'Fr',
      progress: undefined,
      share: 1,
    },
    { name: 'half done', day: 'Mo', progress: 0.5, share: 0.5 },
    { name: 'more than done', day: 'Mo', progress: 1.4, share: 1 },
    { name: 'below nothing', day: 'Mo', progress: -0.2, share: 0 },
    {
      name: 'an active day with little progress',
      day: 'Fr',
      progress: 0.1,
      share: 1,
    },
    { name: 'an idle day', day: 'Tu', progress: undefined, share: 0 },
  ])('ribbon bar: $name', ({ day, progress, share }) => {
    expect(ribbonDayShare(day, ['Fr'], progress === undefined ? undefined : { [day]: progress })).toBe(share);
  });

  it.each([
    { name: 'an active day without progress is full', day: 'Fr', offset: 0 },
    {
      name: 'half done covers half',
      day: 'Mo',
      progress: 0.5,
      offset: FULL / 2,
    },
    { name: 'progress 1.4 covers all', day: 'Mo', progress: 1.4, offset: 0 },
    {
      name: 'progress -0.2 covers none',
      day: 'Mo',
      progress: -0.2,
      offset: FULL,
    },
    { name: 'today counts as done', day: 'Th', offset: 0 },
    {
      name: 'today without today-progress is empty',
      day: 'Th',
      useToday: false,
      offset: FULL,
    },
    {
      name: 'a given offset is used unchanged',
      day: 'Mo',
      progress: 0.5,
      given: 12.5,
      offset: 12.5,
    },
  ])('ring: $name', ({ day, progress, useToday = true, given, offset }) => {
    const result = weekRingDashOffset({
      day,
      todayLabel: 'Th',
      activeDays: ['Fr'],
      dayProgress: progress === undefined ? undefined : { [day]: progress },
      progressOffsets: given === undefined ? undefined : { [day]: given },
      useTodayProgress: useToday,
    });
    expect(result).toBeCloseTo(offset, 6);
  });

  it('cuts labels to two characters in the ribbon and shows them whole in the rings', () => {
    const getLabel = (day: string) => `${day}nday`;
    const { container: ribbon } = render(<WeekRibbon getLabel={getLabel} todayLabel="Mo" />);
    expect([...ribbon.querySelectorAll('svg text')].map((t) => t.textContent)).toEqual([
      'Mo',
      'Tu',
      'We',
      'Th',
      'Fr',
      'Sa',
      'Su',
    ]);
    cleanup();
    render(<WeeklyProgressDays getLabel={getLabel} />);
    expect(screen.getAllByRole('listitem').map((item) => item.getAttribute('aria-label'))[0]).toBe('Monday');
  });

  it('gives two ring rows on one page their own filters', () => {
    const { container } = render(
      <>
        <WeeklyProgressDays />
        <WeeklyProgressDays />
      </>,
    );
    const ids = [...container.querySelectorAll('filter')].map((f) => f.id);
    expect(new Set(ids).size).toBe(ids.length);
    expect(ids.filter((id) => id.startsWith('wpd-100-'))).toHaveLength(14);
  });
});
