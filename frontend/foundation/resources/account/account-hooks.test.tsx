import { act, cleanup, renderHook, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useClaimPairingMutation, useCaptureKeys } from './capture-keys';
import { useRevokeSessionMutation } from './device-sessions';
import { useSubmitReportMutation } from './feedback';
import {
  useActiveProfileId,
  useLearningProfiles,
  useSwitchLearningProfileMutation,
} from './learning-profiles';
import { useMarkNotificationsReadMutation } from './notifications';
import {
  resolveOnboardingOptionLabel,
  useCompleteOnboardingMutation,
  useCompleteTourMutation,
  type OnboardingSubmission,
} from './onboarding';
import { useLearningLanguages, usePreferences, useUpdatePreferenceMutation } from './preferences';
import { client, fakeService, newQueryClient, wrapperOf } from '../words/words-test-kit';
import { accountKeys } from './account-keys';

function renderWith<T>(hook: () => T, queryClient = newQueryClient()) {
  return { queryClient, ...renderHook(hook, { wrapper: wrapperOf(queryClient) }) };
}

const profile = (id: string, targetLanguage: string, isDefault: boolean) => ({
  id,
  targetLanguage,
  isDefault,
  archivedAt: null,
});

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe('preferences', () => {
  it('sends a one-member update as it is and reads the preferences again', async () => {
    let theme = 'system';
    const service = fakeService({
      'GET /v1/preferences': () => ({ status: 200, body: { data: { themeMode: theme, fontSize: 'md' } } }),
      'PATCH /v1/preferences': () => {
        theme = 'dark';
        return { status: 200, body: { data: { themeMode: theme, fontSize: 'md' } } };
      },
    });
    const { result } = renderWith(() => ({
      preferences: usePreferences(undefined, client),
      update: useUpdatePreferenceMutation(client),
    }));
    await waitFor(() => expect(result.current.preferences.data?.themeMode).toBe('system'));

    await act(() => result.current.update.mutateAsync({ themeMode: 'dark' }));

    expect(service.linesOf('PATCH').map((r) => r.body)).toEqual([{ themeMode: 'dark' }]);
    await waitFor(() => expect(result.current.preferences.data?.themeMode).toBe('dark'));
    expect(service.linesOf('GET /v1/preferences')).toHaveLength(2);
  });

  it('throws a refused update as the service sent it', async () => {
    const refusal = { errorCode: 'common.invalid_field', params: { field: 'themeMode' }, code: 400 };
    fakeService({ 'PATCH /v1/preferences': () => ({ status: 400, body: refusal }) });
    const { result } = renderWith(() => useUpdatePreferenceMutation(client));
    await expect(result.current.mutateAsync({ themeMode: 'dark' })).rejects.toEqual(refusal);
  });

  it('reads the two languages from the cache, "en" while unknown', async () => {
    const { result, queryClient } = renderWith(() => useLearningLanguages());
    expect(result.current).toEqual({ nativeLanguage: 'en', targetLanguage: 'en' });
    act(() =>
      queryClient.setQueryData(accountKeys.preferences, { nativeLanguage: 'tr', targetLanguage: 'de' }),
    );
    await waitFor(() => expect(result.current).toEqual({ nativeLanguage: 'tr', targetLanguage: 'de' }));
  });
});

