import { act, cleanup, fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { init } from '../../../foundation/i18n/runtime';
import type { AppNotification } from '../../../foundation/resources/account/notifications';
import { FEEDBACK_THANKS_MS, FeedbackSheet } from '../feedback/feedback-sheet';
import { failure, preferenceService, renderSheet } from '../settings-test-kit';
import { NotificationList } from './notification-list';
import { ageOf, destinationOf, textValuesOf } from './notification-model';
import { NotificationSettingsSheet } from './notification-settings-sheet';

beforeAll(() => init());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const HOUR = 3_600_000;
const NOW = Date.parse('2026-06-15T12:00:00Z');
let nextId = 1;
const notification = (overrides: Partial<AppNotification> = {}): AppNotification => ({
  id: `n-${nextId++}`,
  type: 'appUpdate',
  payload: {},
  readAt: null,
  createdAt: new Date(NOW - 2 * HOUR).toISOString(),
  ...overrides,
});

describe('notification model', () => {
  it.each([
    ['practiceTime', {}, false, { kind: 'practice' }],
    ['newWords', {}, false, { kind: 'route', to: '/vocabularys' }],
    ['levelUp', {}, false, { kind: 'route', to: '/statistics' }],
    ['weeklyReport', {}, false, { kind: 'route', to: '/statistics' }],
    ['leaderboardClosing', {}, false, { kind: 'route', to: '/statistics' }],
    ['wordAnalyzed', { vocabularyId: 'v-7' }, false, { kind: 'route', to: '/vocabulary/v-7?by=vocabulary' }],
    ['wordAnalyzed', { vocabularyId: 'v-7' }, true, { kind: 'route', to: '/vocabularys?vocabularyId=v-7' }],
    ['wordAnalyzed', {}, false, null],
    [
      'wordsCaptured',
      { sourcePlatform: 'youtube', sourceTitle: 'Dark & Light' },
      false,
      { kind: 'route', to: '/vocabularys?sourcePlatform=youtube&sourceTitle=Dark+%26+Light' },
    ],
    ['wordsCaptured', {}, false, { kind: 'route', to: '/vocabularys' }],
    ['wordUnstudied', {}, false, null],
    ['appUpdate', {}, false, null],
    ['somethingNew', {}, false, null],
  ])('%s %j (wide: %s) leads to %j', (type, payload, wide, destination) => {
    expect(destinationOf({ type, payload }, wide)).toEqual(destination);
  });

  it.each([
    [{ sourceTitle: 'Le Monde', sourcePlatform: 'youtube', sourceHost: 'a.example' }, 'Le Monde'],
    [{ sourcePlatform: 'youtube', sourceHost: 'a.example' }, 'YouTube'],
    [{ sourceHost: 'a.example' }, 'a.example'],
    [{}, 'the web'],
  ])('a capture from %j reads as from %s', (payload, source) => {
    const values = textValuesOf(
      { type: 'wordsCaptured', payload: { ...payload, lemmas: ['Hund', 'Katze'] } },
      'the web',
    );
    expect(values).toMatchObject({ source, words: 'Hund, Katze', count: 0 });
  });

  it.each([
    [0.5, { key: 'justNow' }],
    [5.9, { key: 'hoursAgo', count: 5 }],
    [47, { key: 'yesterday' }],
    [49, { key: 'daysAgo', count: 2 }],
    [-3, { key: 'justNow' }],
  ])('%s hours ago reads %j', (hours, age) => {
    expect(ageOf(new Date(NOW - hours * HOUR).toISOString(), NOW)).toEqual(age);
  });
});

describe('NotificationList', () => {
  function openList(notifications: AppNotification[], { sessionFails = false } = {}) {
    const list = notifications.map((entry) => ({ ...entry }));
    const service = preferenceService(
      { targetLanguage: 'de' },
      {
        routes: {
          'GET /v1/notifications': () => ({
            status: 200,
            body: {
              data: { notifications: list, unreadCount: list.filter((entry) => !entry.readAt).length },
            },
          }),
          'PATCH /v1/notifications/read': async (request) => {
            const { notificationIds } = (await request.json()) as { notificationIds?: string[] };
            for (const entry of list)
              if (!notificationIds || notificationIds.includes(entry.id))
                entry.readAt = new Date().toISOString();
            return { status: 200, body: { data: {} } };
          },
          'GET /v1/preferences/profiles': () => ({
            status: 200,
            body: {
              data: [
                { id: 'p-de', targetLanguage: 'de', isDefault: true, archivedAt: null },
                { id: 'p-ja', targetLanguage: 'ja', isDefault: false, archivedAt: null },
              ],
            },
          }),
          'GET /v1/exercises/sessions/current': () =>
            sessionFails ? failure() : { status: 200, body: { data: { id: 's-42', status: 'ready' } } },
        },
      },
    );
    const onNavigate = vi.fn();
    renderSheet(<NotificationList onNavigate={onNavigate} />);
    const location = () => screen.getByTestId('location').textContent;
    return { service, onNavigate, location };
  }

  it('shows each notification with its texts; marking all read sends an empty body', async () => {
    const { service } = openList([
      notification({ type: 'practiceTime', payload: { count: 3 } }),
      notification({
        type: 'wordsCaptured',
        payload: { count: 2, lemmas: ['Hund', 'Katze'] },
        readAt: '2026-06-15T11:00:00Z',
      }),
      notification({
        type: 'wordAnalyzed',
        payload: { title: 'Hund', body: 'a dog', footer: 'from Le Monde' },
      }),
    ]);
    await screen.findByText('Practice time!');
    screen.getByText('3 words are waiting for you.');
    screen.getByText('2 words from the web');
    screen.getByText('Hund, Katze — meanings ready.');
    screen.getByText('from Le Monde');
    fireEvent.click(screen.getByRole('button', { name: /Mark all as read/ }));
    await waitFor(() => expect(screen.queryByRole('button', { name: /Mark all as read/ })).toBeNull());
    expect(service.linesOf('PATCH /v1/notifications/read').map((request) => request.body)).toEqual([{}]);
  });

  it('a press marks the card read and opens what it is about, leaving the drawer first', async () => {
    const levelUp = notification({ type: 'levelUp', payload: { level: 'B1' } });
    const { service, onNavigate, location } = openList([levelUp]);
    fireEvent.click(await screen.findByRole('button', { name: /Level up!/ }));
    expect(onNavigate).toHaveBeenCalledTimes(1);
    await waitFor(() => expect(location()).toBe('/statistics'));
    expect(service.linesOf('PATCH /v1/notifications/read').map((request) => request.body)).toEqual([
      { notificationIds: [levelUp.id] },
    ]);
  });

  it('a read notification without a destination cannot be pressed', async () => {
    const { service, onNavigate } = openList([
      notification({ type: 'appUpdate', readAt: '2026-06-15T11:00:00Z' }),
    ]);
    const card = await screen.findByRole('button', { name: /App updated/ });
    expect(card.hasAttribute('disabled')).toBe(true);
    fireEvent.click(card);
    expect(onNavigate).not.toHaveBeenCalled();
    expect(service.linesOf('PATCH /v1/notifications/read')).toEqual([]);
  });

  it('practice time in another profile switches to it, then opens a new session', async () => {
    const { service, location } = openList([
      notification({ type: 'practiceTime', payload: { count: 1, profileId: 'p-ja' } }),
    ]);
    fireEvent.click(await screen.findByRole('button', { name: /Practice time!/ }));
    await waitFor(() => expect(location()).toBe('/practice/s-42'));
    expect(service.patches()).toEqual([{ targetLanguage: 'ja' }]);
  });

  it('practice time falls back to the practices tab when no session can start', async () => {
    const { location } = openList([notification({ type: 'practiceTime', payload: { count: 1 } })], {
      sessionFails: true,
    });
    fireEvent.click(await screen.findByRole('button', { name: /Practice time!/ }));
    await waitFor(() => expect(location()).toBe('/practices'));
  });

  it('says when there is nothing, and when the list cannot load', async () => {
    openList([]);
    await screen.findByText('No notifications yet');
    cleanup();
    preferenceService({}, { routes: { 'GET /v1/notifications': () => failure() } });
    renderSheet(<NotificationList onNavigate={() => {}} />);
    await screen.findByText("Couldn't load notifications");
  });
});

describe('FeedbackSheet', () => {
  function openFeedback({ fails = false } = {}) {
    const service = preferenceService(
      {},
      {
        routes: {
          'POST /v1/feedback': () => (fails ? failure() : { status: 201, body: { data: { id: 'f-1' } } }),
        },
      },
    );
    const onDismiss = vi.fn();
    renderSheet(<FeedbackSheet onDismiss={onDismiss} />);
    const send = () => screen.getByRole('button', { name: /SEND FEEDBACK|SENDING/ });
    const type = (text: string) =>
      fireEvent.change(screen.getByLabelText('YOUR MESSAGE'), { target: { value: text } });
    return { service, onDismiss, send, type };
  }

  it('asks for each missing step in turn; a blank message keeps it unsendable', () => {
    const { send, type } = openFeedback();
    screen.getByText('Select how you feel to continue');
    fireEvent.click(screen.getByRole('radio', { name: 'Good' }));
    screen.getByText('Pick a category to continue');
    fireEvent.click(screen.getByRole('radio', { name: 'Design' }));
    type('    ');
    screen.getByText('Write a message to send');
    expect(send().hasAttribute('disabled')).toBe(true);
  });

  it('counts characters, stronger past 400, and takes no more than 500', () => {
    const { type } = openFeedback();
    const counter = screen.getByTestId('feedback-counter');
    type('a'.repeat(450));
    expect(counter.textContent).toBe('450 / 500');
    expect(counter.style.opacity).toBe('0.6');
    type('b'.repeat(620));
    expect((screen.getByLabelText('YOUR MESSAGE') as HTMLTextAreaElement).value).toHaveLength(500);
  });

  it('sends the message as typed, thanks the learner and closes 2.6 s later', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const { service, send, type, onDismiss } = openFeedback();
    fireEvent.click(screen.getByRole('radio', { name: 'Love it' }));
    fireEvent.click(screen.getByRole('radio', { name: 'Feature Req' }));
    type('  more decks  ');
    fireEvent.click(send());
    await screen.findByText('Thank you!');
    expect(service.linesOf('POST /v1/feedback').map((request) => request.body)).toEqual([
      { sentiment: 'love', category: 'feature', message: '  more decks  ' },
    ]);
    act(() => vi.advanceTimersByTime(FEEDBACK_THANKS_MS - 100));
    expect(onDismiss).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(100));
    expect(onDismiss).toHaveBeenCalledTimes(1);
  });

  it('keeps the form filled and says so when sending fails', async () => {
    const { send, type } = openFeedback({ fails: true });
    fireEvent.click(screen.getByRole('radio', { name: 'Not happy' }));
    fireEvent.click(screen.getByRole('radio', { name: 'Performance' }));
    type('slow start');
    fireEvent.click(send());
    await screen.findByText("Couldn't send your feedback right now. Please try again.");
    expect((screen.getByLabelText('YOUR MESSAGE') as HTMLTextAreaElement).value).toBe('slow start');
    expect(screen.getByRole('radio', { name: 'Not happy' }).getAttribute('aria-checked')).toBe('true');
  });
});

