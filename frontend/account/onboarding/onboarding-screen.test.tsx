// Onboarding as a new learner goes through it: each step's answer, the receipt filling in, the
// request that finishes it, and a failed request that can be sent again.
import { act, cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHostBridge } from '../../bridge/fake-host-bridge';
import { init } from '../../foundation/i18n/runtime';
import { openScreen } from '../../foundation/navigation/screen-test-kit';
import { fakeService, signIn, type RouteAnswer } from '../../foundation/resources/words/words-test-kit';
import { OnboardingScreen } from './onboarding-screen';

const option = (code: string, en = code) => ({ code, labels: { en } });
const OPTIONS = {
  targetLanguages: [option('en', 'English')],
  nativeLanguages: ['en', 'de', 'tr'].map((code) => option(code)),
  purposes: ['business', 'exam', 'reading'].map((code) => option(code)),
  interests: ['law', 'sport', 'knitting'].map((code) =>
    option(code, code === 'knitting' ? 'Knitting' : code),
  ),
  proficiencyLevels: ['a1', 'a2', 'b1', 'b2'].map((code) => option(code)),
  maxLearningPurposes: 2,
  maxInterestTopics: 5,
  belowThresholdLevels: ['a1', 'a2'],
};

beforeAll(() => init());
beforeEach(() => {
  signIn('learner-1');
  Object.defineProperty(navigator, 'language', {
    configurable: true,
    get: () => 'en-GB',
  });
  vi.stubGlobal('alert', vi.fn());
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  delete (navigator as unknown as Record<string, unknown>).language;
});

function openOnboarding(complete: (request: Request) => RouteAnswer | Promise<RouteAnswer>) {
  const service = fakeService({
    'GET /v1/onboarding/options': () => ({
      status: 200,
      body: { data: OPTIONS },
    }),
    'POST /v1/onboarding': complete,
  });
  const { router } = openScreen(
    [
      { path: '/onboarding', element: <OnboardingScreen /> },
      { path: '/', element: <p>home</p> },
    ],
    '/onboarding',
  );
  return { service, router };
}

const press = (name: string | RegExp) =>
  act(async () => fireEvent.click(screen.getByRole('button', { name })));
const continueButton = () => screen.getByTestId('onboarding-next') as HTMLButtonElement;
const receiptLine = (key: string) => document.querySelector(`[data-receipt-row="${key}"]`)!.textContent;

describe('the top row', () => {
  it.each([
    ['the desktop main window', '40px', 'main'],
    ['the capture panel', '0px', 'capture'],
    ['a browser', '0px', null],
  ])('in %s keeps clear of the window buttons by %s', async (_, margin, label) => {
    const bridge = label === null ? undefined : installFakeHostBridge({ label });
    try {
      openOnboarding(() => ({ status: 500, body: {} }));
      await screen.findByText('Where are you based?');
      expect(screen.getByTestId('onboarding-top-row').style.marginTop).toBe(margin);
    } finally {
      bridge?.remove();
    }
  });
});

describe('onboarding', () => {
  it('goes through the eight steps and finishes with one request', async () => {
    const { service, router } = openOnboarding(() => ({
      status: 200,
      body: { data: { onboardingCompletedAt: '2026-12-13T09:00:00Z' } },
    }));
    // Country: the device's region is chosen already.
    expect(await screen.findByText('Where are you based?')).toBeTruthy();
    expect(receiptLine('country')).toContain('United Kingdom');
    expect(screen.getByText('5 lines left')).toBeTruthy();
    await press('Change');
    fireEvent.change(within(screen.getByRole('dialog')).getByRole('searchbox'), { target: { value: 'ge' } });
    await press(/Germany/);
    expect(receiptLine('country')).toContain('🇩🇪 Germany');
    await press('Continue');

    // First language: the interface's English stands until another is chosen.
    expect(receiptLine('language')).toContain('English');
    await press('German');
    await press('Continue');

    // The language learnt must be chosen even when only one is offered.
    expect(continueButton().disabled).toBe(true);
    await press('English');
    await press('Continue');

    // Purposes: at most two; the first is the main one.
    await press('An exam');
    await press('Work');
    expect(
      (
        screen.getByRole('button', {
          name: 'Reading widely',
        }) as HTMLButtonElement
      ).disabled,
    ).toBe(true);
    expect(screen.getByText('Mainly this')).toBeTruthy();
    fireEvent.change(screen.getByPlaceholderText('IELTS, TOEFL, YDS…'), {
      target: { value: 'ielts ' },
    });
    await press('Continue');

    // A level below the threshold needs the acknowledgement, again after every choice.
    await press(/^A2/);
    expect(continueButton().disabled).toBe(true);
    await act(async () => fireEvent.click(screen.getByRole('checkbox')));
    expect(continueButton().disabled).toBe(false);
    await press(/^A1/);
    expect(continueButton().disabled).toBe(true);
    await act(async () => fireEvent.click(screen.getByRole('checkbox')));
    await press('Continue');

    // Interests skipped: the line is declined.
    await press(/Skip/);
    expect(receiptLine('interests')).toContain('—');

    // Rhythm: a goal and a time slot.
    await press('10 words');
    await press('MORNING');
    expect(receiptLine('rhythm')).toContain('10 words · 08:00');
    await press('Continue');

    // Colour, then finish.
    expect(screen.getByText('No. 0001')).toBeTruthy();
    await press('Garnet');
    await press('Start learning');
    await waitFor(() => expect(router.state.location.pathname).toBe('/'));
    const sent = service.linesOf('POST /v1/onboarding');
    expect(sent).toHaveLength(1);
    expect(sent[0]!.body).toEqual({
      country: 'DE',
      nativeLanguage: 'de',
      targetLanguage: 'en',
      learningPurposes: ['exam', 'business'],
      proficiencyLevel: 'a1',
      leaderboardOptIn: false,
      timezone: Intl.DateTimeFormat().resolvedOptions().timeZone || 'UTC',
      colorPalette: 'garnet',
      belowThresholdAcknowledged: true,
      examCode: 'ielts',
      dailyGoalWords: 10,
      practiceTime: '08:00',
    });
    expect(globalThis.alert).toHaveBeenCalledWith(expect.stringContaining('A tip before you start'));
  });

  it('a failed finish keeps every answer and can be sent again', async () => {
    let attempts = 0;
    const { router } = openOnboarding(() => {
      attempts += 1;
      return attempts === 1 ? 'offline' : { status: 200, body: { data: { onboardingCompletedAt: 'x' } } };
    });
    await screen.findByText('Where are you based?');
    await press('Continue');
    await press('Continue');
    await press('English');
    await press('Continue');
    await press('Reading widely');
    await press('Continue');
    await press(/^B2/);
    await press('Continue');
    await press('Continue');
    await press('Continue');
    await press('Start learning');
    expect(await screen.findByText("Couldn't save that. Check your connection and try again.")).toBeTruthy();
    expect(receiptLine('level')).toContain('B2');
    await press('Start learning');
    await waitFor(() => expect(router.state.location.pathname).toBe('/'));
    expect(attempts).toBe(2);
  });
});