describe('switching the learning profile', () => {
  it.each([
    {
      name: 'to a cached profile: the active id changes at once',
      before: [profile('p-de', 'de', true), profile('p-fr', 'fr', false)],
      target: 'fr',
      idAfterSuccess: 'p-fr',
    },
    {
      name: 'to a language without a cached profile: nothing changes until the list is in again',
      before: [profile('p-de', 'de', true)],
      target: 'es',
      idAfterSuccess: 'p-de',
    },
  ])('$name', async ({ before, target, idAfterSuccess }) => {
    let profiles = before;
    let releaseRefetch: () => void = () => {};
    const refetched = new Promise<void>((resolve) => (releaseRefetch = resolve));
    let listCalls = 0;
    const service = fakeService({
      'GET /v1/preferences/profiles': async () => {
        listCalls += 1;
        // The second fetch (the refresh after the switch) waits, so the cache in between is seen.
        if (listCalls > 1) await refetched;
        return { status: 200, body: { data: profiles } };
      },
      'GET /v1/preferences': () => ({ status: 200, body: { data: { targetLanguage: target } } }),
      'PATCH /v1/preferences': () => {
        const known = profiles.some((p) => p.targetLanguage === target);
        profiles = [
          ...profiles.map((p) => ({ ...p, isDefault: p.targetLanguage === target })),
          ...(known ? [] : [profile(`p-${target}`, target, true)]),
        ];
        return { status: 200, body: { data: { targetLanguage: target } } };
      },
    });
    const { result } = renderWith(() => ({
      activeId: useActiveProfileId(client),
      list: useLearningProfiles(undefined, client),
      preferences: usePreferences(undefined, client),
      switchTo: useSwitchLearningProfileMutation(client),
    }));
    await waitFor(() => expect(result.current.activeId).toBe('p-de'));

    act(() => result.current.switchTo.mutate(target));
    await waitFor(() => expect(listCalls).toBe(2));
    expect(result.current.activeId).toBe(idAfterSuccess);
    expect(result.current.switchTo.isPending).toBe(true);
    expect(service.linesOf('PATCH').map((r) => r.body)).toEqual([{ targetLanguage: target }]);

    releaseRefetch();
    await waitFor(() => expect(result.current.switchTo.isSuccess).toBe(true));
    expect(result.current.activeId).toBe(`p-${target}`);
    expect(service.linesOf('GET /v1/preferences')).toHaveLength(4); // profiles and preferences, twice each
  });
});

describe('onboarding and tours', () => {
  const submission: OnboardingSubmission = {
    country: 'DE',
    nativeLanguage: 'de',
    targetLanguage: 'en',
    learningPurposes: ['reading'],
    proficiencyLevel: 'b1',
    leaderboardOptIn: false,
    timezone: 'Europe/Berlin',
    colorPalette: 'ink',
  };

  it('writes a completed tour into the cache without another request', async () => {
    const service = fakeService({
      'POST /v1/onboarding/tours/word-bank': () => ({
        status: 200,
        body: { data: { completedTours: ['word-bank'] } },
      }),
    });
    const { result, queryClient } = renderWith(() => useCompleteTourMutation(client));
    queryClient.setQueryData(accountKeys.preferences, { completedTours: [] });
    await act(() => result.current.mutateAsync('word-bank'));
    expect(queryClient.getQueryData(accountKeys.preferences)).toEqual({ completedTours: ['word-bank'] });
    expect(service.requests.map((r) => r.line)).toEqual(['POST /v1/onboarding/tours/word-bank']);
  });

  it('writes the completed onboarding into the cache, then reads the preferences again', async () => {
    const completed = { onboardingCompletedAt: '2026-06-15T08:00:00Z', targetLanguage: 'en' };
    const service = fakeService({
      'POST /v1/onboarding': () => ({ status: 200, body: { data: completed } }),
      'GET /v1/preferences': () => ({ status: 200, body: { data: { ...completed, themeMode: 'system' } } }),
    });
    const { result, queryClient } = renderWith(() => ({
      preferences: usePreferences(undefined, client),
      complete: useCompleteOnboardingMutation(client),
    }));
    await waitFor(() => expect(result.current.preferences.isSuccess).toBe(true));
    await act(() => result.current.complete.mutateAsync(submission));
    expect(service.linesOf('POST').map((r) => r.body)).toEqual([submission]);
    await waitFor(() => expect(service.linesOf('GET /v1/preferences')).toHaveLength(2));
    expect(queryClient.getQueryData(accountKeys.preferences)).toMatchObject(completed);
  });

  it.each([
    { name: 'interface text first', translate: () => 'Arbeit', language: 'de', text: 'Arbeit' },
    { name: 'label in the language', translate: () => undefined, language: 'de', text: 'Beruf' },
    { name: 'English label', translate: undefined, language: 'ja', text: 'Work' },
  ])('option label: $name', ({ translate, language, text }) => {
    const option = { code: 'business', labels: { en: 'Work', de: 'Beruf' } };
    expect(resolveOnboardingOptionLabel(option, language, translate)).toBe(text);
  });

  it('falls back to the code when no label fits', () => {
    expect(resolveOnboardingOptionLabel({ code: 'law', labels: {} }, 'fr')).toBe('law');
  });
});