describe('NotificationSettingsSheet', () => {
  it('takes the stored values, sends one field per change, and hides the schedule while reminders are off', async () => {
    const service = preferenceService({
      practiceRemindersEnabled: true,
      reminderFrequency: 'weekly',
      practiceTime: '19:30',
      captureNotificationsEnabled: false,
      weeklyReportEnabled: true,
    });
    renderSheet(<NotificationSettingsSheet />);
    const weekly = await screen.findByRole('button', { name: 'Weekly' });
    await waitFor(() => expect(weekly.getAttribute('aria-pressed')).toBe('true'));
    expect(screen.queryByText('Announce After')).toBeNull();
    expect(screen.getByRole('switch', { name: 'Weekly Report' }).getAttribute('aria-checked')).toBe('true');

    fireEvent.click(screen.getByRole('switch', { name: 'Level Up' }));
    fireEvent.click(screen.getByRole('button', { name: 'Daily' }));
    fireEvent.click(screen.getByRole('switch', { name: 'Practice Reminders' }));
    expect(screen.queryByText('Reminder Frequency')).toBeNull();
    fireEvent.click(screen.getByRole('switch', { name: 'Practice Reminders' }));
    expect(screen.getByRole('button', { name: 'Daily' }).getAttribute('aria-pressed')).toBe('true');

    fireEvent.click(screen.getByRole('switch', { name: 'Browser Captures' }));
    fireEvent.click(await screen.findByRole('button', { name: 'Instant' }));
    fireEvent.click(screen.getByRole('button', { name: 'Quiet' }));
    await waitFor(() => expect(service.patches()).toHaveLength(7));
    expect(service.patches()).toEqual([
      { levelUpEnabled: false },
      { reminderFrequency: 'daily' },
      { practiceRemindersEnabled: false },
      { practiceRemindersEnabled: true },
      { captureNotificationsEnabled: true },
      { captureDigestMinutes: 0 },
      { captureNotificationLoudness: 'passive' },
    ]);
  });
});
