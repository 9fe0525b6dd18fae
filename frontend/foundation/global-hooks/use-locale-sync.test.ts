// @vitest-environment happy-dom
import { afterEach, expect, it, vi } from 'vitest';
import { useLocaleStore } from '../i18n/locale-store';
import { changeLanguage } from '../i18n/runtime';
import type { InterfaceLanguage } from '../i18n/supported-languages';
import { runLanguageSync } from './use-locale-sync';

// Switching the language only records it; the test holds the first switch open.
vi.mock('../i18n/runtime', () => ({ changeLanguage: vi.fn() }));

afterEach(() => {
  vi.mocked(changeLanguage).mockReset();
  localStorage.clear();
});

it('skips a run that starts while one is in progress, and runs again once it has ended', async () => {
  const switchTo = async (code: InterfaceLanguage) => useLocaleStore.getState().setResolved(code);
  let finishFirstSwitch = () => {};
  vi.mocked(changeLanguage)
    .mockImplementation(switchTo)
    .mockImplementationOnce(
      (code) => new Promise((resolve) => (finishFirstSwitch = () => resolve(switchTo(code)))),
    );
  const choice = (appLanguage: string) => ({ appLanguage, profileLanguages: [] });

  const first = runLanguageSync(choice('de'));
  await vi.waitFor(() => expect(changeLanguage).toHaveBeenCalledTimes(1), { timeout: 30_000 });
  await runLanguageSync(choice('fr'));
  finishFirstSwitch();
  await first;
  expect(vi.mocked(changeLanguage).mock.calls).toEqual([['de']]);
  expect(useLocaleStore.getState()).toMatchObject({ pinned: 'de', resolved: 'de' });

  await runLanguageSync(choice('fr'));
  expect(useLocaleStore.getState()).toMatchObject({ pinned: 'fr', resolved: 'fr' });
});