describe('what mutations refresh', () => {
  it.each([
    {
      name: 'marking every notification read sends an empty object',
      run: (c: typeof client) => renderWith(() => useMarkNotificationsReadMutation(c)),
      argument: {},
      route: 'PATCH /v1/notifications/read',
      answer: { status: 200, body: { data: { unreadCount: 0 } } },
      sentBody: {},
      refreshed: [accountKeys.notifications],
      kept: [accountKeys.sessions],
    },
    {
      name: 'marking some notifications read sends their ids',
      run: (c: typeof client) => renderWith(() => useMarkNotificationsReadMutation(c)),
      argument: { notificationIds: ['n1', 'n2'] },
      route: 'PATCH /v1/notifications/read',
      answer: { status: 200, body: { data: { unreadCount: 3 } } },
      sentBody: { notificationIds: ['n1', 'n2'] },
      refreshed: [accountKeys.notifications],
      kept: [accountKeys.sessions],
    },
    {
      name: 'ending a session refreshes the sessions and the sign-in history',
      run: (c: typeof client) => renderWith(() => useRevokeSessionMutation(c)),
      argument: 's-2',
      route: 'DELETE /v1/sessions/s-2',
      answer: { status: 204 },
      sentBody: undefined,
      refreshed: [accountKeys.sessions, accountKeys.loginHistory],
      kept: [accountKeys.notifications],
    },
  ])('$name', async ({ run, argument, route, answer, sentBody, refreshed, kept }) => {
    const service = fakeService({ [route]: () => answer });
    const { result, queryClient } = run(client);
    for (const key of [...refreshed, ...kept]) queryClient.setQueryData(key, { cached: true });
    await act(() => (result.current.mutateAsync as (value: unknown) => Promise<unknown>)(argument));
    expect(service.linesOf(route).map((r) => r.body)).toEqual([sentBody]);
    for (const key of refreshed) expect(queryClient.getQueryState(key)?.isInvalidated).toBe(true);
    for (const key of kept) expect(queryClient.getQueryState(key)?.isInvalidated).toBe(false);
  });
});

describe('capture keys and reports', () => {
  it('reads an answer without data as no keys', async () => {
    fakeService({ 'GET /v1/capture-keys': () => ({ status: 200, body: {} }) });
    const { result } = renderWith(() => useCaptureKeys(client));
    await waitFor(() => expect(result.current.data).toEqual([]));
  });

  it('throws a refused pairing code as the service sent it', async () => {
    const refusal = { errorCode: 'vocabulary.capture_key.not_accepted', code: 400 };
    fakeService({
      'POST /v1/capture-keys/pairings/ABC%C2%B7DEF/claim': () => ({ status: 400, body: refusal }),
    });
    const { result } = renderWith(() => useClaimPairingMutation(client));
    await expect(result.current.mutateAsync('ABC·DEF')).rejects.toEqual(refusal);
  });

  it.each([
    { suggestion: '   ', sent: undefined },
    { suggestion: 'Use "dog"', sent: 'Use "dog"' },
  ])('a report with suggestion "$suggestion"', async ({ suggestion, sent }) => {
    const service = fakeService({
      'POST /v1/reports': () => ({ status: 201, body: { data: { id: 'r1' } } }),
    });
    const { result } = renderWith(() => useSubmitReportMutation(client));
    await act(() =>
      result.current.mutateAsync({
        targetType: 'vocabulary',
        targetId: 'w1',
        targetSnapshot: { word: 'Hund' },
        issueType: 'definition',
        description: 'Wrong sense',
        suggestion,
      }),
    );
    expect((service.requests[0]?.body as { suggestion?: string }).suggestion).toBe(sent);
  });
});

// The active id the caches are scoped by, while the list is loading and without profiles.
describe('the active profile id', () => {
  it.each([
    {
      name: 'no default: the first profile',
      list: [profile('a', 'de', false), profile('b', 'fr', false)],
      id: 'a',
    },
    { name: 'no profiles: none', list: [], id: undefined },
  ])('$name', async ({ list, id }) => {
    fakeService({ 'GET /v1/preferences/profiles': () => ({ status: 200, body: { data: list } }) });
    const { result, queryClient } = renderWith(() => useActiveProfileId(client));
    await waitFor(() =>
      expect(queryClient.getQueryState(accountKeys.learningProfiles)?.status).toBe('success'),
    );
    expect(result.current).toBe(id);
  });
});
